// The calculator window driven through keys and mouse, with the message and
// about boxes recorded instead of shown.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ui/qt/Unit1.h"

using ohmvist::TForm1;

namespace {

// Converts a UTF-8 literal to QString, so that the Cyrillic and degree-sign expectations compare
// equal to the text the form builds.
QString U(const char* text) { return QString::fromUtf8(text); }

// kInput is the box expected when Edit1 does not parse as a number. It uses a bare line feed,
// while kUnknownCrLf and kPt100OhmsRange use CR LF, so each row also checks which line break its
// error path produces.
const QString kInput = U("Ошибка!\nПроверьте правильность ввода.");
// The same message appears with two line breaks: calculate_data expects the CR LF form once in T
// mode, and the LF form twice in R mode.
const QString kUnknownCrLf = U("Ошибка!\r\nПроверьте правильность выбора градуировки.");
const QString kUnknownLf = U("Ошибка!\nПроверьте правильность выбора градуировки.");
// kPt100OhmsRange is expected when an ohm value falls outside the Pt100 range (a lone comma gives
// 0). kPlatinumCelsiusRange is expected when a degree value reaches 600.
const QString kPt100OhmsRange = U("Ошибка!\r\nЗначение вне диапазона [18.53, 313.65) Ом");
const QString kPlatinumCelsiusRange = U("Ошибка!\nПроверьте соответствие диапазону [-200, 600) \u00B0\u0421");
// Written into Edit2 before a calculation. Finding it still there afterwards shows the calculation
// stopped before writing, whereas "0,0000" shows it wrote a zero result.
const QString kPrior = QStringLiteral("prior");

// Stands in for the message boxes and the locale.
struct Recorder {
  // Each message text the form asked to show, in call order. Tests compare the whole list, so both
  // the count and the order matter.
  QStringList messages;
  // Each about text the form asked to show; aboutOnlyOnTheWindowSurface expects either none or
  // exactly one.
  QStringList about;
  // The separator returned to the form on every read. Tests change it to act as a different
  // locale.
  char32_t separator = U',';
  // Counts separator reads: 1 after construction in startsAsLaidOut, and 2 after one LocaleChange
  // event in separatorFollowsLocaleChange.
  int separatorReads = 0;

  // Builds the three services in order: message box, about box, separator reader. Each lambda
  // captures this, so it stays valid only while this Recorder lives at the same address.
  ohmvist::FormServices services() {
    // Converts with the explicit size, because a std::string_view need not end in a null
    // character.
    auto text = [](std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); };
    return {[this, text](std::string_view t) { messages << text(t); },
            [this, text](std::string_view t) { about << text(t); },
            [this] {
              ++separatorReads;
              return separator;
            }};
  }
};

}  // namespace

// Each test function, and each data row, gets a newly built form from init(). cleanup() fails the
// row if a real modal box appeared or if any top-level widget is still visible once the form is
// gone.
class WindowTest : public QObject {
  Q_OBJECT

 private:
  // rec_ is a member that is assigned in place, never replaced, so the this-captures made by
  // services() keep pointing at it.
  Recorder rec_;
  // Reset before rec_ is reassigned in startFresh, so a live form never calls into a recorder
  // being overwritten.
  std::unique_ptr<TForm1> form_;
  QTimer watchdog_;
  // Titles of modal boxes the watchdog had to close during the current row; cleanup reports them.
  QStringList unexpectedBoxes_;

