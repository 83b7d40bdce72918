// Random keyboard input into the calculator window, with recorded message
// boxes. After every key the window must still be consistent: the result box
// empty or a number in the "0.0000" pattern, an input message never changing
// the result, the caption and labels matching the checked direction, and "E"
// never checked.
//
// OHMVIST_MONKEY_SEED and OHMVIST_MONKEY_EVENTS choose another seed or length;
// the seed in use is printed with every failure.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <random>

#include "ui/qt/Unit1.h"

using ohmvist::TForm1;

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

const QString kInputMessage = U("Ошибка!\nПроверьте правильность ввода.");

struct Recorder {
  QStringList messages;
  int about = 0;
  ohmvist::FormServices services() {
    return {[this](std::string_view t) { messages << QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); },
            [this](std::string_view) { ++about; }, [] { return U','; }};
  }
};

// One key of the monkey's repertoire.
struct Key {
  int code;
  Qt::KeyboardModifiers modifiers;
  QString text;
};

std::vector<Key> Repertoire() {
  std::vector<Key> keys;
  auto character = [&](QChar c) { keys.push_back({c.toUpper().unicode(), Qt::NoModifier, QString(c)}); };
  // Mostly digits, so that many inputs are numbers and reach a conversion.
  for (int i = 0; i < 5; ++i) {
    for (QChar c : U("0123456789")) character(c);
  }
  for (QChar c : U(",,.eE+-")) character(c);
  for (QChar c : U("aMPtx")) character(c);
  for (QChar c : U("вмпсП")) character(c);
  keys.push_back({Qt::Key_Space, Qt::NoModifier, U(" ")});
  keys.push_back({Qt::Key_Space, Qt::NoModifier, U(" ")});
  keys.push_back({Qt::Key_Tab, Qt::NoModifier, {}});
  keys.push_back({Qt::Key_Tab, Qt::NoModifier, {}});
  keys.push_back({Qt::Key_Backtab, Qt::ShiftModifier, {}});
  for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::NoModifier),
                                  Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                  Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
    keys.push_back({Qt::Key_Return, m, U("\r")});
  }
  keys.push_back({Qt::Key_Enter, Qt::KeypadModifier, U("\r")});
  keys.push_back({Qt::Key_Escape, Qt::NoModifier, {}});
  keys.push_back({Qt::Key_Up, Qt::NoModifier, {}});
  keys.push_back({Qt::Key_Down, Qt::NoModifier, {}});
  for (int i = 0; i < 8; ++i) keys.push_back({Qt::Key_Backspace, Qt::NoModifier, {}});
  keys.push_back({0x0412, Qt::AltModifier, U("в")});  // Alt+В, the Calculate accelerator
  return keys;
}

unsigned EnvOr(const char* name, unsigned fallback) {
  const QByteArray v = qgetenv(name);
  bool ok = false;
  const unsigned n = v.toUInt(&ok);
  return ok ? n : fallback;
}

}  // namespace

class MonkeyTest : public QObject {
  Q_OBJECT

