// The sensor and fit windows in Qt: their controls named for screen readers,
// keys and clicks through to the shared logic, and the boxes recorded.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "ui/qt/sensor_dialogs.h"

namespace ohmvist {

class SensorDialogTest : public QObject {
  Q_OBJECT

  std::vector<std::string> boxes_;
  SensorDialogServices Services(Language language, char32_t separator) {
    return {[this](std::string_view text) { boxes_.emplace_back(text); }, language, separator};
  }

 private slots:
  void init() { boxes_.clear(); }

  void controlsAreNamedByTheirLabels() {
    SensorDialog dialog(Services(Language::kRussian, U','));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Любой датчик"));
    QCOMPARE(dialog.sensor->accessibleName(), QStringLiteral("Датчик"));
    QCOMPARE(dialog.own[0]->accessibleName(), QStringLiteral("R0, Ом"));
    QCOMPARE(dialog.value->accessibleName(), QStringLiteral("R, Ом"));
    QCOMPARE(dialog.result->accessibleName(), QStringLiteral("T, °C"));
    QCOMPARE(dialog.sensor->currentText(), QStringLiteral("Pt100"));
    QVERIFY(dialog.own[0]->isReadOnly());
    QCOMPARE(dialog.range->text(), QStringLiteral("от -200 до 850 °С, от 18,52008 до 390,481125 Ом"));
    QVERIFY(dialog.calculate->isDefault());
  }

  void enterCalculatesAndARefusalFocusesItsField() {
    SensorDialog dialog(Services(Language::kEnglish, U'.'));
    dialog.show();
    dialog.activateWindow();  // no window manager activates it under Xvfb
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.sensor->setEditText(QStringLiteral("Pt1000"));
    dialog.value->setFocus();
    QTest::keyClicks(dialog.value, QStringLiteral("1385.055"));
    QTest::keyClick(dialog.value, Qt::Key_Return);
    QCOMPARE(dialog.result->text(), QStringLiteral("100.0000"));
    QVERIFY(boxes_.empty());

    dialog.sensor->setEditText(QStringLiteral("Pt 100"));
    QCOMPARE(dialog.result->text(), QString());
    QTest::keyClick(dialog.value, Qt::Key_Return);
    QCOMPARE(boxes_.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(boxes_[0]).startsWith(QStringLiteral("unknown sensor 'Pt 100'")));
    QCOMPARE(QApplication::focusWidget(), dialog.sensor);
    QCOMPARE(dialog.sensor->lineEdit()->selectedText(), QStringLiteral("Pt 100"));

    dialog.sensor->setEditText(QStringLiteral("Pt100"));
    QTest::mouseClick(dialog.ownValues, Qt::LeftButton);
    QVERIFY(!dialog.own[1]->isReadOnly());
    dialog.own[0]->setText(QStringLiteral("0"));
    QTest::mouseClick(dialog.calculate, Qt::LeftButton);
    QCOMPARE(boxes_.size(), std::size_t{2});
    QCOMPARE(QApplication::focusWidget(), dialog.own[0]);

    QTest::mouseClick(dialog.toResistance, Qt::LeftButton);
    QCOMPARE(dialog.valueLabel->text(), QStringLiteral("T, °C"));
    QCOMPARE(dialog.result->accessibleName(), QStringLiteral("R, Ω"));
    QCOMPARE(QApplication::focusWidget(), dialog.value);
  }

  void aFitIsShownPlottedAndUsed() {
    SensorDialog dialog(Services(Language::kRussian, U','));
    dialog.show();
    dialog.activateWindow();  // no window manager activates it under Xvfb
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(dialog.fit, Qt::LeftButton);
    FitDialog* fit = dialog.fitDialog();
    QVERIFY(fit != nullptr);
    QCOMPARE(fit->windowTitle(), QStringLiteral("Подбор по точкам"));
    QCOMPARE(fit->points->accessibleName(), QStringLiteral("Точки: t, °C и R, Ом"));
    fit->points->setPlainText(QStringLiteral("-200;18,52008\n-100;60,25584\n0;100\n100;138,5055\n850;390,481125\n"));
    QTest::mouseClick(fit->fit, Qt::LeftButton);
    QVERIFY(boxes_.empty());
    QCOMPARE(fit->values[0]->text(), QStringLiteral("100,000000000"));
    QCOMPARE(fit->table->rowCount(), 5);
    QCOMPARE(fit->table->item(4, 3)->text(), QStringLiteral("0,000"));
    QCOMPARE(fit->plot->accessibleName(), QStringLiteral("График отклонений"));
    QVERIFY(fit->plot->accessibleDescription().startsWith(QStringLiteral("Наибольшее отклонение")));
    QTest::mouseClick(fit->use, Qt::LeftButton);
    QTRY_VERIFY(dialog.fitDialog() == nullptr);
    QVERIFY(dialog.ownValues->isChecked());
    QCOMPARE(dialog.own[2]->text(), QStringLiteral("-5,77500000000e-07"));
  }

  void aRefusedFitNamesTheLine() {
    SensorDialog dialog(Services(Language::kEnglish, U'.'));
    dialog.show();
    QTest::mouseClick(dialog.fit, Qt::LeftButton);
    FitDialog* fit = dialog.fitDialog();
    QVERIFY(fit != nullptr);
    fit->points->setPlainText(QStringLiteral("0 100\n100 abc\n"));
    QTest::mouseClick(fit->fit, Qt::LeftButton);
    QCOMPARE(boxes_, std::vector<std::string>{"Line 2: the resistance is not a number"});
    QCOMPARE(fit->table->rowCount(), 0);
    QTest::keyClick(fit, Qt::Key_Escape);
    QTRY_VERIFY(dialog.fitDialog() == nullptr);
    // The sensor window stays on Escape.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
  }
};

}  // namespace ohmvist

QTEST_MAIN(ohmvist::SensorDialogTest)
#include "sensor_dialog_test.moc"