  // Looks a control up by objectName, as the data tables name them. qFatal stops the run at once,
  // so a misspelled name cannot lead on to a null dereference.
  QWidget* control(const QString& name) const {
    auto* w = form_->findChild<QWidget*>(name);
    if (w == nullptr) qFatal("no control %s", qPrintable(name));
    return w;
  }
  // The control that has the keyboard focus; the combo box's own text field
  // counts as the combo box.
  QWidget* focused() const {
    // An editable QComboBox gives the focus to its own QLineEdit child. Mapping that child back to
    // ComboBox1 lets tests compare against form_->ComboBox1 directly.
    QWidget* w = QApplication::focusWidget();
    if (w != nullptr && w->parentWidget() == form_->ComboBox1) return form_->ComboBox1;
    return w;
  }
  // Sends the key to the focus widget, as a real keyboard would. When nothing has focus it falls
  // back to the form, so keyClick never gets a null target.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : form_.get(), key, modifiers);
  }
  // The old form is destroyed first, then the recorder is cleared (read counts back to 0), and
  // only then is a new form built with the fresh services.
  void startFresh() {
    form_.reset();
    rec_ = Recorder{};
    form_ = std::make_unique<TForm1>(rec_.services());
    form_->show();
    form_->activateWindow();
  }

 private slots:
  // Runs once before all tests; the watchdog stays active for the whole run.
  void initTestCase() {
    // Nothing here opens a real box; one that opens anyway is recorded and
    // closed, so the test fails instead of hanging.
    connect(&watchdog_, &QTimer::timeout, this, [this] {
      // A box opened with exec() runs its own nested event loop, in which this timer still fires.
      // Closing the box returns control to the test, and cleanup then reports its title.
      if (QWidget* box = QApplication::activeModalWidget()) {
        unexpectedBoxes_ << box->windowTitle();
        box->close();
      }
    });
    // Checks every 50 ms for a modal widget.
    watchdog_.start(50);
  }

  // Runs before every row. The key and focus tests need the window to be active before they send
  // input.
  void init() {
    unexpectedBoxes_.clear();
    startFresh();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  // The unexpected-box check comes first. The visibility check runs after form_.reset(), so any
  // popup or box that outlives the form is caught.
  void cleanup() {
    QVERIFY2(unexpectedBoxes_.isEmpty(), qPrintable(unexpectedBoxes_.join(", ")));
    form_.reset();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      QVERIFY2(!w->isVisible(), qPrintable(w->metaObject()->className()));
    }
  }

  // Checks the state right after construction, before any input.
  void startsAsLaidOut() {
    TForm1& f = *form_;
    QCOMPARE(f.windowTitle(), U("Расчёт температуры"));
    QCOMPARE(f.Label1->text(), U("Выбор градуировки:"));
    QCOMPARE(f.Label2->text(), U("R, Ом"));
    QCOMPARE(f.Label3->text(), U("T, \u00B0C"));  // Latin C until the first switch
    QCOMPARE(f.Edit1->text(), U("50,0"));
    QCOMPARE(f.Edit2->text(), QString());
    QVERIFY(f.Edit2->isReadOnly());
    QCOMPARE(f.ComboBox1->currentText(), U("Pt100"));
    QVERIFY(f.ComboBox1->isEditable());
    QStringList items;
    for (int i = 0; i < f.ComboBox1->count(); ++i) items << f.ComboBox1->itemText(i);
    // Items must appear in exactly this listed order; pickFromTheList relies on it, where Up from
    // Pt100 reaches 53M.
    QCOMPARE(items, (QStringList{U("100M"), U("100П"), U("50M"), U("50П"), U("53M"), U("Pt100")}));
    QCOMPARE(f.ComboBox1->maxVisibleItems(), 8);
    QCOMPARE(f.ComboBox1->lineEdit()->maxLength(), 255);
    QCOMPARE(f.RadioButton1->text(), U("T"));
    QCOMPARE(f.RadioButton2->text(), U("R"));
    QCOMPARE(f.RadioButton3->text(), U("E"));
    QVERIFY(f.RadioButton1->isChecked());
    QVERIFY(!f.RadioButton3->isEnabled());
    QCOMPARE(f.Button1->text(), U("&Вычислить"));
    QVERIFY(f.Button1->isDefault());

    // Fixed dialog frame with close box and "?", no minimise or maximise box.
    const Qt::WindowFlags flags = f.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowContextHelpButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QCOMPARE(f.pos(), QPoint(235, 111));

    // Bold text and the family from WindowFontFamily() are required on these five controls.
    for (QWidget* w : std::initializer_list<QWidget*>{f.Label1, f.Edit1, f.ComboBox1, f.RadioButton2, f.Button1}) {
      QVERIFY2(w->font().bold(), qPrintable(w->objectName()));
      QCOMPARE(w->font().family(), ohmvist::WindowFontFamily());
    }
    QCOMPARE(f.Label2->palette().color(QPalette::WindowText), QColor(0, 0, 128));

    // Focus in Edit1 with its text selected, ready to be typed over.
    QCOMPARE(focused(), f.Edit1);
    // Edit1's whole text must be selected, so the first keystroke replaces it.
    QCOMPARE(f.Edit1->selectedText(), U("50,0"));
    // The constructor reads the separator exactly once.
    QCOMPARE(rec_.separatorReads, 1);
  }

  void fieldsAreNamedAfterTheirLabels() {
    // The accessible name each field reports, read through Qt's accessibility interface.
    auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    QCOMPARE(name(form_->Edit1), U("R, Ом"));
    QCOMPARE(name(form_->Edit2), U("T, \u00B0C"));
    // After switching to R mode, the two fields swap names along with the label captions.
    form_->RadioButton2->click();
    QCOMPARE(name(form_->Edit1), U("T, \u00B0\u0421"));
    QCOMPARE(name(form_->Edit2), U("R, Ом"));
  }

  // Every way a calculation ends: the boxes shown, in order, and Edit2 after.
  void calculate_data() {
    QTest::addColumn<bool>("resistanceMode");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("calibration");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("edit2");

    // With the comma separator, 50 ohm on Pt100 gives -124,9635: four decimals, written with the
    // current separator.
    QTest::newRow("T: 50 ohm on Pt100") << false << U("50,0") << U("Pt100") << QStringList{} << U("-124,9635");
    QTest::newRow("R: 50 degrees on Pt100") << true << U("50,0") << U("Pt100") << QStringList{} << U("119,4000");
    // 99,99999 ohm yields a result that rounds to zero at four decimals but keeps its minus sign,
    // while exactly 100 yields an unsigned 0,0000.
    QTest::newRow("T: just below 100 ohm keeps the sign")
        << false << U("99,99999") << U("Pt100") << QStringList{} << U("-0,0000");
    QTest::newRow("T: 100 ohm is 0 without sign") << false << U("100") << U("Pt100") << QStringList{} << U("0,0000");
    // With a comma separator a full stop is not accepted, so this row fails input parsing and
    // leaves Edit2 at kPrior.
    QTest::newRow("point under a comma locale") << false << U("50.0") << U("Pt100") << QStringList{kInput} << kPrior;
    QTest::newRow("empty input") << false << U("") << U("Pt100") << QStringList{kInput} << kPrior;
    // 1E39 is larger than the largest float (about 3.4E38), so it is rejected as input.
    QTest::newRow("too large for a float") << false << U("1E39") << U("Pt100") << QStringList{kInput} << kPrior;
    QTest::newRow("blank inside the number") << true << U("1 000") << U("Pt100") << QStringList{kInput} << kPrior;
    // Bad input paired with an unknown name shows only kInput. The number is checked first, and
    // the name is never reached.
    QTest::newRow("input is checked before the name")
        << true << U("abc") << U("Pt 100") << QStringList{kInput} << kPrior;
    // A lone comma parses as 0, which is below 18.53. The range box appears and Edit2 still
    // receives 0,0000.
    QTest::newRow("lone comma is 0, below the Pt100 range")
        << false << U(",") << U("Pt100") << QStringList{kPt100OhmsRange} << U("0,0000");
    QTest::newRow("R: 600 is past the platinum grid")
        << true << U("600") << U("Pt100") << QStringList{kPlatinumCelsiusRange} << U("0,0000");
    // Both unknown-name rows write 0,0000 after their boxes. T mode shows one CR LF box, R mode
    // shows two LF boxes.
    QTest::newRow("T: unknown name, one box")
        << false << U("50,0") << U("Pt 100") << QStringList{kUnknownCrLf} << U("0,0000");
    QTest::newRow("R: unknown name, two boxes")
        << true << U("50,0") << U("Pt 100") << QStringList{kUnknownLf, kUnknownLf} << U("0,0000");
  }

  // The mode click comes first because switching clears Edit2; kPrior is written after it. Return
  // in Edit1 triggers the default Button1. Edit1 and the combo text must come out unchanged.
  void calculate() {
    QFETCH(bool, resistanceMode);
    QFETCH(QString, input);
    QFETCH(QString, calibration);
    QFETCH(QStringList, messages);
    QFETCH(QString, edit2);

    if (resistanceMode) form_->RadioButton2->click();
    form_->ComboBox1->setEditText(calibration);
    form_->Edit1->setText(input);
    form_->Edit2->setText(kPrior);
    form_->Edit1->setFocus();
    press(Qt::Key_Return);

    QCOMPARE(rec_.messages, messages);
    QCOMPARE(form_->Edit2->text(), edit2);
    QCOMPARE(form_->Edit1->text(), input);
    QCOMPARE(form_->ComboBox1->currentText(), calibration);
  }

  // The separator is read at start and again when the application is told the
  // locale changed; each calculation uses the current one.
  void separatorFollowsLocaleChange_data() {
    QTest::addColumn<uint>("separator");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("edit2");
    QTest::newRow("comma stays") << uint{','} << U("50,0") << QStringList{} << U("-124,9635");
    // After switching to a full stop, the "50,0" text set at start no longer parses.
    QTest::newRow("full stop: the default text fails") << uint{'.'} << U("50,0") << QStringList{kInput} << kPrior;
    QTest::newRow("full stop") << uint{'.'} << U("50.0") << QStringList{} << U("-124.9635");
    // U+066B must be accepted in the input and written into the output.
    QTest::newRow("Arabic decimal separator")
        << uint{0x066B} << U("50\u066B0") << QStringList{} << U("-124\u066B9635");
  }

  void separatorFollowsLocaleChange() {
    QFETCH(uint, separator);
    QFETCH(QString, input);
    QFETCH(QStringList, messages);
    QFETCH(QString, edit2);

    rec_.separator = static_cast<char32_t>(separator);
    // Changing the recorder alone changes nothing: the form keeps the separator it read until it
    // is told that the locale changed.
    QCOMPARE(form_->decimalSeparator(), U',');  // not read again without an announcement
    QEvent localeChange(QEvent::LocaleChange);
    // The event goes to the application object, not to the form, and still causes exactly one new
    // read.
    QCoreApplication::sendEvent(qApp, &localeChange);
    QCOMPARE(rec_.separatorReads, 2);
    QCOMPARE(form_->decimalSeparator(), static_cast<char32_t>(separator));

    form_->Edit1->setText(input);
    form_->Edit2->setText(kPrior);
    form_->Edit1->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(rec_.messages, messages);
    QCOMPARE(form_->Edit2->text(), edit2);
  }

  // Three ways of checking R: mouse click, Space on R, and the Right arrow moving the check from T
  // within the group.
  void modeSwitch_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("click on R") << U("click");
    QTest::newRow("Space on R") << U("space");
    QTest::newRow("Right arrow from T") << U("arrow");
  }

  void modeSwitch() {
    QFETCH(QString, how);
    form_->Edit1->setText(U("12,5"));
    form_->Edit2->setText(kPrior);
    if (how == U("click")) {
      // Clicks 4 px from the left edge at mid-height, which is on the indicator side of the
      // button.
      QTest::mouseClick(form_->RadioButton2, Qt::LeftButton, Qt::NoModifier, QPoint(4, form_->RadioButton2->height() / 2));
    } else if (how == U("space")) {
      form_->RadioButton2->setFocus(Qt::MouseFocusReason);
      press(Qt::Key_Space);
    } else {
      form_->RadioButton1->setFocus(Qt::TabFocusReason);
      // Right arrow from a checked radio button moves the check to the next button in the group,
      // here R.
      press(Qt::Key_Right);
    }
    QVERIFY(form_->RadioButton2->isChecked());
    QCOMPARE(form_->windowTitle(), U("Расчёт сопротивления"));
    QCOMPARE(form_->Label2->text(), U("T, \u00B0\u0421"));
    QCOMPARE(form_->Label3->text(), U("R, Ом"));
    QCOMPARE(form_->Edit2->text(), QString());
    QCOMPARE(form_->Edit1->text(), U("12,5"));
    // QTRY waits, because the focus may move to Edit1 only after later events have been processed.
    QTRY_COMPARE(focused(), form_->Edit1);
    QCOMPARE(form_->Edit1->selectedText(), U("12,5"));

    // And back, with the Cyrillic Es in the output label now.
    form_->Edit2->setText(kPrior);
    // Switching back clears Edit2 again and returns focus to Edit1. Label3 now shows the Cyrillic
    // Es, whereas before the first switch it showed a Latin C.
    form_->RadioButton1->click();
    QCOMPARE(form_->windowTitle(), U("Расчёт температуры"));
    QCOMPARE(form_->Label2->text(), U("R, Ом"));
    QCOMPARE(form_->Label3->text(), U("T, \u00B0\u0421"));
    QCOMPARE(form_->Edit2->text(), QString());
    QCOMPARE(focused(), form_->Edit1);
    QVERIFY(rec_.messages.isEmpty());
  }

  // Clicking T while T is already checked changes nothing: Edit2 keeps kPrior and Label3 keeps its
  // initial Latin C.
  void choosingTheCheckedDirectionRunsNothing() {
    form_->Edit2->setText(kPrior);
    form_->ComboBox1->setFocus();
    QTest::mouseClick(form_->RadioButton1, Qt::LeftButton, Qt::NoModifier, QPoint(4, form_->RadioButton1->height() / 2));
    QVERIFY(form_->RadioButton1->isChecked());
    QCOMPARE(form_->Edit2->text(), kPrior);
    QCOMPARE(form_->Label3->text(), U("T, \u00B0C"));
  }

  // 5 controls × (4 Return variants + keypad Enter) give 25 rows. Only unmodified Return and
  // keypad Enter should calculate.
  void enterKey_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("calculates");
    const std::pair<const char*, Qt::KeyboardModifiers> mods[] = {
        {"", Qt::NoModifier}, {"Shift+", Qt::ShiftModifier}, {"Ctrl+", Qt::ControlModifier}, {"Alt+", Qt::AltModifier}};
    for (const char* name : {"Edit1", "Edit2", "ComboBox1", "RadioButton1", "Button1"}) {
      for (const auto& [prefix, modifiers] : mods) {
        QTest::addRow("%s %sReturn", name, prefix)
            << U(name) << int{Qt::Key_Return} << modifiers << (modifiers == Qt::NoModifier);
      }
      // KeypadModifier marks Enter as coming from the numeric keypad.
      QTest::addRow("%s keypad Enter", name) << U(name) << int{Qt::Key_Enter} << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                           << true;
    }
  }

  void enterKey() {
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, calculates);

    // Counts clicked signals from Button1. Exactly one is expected when a calculation happens.
    QSignalSpy clicks(form_->Button1, &QPushButton::clicked);
    // Tab focus: the combo box's text is selected, as after a Tab press.
    control(name)->setFocus(Qt::TabFocusReason);
    QCOMPARE(focused(), control(name));
    press(static_cast<Qt::Key>(key), modifiers);

    QCOMPARE(clicks.count(), calculates ? 1 : 0);
    // The defaults are 50,0 and Pt100, so a calculation gives -124,9635. Otherwise Edit2 stays as
    // empty as init left it.
    QCOMPARE(form_->Edit2->text(), calculates ? U("-124,9635") : QString());
    QCOMPARE(form_->ComboBox1->currentText(), U("Pt100"));
    QVERIFY(rec_.messages.isEmpty());
  }

  // Escape pressed from each of four focus positions must leave the window open. close() returning
  // true shows the close box still works.
  void escapeDoesNothingButTheCloseBoxCloses() {
    for (QWidget* w : std::initializer_list<QWidget*>{form_->Edit1, form_->ComboBox1, form_->RadioButton1, form_->Button1}) {
      w->setFocus(Qt::TabFocusReason);
      press(Qt::Key_Escape);
      QVERIFY2(form_->isVisible(), qPrintable(w->objectName()));
    }
    QCOMPARE(form_->Edit2->text(), QString());
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());
  }

  // Each list is what Tab visits starting from Edit1. Only the checked radio button takes part,
  // and the final Edit1 shows that the cycle wraps around. Edit2 is visited even though it is
  // read-only.
  void tabOrder_data() {
    QTest::addColumn<bool>("resistanceMode");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("visits");
    const QStringList t{U("Edit2"), U("ComboBox1"), U("RadioButton1"), U("Button1"), U("Edit1")};
    const QStringList r{U("Edit2"), U("ComboBox1"), U("RadioButton2"), U("Button1"), U("Edit1")};
    QTest::newRow("Tab, T checked") << false << false << t;
    QTest::newRow("Tab, R checked") << true << false << r;
    QTest::newRow("Shift+Tab, T checked")
        << false << true << QStringList{U("Button1"), U("RadioButton1"), U("ComboBox1"), U("Edit2"), U("Edit1")};
  }

  void tabOrder() {
    QFETCH(bool, resistanceMode);
    QFETCH(bool, backwards);
    QFETCH(QStringList, visits);
    if (resistanceMode) form_->RadioButton2->click();
    // Gives Edit2 text, so that entering it by Tab can be checked for a full selection.
    form_->Edit2->setText(U("7,5000"));
    QCOMPARE(focused(), form_->Edit1);
    QStringList seen;
    for (qsizetype i = 0; i < visits.size(); ++i) {
      // Shift+Tab arrives as Key_Backtab with the Shift modifier, so both are sent.
      press(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
      // Records "nothing" instead of dereferencing a null focus widget.
      seen << (focused() != nullptr ? focused()->objectName() : U("nothing"));
      if (focused() == form_->Edit2) QCOMPARE(form_->Edit2->selectedText(), U("7,5000"));
      if (focused() == form_->ComboBox1) QCOMPARE(form_->ComboBox1->lineEdit()->selectedText(), U("Pt100"));
    }
    QCOMPARE(seen, visits);
  }

  // RadioButton3 is disabled: clicks, setFocus and arrow keys from R must never check it or give
  // it focus, and T or R stays checked.
  void radioButton3NeverChecked() {
    QTest::mouseClick(form_->RadioButton3, Qt::LeftButton, Qt::NoModifier, QPoint(4, form_->RadioButton3->height() / 2));
    form_->RadioButton3->setFocus(Qt::TabFocusReason);
    QVERIFY(!form_->RadioButton3->hasFocus());
    form_->RadioButton2->click();
    form_->RadioButton2->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    QVERIFY(!form_->RadioButton3->isChecked());
    QVERIFY(!form_->RadioButton3->hasFocus());
    QVERIFY(form_->RadioButton1->isChecked() || form_->RadioButton2->isChecked());
  }

  // A pick from the list moves the focus to Edit1 and calculates nothing.
  void pickFromTheList_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("picked");
    QTest::newRow("Up in the text field") << U("up") << U("53M");
    QTest::newRow("Down in the text field after Up") << U("up-down") << U("Pt100");
    QTest::newRow("mouse pick in the list") << U("mouse") << U("50M");
    QTest::newRow("Enter in the open list") << U("enter") << U("100П");
  }

  void pickFromTheList() {
    QFETCH(QString, how);
    QFETCH(QString, picked);
    QSignalSpy clicks(form_->Button1, &QPushButton::clicked);
    QComboBox* combo = form_->ComboBox1;
    combo->setFocus(Qt::TabFocusReason);
    if (how == U("up")) {
      press(Qt::Key_Up);
    } else if (how == U("up-down")) {
      press(Qt::Key_Up);
      // The Up pick has already moved focus to Edit1, so the combo is focused again before Down.
      combo->setFocus(Qt::TabFocusReason);
      press(Qt::Key_Down);
    } else {
      combo->showPopup();
      QAbstractItemView* list = combo->view();
      QTRY_VERIFY(list->isVisible());
      // Finds the picked item's row, so the click point or current index can be taken from the
      // list's model.
      const int row = combo->findText(picked);
      if (how == U("mouse")) {
        const QRect item = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
      } else {
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
      }
      // Waits until the popup has closed before checking where the focus went.
      QTRY_VERIFY(!list->isVisible());
    }
    QCOMPARE(combo->currentText(), picked);
    QTRY_COMPARE(focused(), form_->Edit1);
    // The pick leaves Edit1's text selected again, ready to be typed over.
    QCOMPARE(form_->Edit1->selectedText(), U("50,0"));
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(form_->Edit2->text(), QString());
    QVERIFY(rec_.messages.isEmpty());
  }

  // Typing into the calibration box calculates nothing and keeps the focus;
  // the text stays exactly as typed (no completion to "50M", no case folding
  // to a listed name), and Enter then calculates with it.
  void typingIntoTheCalibrationBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("edit2");
    QTest::newRow("start of a listed name") << U("50") << QStringList{kUnknownCrLf} << U("0,0000");
    QTest::newRow("listed name in other case") << U("pt100") << QStringList{kUnknownCrLf} << U("0,0000");
    // 50M at 50 ohm gives 0,0000 with no box. Compare "50", which also leaves 0,0000 but shows the
    // unknown-name box.
    QTest::newRow("listed name, 50 ohm is its 0 degree node") << U("50M") << QStringList{} << U("0,0000");
  }

  void typingIntoTheCalibrationBox() {
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(QString, edit2);
    QSignalSpy clicks(form_->Button1, &QPushButton::clicked);
    form_->ComboBox1->setFocus(Qt::TabFocusReason);
    // Types into the combo's inner QLineEdit, which holds the focus, one character at a time.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(form_->ComboBox1->currentText(), typed);
    QCOMPARE(focused(), form_->ComboBox1);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(rec_.messages.isEmpty());

    press(Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(form_->ComboBox1->currentText(), typed);
    // The list keeps its 6 items; the typed name is never inserted.
    QCOMPARE(form_->ComboBox1->count(), 6);  // nothing added to the list
    QCOMPARE(rec_.messages, messages);
    QCOMPARE(form_->Edit2->text(), edit2);
  }

  // Alt with the accelerator letter presses Button1 from anywhere; the letter
  // alone does so on a radio button or the button itself, where letters mean
  // nothing else.
  void acceleratorPressesButton1_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("edit1");
    QTest::newRow("Alt+В in Edit1") << U("Edit1") << Qt::KeyboardModifiers(Qt::AltModifier) << 1 << U("50,0");
    QTest::newRow("Alt+В in ComboBox1") << U("ComboBox1") << Qt::KeyboardModifiers(Qt::AltModifier) << 1 << U("50,0");
    QTest::newRow("В on RadioButton1") << U("RadioButton1") << Qt::KeyboardModifiers() << 1 << U("50,0");
    QTest::newRow("В on Button1") << U("Button1") << Qt::KeyboardModifiers() << 1 << U("50,0");
    // In Edit1 the plain letter is ordinary typing: it replaces the selected "50,0" and leaves "в"
    // with no click.
    QTest::newRow("В typed into Edit1") << U("Edit1") << Qt::KeyboardModifiers() << 0 << U("в");
  }

  void acceleratorPressesButton1() {
    QFETCH(QString, focus);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, clicks);
    QFETCH(QString, edit1);
    QSignalSpy spy(form_->Button1, &QPushButton::clicked);
    control(focus)->setFocus(Qt::TabFocusReason);
    // Cyrillic ve; QTest's key helpers take ASCII only, so key code and text are given.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), static_cast<Qt::Key>(0x0412), U("в"), modifiers);
    QTest::qWait(250);  // a mnemonic shows the button pressed for 100 ms before it clicks
    QCOMPARE(spy.count(), clicks);
    QCOMPARE(form_->Edit1->text(), edit1);
  }

  // Double-clicking the bare window shows the about box once; double-clicking a label, Edit2 or
  // the disabled button shows none.
  void aboutOnlyOnTheWindowSurface_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("shown");
    QTest::newRow("window surface") << QString() << 1;
    QTest::newRow("Label1") << U("Label1") << 0;
    QTest::newRow("Label3") << U("Label3") << 0;
    QTest::newRow("Edit2") << U("Edit2") << 0;
    QTest::newRow("disabled RadioButton3") << U("RadioButton3") << 0;
  }

  void aboutOnlyOnTheWindowSurface() {
    QFETCH(QString, target);
    QFETCH(int, shown);
    if (target.isEmpty()) {
      // A point 2 px inside the bottom-right corner. childAt confirms no control covers it, so the
      // double-click reaches the form itself.
      const QPoint corner(form_->width() - 2, form_->height() - 2);
      QCOMPARE(form_->childAt(corner), nullptr);
      QTest::mouseDClick(form_.get(), Qt::LeftButton, Qt::NoModifier, corner);
    } else {
      QWidget* w = control(target);
      QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(3, w->height() / 2));
    }
    QCOMPARE(rec_.about.size(), shown);
    if (shown > 0) {
      // Two fixed header lines, followed by kAboutText from its third line onward.
      QCOMPARE(rec_.about.front(),
               U("Ohmvist 32-bit for Win95/98/NT\n               Beta version 1.00\n") +
                   U(ohmvist::kAboutText).section(QLatin1Char('\n'), 2));
      QVERIFY(!rec_.about.front().contains(QLatin1Char('\r')));
      // Exactly two line feeds in total, so the part taken from kAboutText adds no further line
      // breaks.
      QCOMPARE(rec_.about.front().count(QLatin1Char('\n')), 2);
    }
    QVERIFY(rec_.messages.isEmpty());
  }

  // At the design density of 120 dpi the window has exactly its drawn size.
  void designDensityKeepsTheDrawnLayout() {
    TForm1& f = *form_;
    // At 120 dpi, ApplyLayout must reproduce the drawn pixel geometry exactly.
    f.ApplyLayout(120.0);
    QCOMPARE(f.size(), QSize(306, 96));
    QCOMPARE(f.Edit1->geometry(), QRect(64, 32, 97, 24));
    QCOMPARE(f.ComboBox1->geometry(), QRect(184, 8, 113, 24));
    QCOMPARE(f.Button1->geometry(), QRect(184, 64, 113, 25));
    QCOMPARE(f.RadioButton3->geometry(), QRect(264, 40, 33, 17));
    f.ApplyLayout(96.0);
    // Accepts any width from 220 up to but not including 306. 306 × 96/120 ≈ 245 falls inside that
    // range.
    QVERIFY2(f.width() >= 220 && f.width() < 306, qPrintable(QString::number(f.width())));
  }

  // At each density every text fits its control and the label column stays
  // clear of the fields.
  void textsFitAtDensity_data() {
    QTest::addColumn<double>("dpi");
    QTest::newRow("96 dpi") << 96.0;
    QTest::newRow("120 dpi") << 120.0;
    QTest::newRow("192 dpi") << 192.0;
  }

  void textsFitAtDensity() {
    QFETCH(double, dpi);
    TForm1& f = *form_;
    f.ApplyLayout(dpi);
    for (QLabel* label : {f.Label1, f.Label2, f.Label3}) {
      const QFontMetrics fm(label->font());
      QVERIFY2(label->width() >= fm.horizontalAdvance(label->text()), qPrintable(label->objectName()));
    }
    // Right edges must stay left of the field each label describes.
    QVERIFY(f.Label1->geometry().right() < f.ComboBox1->x());
    f.RadioButton2->click();  // the wider "T, °С" caption in Label2
    QVERIFY(f.Label2->geometry().right() < f.Edit1->x());
    QVERIFY(f.Label3->geometry().right() < f.Edit2->x());

    for (QLineEdit* edit : {f.Edit1, f.Edit2}) {
      edit->setText(U("-124,9635"));
      const QFontMetrics fm(edit->font());
      // Allows 6 px for the frame and margins beyond the widest result text, and 4 px in height.
      QVERIFY(edit->width() >= fm.horizontalAdvance(edit->text()) + 6);
      QVERIFY(edit->height() >= fm.height() + 4);
    }
    {
      QComboBox* combo = f.ComboBox1;
      // Asks the style where an editable, framed combo would draw its text field; every listed
      // name must fit in that rectangle.
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = true;
      option.frame = true;
      const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
      const QFontMetrics fm(combo->font());
      for (int i = 0; i < combo->count(); ++i) {
        QVERIFY2(field.width() >= fm.horizontalAdvance(combo->itemText(i)), qPrintable(combo->itemText(i)));
      }
      QVERIFY(field.height() >= fm.height());
    }
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{f.RadioButton1, f.RadioButton2, f.RadioButton3, f.Button1}) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const bool radio = button != f.Button1;
      const QRect contents = button->style()->subElementRect(
          radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, button);
      const QFontMetrics fm(button->font());
      // The ampersand marks the mnemonic and is not drawn, so it is left out of the width.
      const QString shown = QString(button->text()).remove(QLatin1Char('&'));
      QVERIFY2(contents.width() >= fm.horizontalAdvance(shown), qPrintable(button->objectName()));
      // Allows the contents 2 px less than the font height.
      QVERIFY2(contents.height() >= fm.height() - 2, qPrintable(button->objectName()));
      QVERIFY2(button->rect().contains(contents), qPrintable(button->objectName()));
    }
    // Every direct child must lie wholly inside the form's rectangle.
    for (QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      QVERIFY2(f.rect().contains(w->geometry()), qPrintable(w->objectName()));
    }
  }
};

// QTEST_MAIN creates the QApplication and runs the private slots in declaration order, calling
// init and cleanup around each data row.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