 private slots:
  void randomKeysKeepTheWindowConsistent() {
    const unsigned seed = EnvOr("OHMVIST_MONKEY_SEED", 20261212);
    const unsigned events = EnvOr("OHMVIST_MONKEY_EVENTS", 10000);
    Recorder rec;
    TForm1 form(rec.services());
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    const std::vector<Key> keys = Repertoire();
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    const QRegularExpression resultPattern(QStringLiteral("^(-?[0-9]+,[0-9]{4})?$"));
    int calculations = 0;
    int results = 0;

    // Now and then a burst that types a short number over the selection and
    // presses Enter, so that many presses reach a conversion; otherwise one
    // key at random.
    const Key selectAll{Qt::Key_A, Qt::ControlModifier, {}};
    const Key enter{Qt::Key_Return, Qt::NoModifier, U("\r")};
    std::vector<Key> pending;
    auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    auto digit = [&] {
      const QChar c(static_cast<char16_t>(u'0' + below(10)));
      return Key{c.unicode(), Qt::NoModifier, QString(c)};
    };
    for (unsigned i = 0; i < events; ++i) {
      if (pending.empty()) {
        if (below(4) == 0) {
          pending = {enter};
          if (below(2)) pending.insert(pending.begin(), {digit(), digit()});
          if (below(2)) pending.insert(pending.begin(), Key{',', Qt::NoModifier, U(",")});
          for (unsigned n = 1 + below(3); n > 0; --n) pending.insert(pending.begin(), digit());
          pending.insert(pending.begin(), selectAll);
        } else {
          pending = {keys[pick(random)]};
        }
      }
      const Key key = pending.front();
      pending.erase(pending.begin());
      const QString resultBefore = form.Edit2->text();
      const qsizetype messagesBefore = rec.messages.size();

      QWidget* target = QApplication::activePopupWidget();
      if (target == nullptr) target = QApplication::focusWidget();
      if (target == nullptr) target = &form;
      // Sent the way QTest sends keys, so that shortcuts (Alt+В) see them too.
      QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(key.code), key.text, key.modifiers);
      if (i % 64 == 0) QCoreApplication::processEvents();

      const QString where = QStringLiteral("seed %1, event %2 (key 0x%3 \"%4\", modifiers 0x%5), Edit1 \"%6\", "
                                           "calibration \"%7\"")
                                .arg(seed)
                                .arg(i)
                                .arg(key.code, 0, 16)
                                .arg(key.text)
                                .arg(key.modifiers.toInt(), 0, 16)
                                .arg(form.Edit1->text(), form.ComboBox1->currentText());
      const QStringList shown = rec.messages.mid(messagesBefore);
      if (!shown.isEmpty() || form.Edit2->text() != resultBefore) ++calculations;
      if (shown.isEmpty() && form.Edit2->text() != resultBefore && !form.Edit2->text().isEmpty()) ++results;
      if (shown.contains(kInputMessage)) {
        // Alt+В clicks Button1 a moment later, so one key can see that click
        // and its own Enter. Both read the same input, so a failed input
        // shows only input messages, one per calculation.
        QVERIFY2(shown.count(kInputMessage) == shown.size(), qPrintable(where + ": " + shown.join(" | ")));
        QVERIFY2(form.Edit2->text() == resultBefore, qPrintable(where + ": the input message changed Edit2"));
      }
      QVERIFY2(resultPattern.match(form.Edit2->text()).hasMatch(),
               qPrintable(where + ": Edit2 holds \"" + form.Edit2->text() + "\""));
      QVERIFY2(!form.RadioButton3->isChecked(), qPrintable(where + ": E is checked"));
      QVERIFY2(form.RadioButton1->isChecked() != form.RadioButton2->isChecked(), qPrintable(where));
      if (form.RadioButton1->isChecked()) {
        QVERIFY2(form.windowTitle() == U("Расчёт температуры"), qPrintable(where));
        QVERIFY2(form.Label2->text() == U("R, Ом"), qPrintable(where));
        QVERIFY2(form.Label3->text() == U("T, °С") || form.Label3->text() == U("T, °C"), qPrintable(where));
      } else {
        QVERIFY2(form.windowTitle() == U("Расчёт сопротивления"), qPrintable(where));
        QVERIFY2(form.Label2->text() == U("T, °С"), qPrintable(where));
        QVERIFY2(form.Label3->text() == U("R, Ом"), qPrintable(where));
      }
      QVERIFY2(QApplication::activeModalWidget() == nullptr, qPrintable(where + ": a real box opened"));
    }
    QCOMPARE(rec.about, 0);
    qInfo("seed %u: %u key events, %d calculations, %d new results without a message, %lld messages", seed,
          events, calculations, results, static_cast<long long>(rec.messages.size()));
  }
};

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
