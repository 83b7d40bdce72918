// The real boxes: each is opened for real and closed from a timer the way a
// user would, and the decimal separator taken from the locale.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "ui/qt/Unit1.h"
#include "ui/qt/qt_services.h"

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// What the box looked like when it came up.
struct SeenBox {
  bool seen = false;
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QRect frame;
  bool closedByForce = false;
};

// Waits for the modal box, records it, then closes it by `how` ("Enter",
// "Escape" or "close"). A box that does not close that way is closed by force
// after a while, so the test fails instead of hanging.
class BoxCloser : public QObject {
 public:
  BoxCloser(QString how, SeenBox* seen) : how_(std::move(how)), seen_(seen) {
    connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start(20);
  }

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    if (!seen_->seen) {
      seen_->seen = true;
      seen_->caption = box->windowTitle();
      seen_->text = box->text();
      seen_->icon = box->icon();
      for (QAbstractButton* b : box->buttons()) seen_->buttons << b->text();
      seen_->frame = box->frameGeometry();
      QWidget* target = QApplication::focusWidget();
      if (target == nullptr || !box->isAncestorOf(target)) target = box;
      if (how_ == QLatin1String("Enter")) {
        QTest::keyClick(target, Qt::Key_Return);
      } else if (how_ == QLatin1String("Escape")) {
        QTest::keyClick(target, Qt::Key_Escape);
      } else {
        box->close();
      }
      return;
    }
    if (++pollsAfter_ > 100) {
      seen_->closedByForce = true;
      box->done(0);
    }
  }

  QString how_;
  SeenBox* seen_;
  QTimer timer_;
  int pollsAfter_ = 0;
};

}  // namespace

class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QApplication::setApplicationName(QString::fromLatin1(ohmvist::kApplicationTitle)); }

  void cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      QVERIFY2(!w->isVisible(), qPrintable(w->metaObject()->className()));
    }
  }

  void boxes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");
    for (const char* how : {"Enter", "Escape", "close"}) {
      QTest::addRow("message, %s", how) << U("message") << U("Ошибка!\nПроверьте правильность ввода.") << U(how);
      QTest::addRow("message with CR LF, %s", how)
          << U("message") << U("Ошибка!\r\nПроверьте правильность выбора градуировки.") << U(how);
      QTest::addRow("about, %s", how) << U("about") << U(ohmvist::kAboutText) << U(how);
    }
  }

  void boxes() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, how);
    const ohmvist::FormServices services = ohmvist::QtFormServices();
    SeenBox seen;
    BoxCloser closer(how, &seen);
    const QByteArray utf8 = text.toUtf8();
    if (kind == QLatin1String("message")) {
      services.NotifyUser(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    } else {
      services.ShowAbout(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }
    // The call returned: the box was closed.
    QVERIFY(seen.seen);
    QVERIFY(!seen.closedByForce);
    QCOMPARE(seen.caption, kind == QLatin1String("message") ? U("Ohmvist") : U("Information"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, kind == QLatin1String("message") ? QMessageBox::NoIcon : QMessageBox::Information);
    QCOMPARE(seen.buttons, QStringList{U("OK")});
    // Centred on the screen, not on any window (within the rounding of odd
    // sizes and of QRect::center()).
    const QPoint offCentre = seen.frame.center() - QApplication::primaryScreen()->availableGeometry().center();
    QVERIFY2(std::abs(offCentre.x()) <= 2 && std::abs(offCentre.y()) <= 2,
             qPrintable(QStringLiteral("box centre %1,%2").arg(seen.frame.center().x()).arg(seen.frame.center().y())));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  // The whole road with real boxes: bad input in the window brings one
  // "Ohmvist" box, and Edit2 keeps its text.
  void windowShowsRealBoxes() {
    ohmvist::FormServices services = ohmvist::QtFormServices();
    services.DecimalSeparator = [] { return U','; };
    ohmvist::TForm1 form(services);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Edit1->setText(U("50.0"));
    form.Edit2->setText(U("prior"));
    SeenBox seen;
    BoxCloser closer(U("Enter"), &seen);
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, U("Ohmvist"));
    QCOMPARE(seen.text, U("Ошибка!\nПроверьте правильность ввода."));
    QCOMPARE(form.Edit2->text(), U("prior"));
    QVERIFY(form.isVisible());
  }

  void separatorIsTheFirstCharacter_data() {
    QTest::addColumn<QString>("decimalPoint");
    QTest::addColumn<uint>("separator");
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia).decimalPoint() << uint{','};
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates).decimalPoint() << uint{'.'};
    QTest::newRow("Arabic") << QLocale(QLocale::Arabic, QLocale::Egypt).decimalPoint() << uint{0x066B};
    QTest::newRow("unreadable: empty") << QString() << uint{'.'};
    QTest::newRow("first of several") << U(",.") << uint{','};
    QTest::newRow("outside the BMP") << U("\U0001D7CE") << uint{0x1D7CE};
    QTest::newRow("broken surrogate") << QString(QChar(0xD835)) << uint{'.'};
  }

  void separatorIsTheFirstCharacter() {
    QFETCH(QString, decimalPoint);
    QFETCH(uint, separator);
    QCOMPARE(static_cast<uint>(ohmvist::FirstCharacter(decimalPoint)), separator);
  }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
