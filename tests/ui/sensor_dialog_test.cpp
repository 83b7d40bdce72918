// The sensor and fit windows in Qt: their controls named for screen readers,
// keys and clicks through to the shared logic, and the boxes recorded.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>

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
    // A screen reader reads the range itself, before and after it changes.
    QAccessibleInterface* range = QAccessible::queryAccessibleInterface(dialog.range);
    QVERIFY(range != nullptr);
    QCOMPARE(range->text(QAccessible::Name), dialog.range->text());
    dialog.sensor->setEditText(QStringLiteral("100M"));
    QVERIFY(dialog.range->text().contains(QStringLiteral("180")));
    QCOMPARE(range->text(QAccessible::Name), dialog.range->text());
    QVERIFY(dialog.calculate->isDefault());
  }

  // The name is taken as typed, whatever the list holds in another case:
  // leaving the field or pressing Enter in it must not put a listed name in
  // its place.
  void aTypedSensorNameStaysAsTyped_data() {
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<bool>("thenClickCalculate");
    QTest::addColumn<QString>("typed");
    QTestEventList tab;
    tab.addKeyClicks(QStringLiteral("pt100"));
    tab.addKeyClick(Qt::Key_Tab);
    QTest::newRow("pt100, Tab, Calculate") << tab << true << QStringLiteral("pt100");
    QTestEventList enter;
    enter.addKeyClicks(QStringLiteral("pt100"));
    enter.addKeyClick(Qt::Key_Return);
    QTest::newRow("pt100, Enter") << enter << false << QStringLiteral("pt100");
    QTestEventList upper;
    upper.addKeyClicks(QStringLiteral("PT1000"));
    upper.addKeyClick(Qt::Key_Tab);
    QTest::newRow("PT1000, Tab, Calculate") << upper << true << QStringLiteral("PT1000");
  }

  void aTypedSensorNameStaysAsTyped() {
    QFETCH(QTestEventList, keys);
    QFETCH(bool, thenClickCalculate);
    QFETCH(QString, typed);
    SensorDialog dialog(Services(Language::kEnglish, U'.'));
    dialog.show();
    dialog.activateWindow();  // no window manager activates it under Xvfb
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClicks(dialog.value, QStringLiteral("100"));
    dialog.sensor->setFocus(Qt::MouseFocusReason);
    dialog.sensor->lineEdit()->selectAll();
    keys.simulate(dialog.sensor->lineEdit());
    QCOMPARE(dialog.sensor->currentText(), typed);
    if (thenClickCalculate) QTest::mouseClick(dialog.calculate, Qt::LeftButton);
    QCOMPARE(boxes_.size(), std::size_t{1});
    QVERIFY2(QString::fromStdString(boxes_[0]).startsWith(QStringLiteral("unknown sensor '") + typed + "'"),
             boxes_[0].c_str());
    QCOMPARE(dialog.result->text(), QString());
    QCOMPARE(QApplication::focusWidget(), dialog.sensor);
    QCOMPARE(dialog.sensor->lineEdit()->selectedText(), typed);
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
    // On the box itself: a check box takes clicks on its box and its text
    // only, and the window may be wider than they are.
    QTest::mouseClick(dialog.ownValues, Qt::LeftButton, {}, QPoint(6, dialog.ownValues->height() / 2));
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

  // "Use these values" names the sensor "Pt" + R0 in whole ohms, listed or not.
  void aUsedFitNamesTheSensor_data() {
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("r0");
    QTest::newRow("listed Pt100") << QStringLiteral("-200 18.52008\n0 100\n100 138.5055\n850 390.481125\n")
                                  << QStringLiteral("Pt100") << QStringLiteral("100.000000000");
    QTest::newRow("unlisted Pt101: R0 rounds to 101")
        << QStringLiteral("-200 18.7052808\n0 100.6\n100 139.890555\n850 394.38593625\n")
        << QStringLiteral("Pt101") << QStringLiteral("100.600000000");
  }

  void aUsedFitNamesTheSensor() {
    QFETCH(QString, points);
    QFETCH(QString, name);
    QFETCH(QString, r0);
    SensorDialog dialog(Services(Language::kEnglish, U'.'));
    dialog.show();
    QTest::mouseClick(dialog.fit, Qt::LeftButton);
    FitDialog* fit = dialog.fitDialog();
    QVERIFY(fit != nullptr);
    fit->points->setPlainText(points);
    QTest::mouseClick(fit->fit, Qt::LeftButton);
    QVERIFY(boxes_.empty());
    const QString fittedR0 = fit->values[0]->text();
    QCOMPARE(fittedR0, r0);
    QTest::mouseClick(fit->use, Qt::LeftButton);
    QTRY_VERIFY(dialog.fitDialog() == nullptr);
    QCOMPARE(dialog.sensor->currentText(), name);
    QCOMPARE(dialog.sensor->lineEdit()->text(), name);
    QVERIFY(dialog.ownValues->isChecked());
    QCOMPARE(dialog.own[0]->text(), fittedR0);
    QVERIFY(!dialog.range->text().isEmpty());
  }

  // The numbers on the plot's axes are written as those in the fields.
  void thePlotsAxesUseTheSeparator_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<uint>("separator");
    QTest::addColumn<QStringList>("axes");
    const QStringList comma{QStringLiteral("7,45"), QStringLiteral("0"), QStringLiteral("-7,45"),
                            QStringLiteral("0,5"), QStringLiteral("200")};
    QStringList stop = comma;
    for (QString& number : stop) number.replace(QLatin1Char(','), QLatin1Char('.'));
    QTest::newRow("Russian, comma") << static_cast<int>(Language::kRussian) << uint{U','} << comma;
    QTest::newRow("English, full stop") << static_cast<int>(Language::kEnglish) << uint{U'.'} << stop;
  }

  void thePlotsAxesUseTheSeparator() {
    QFETCH(int, language);
    QFETCH(uint, separator);
    QFETCH(QStringList, axes);
    SensorDialog dialog(Services(static_cast<Language>(language), separator));
    dialog.show();
    QTest::mouseClick(dialog.fit, Qt::LeftButton);
    FitDialog* fit = dialog.fitDialog();
    QVERIFY(fit != nullptr);
    QString points = QStringLiteral("0.5 100.1954\n50 119.4001\n100.5 138.6951\n150 157.3221\n200 175.8575\n");
    points.replace(QLatin1Char('.'), QString::fromUcs4(reinterpret_cast<const char32_t*>(&separator), 1));
    fit->points->setPlainText(points);
    QTest::mouseClick(fit->fit, Qt::LeftButton);
    QVERIFY2(boxes_.empty(), boxes_.empty() ? "" : boxes_[0].c_str());
    const ResidualPlotWidget::AxisNumbers numbers = fit->plot->axisNumbers();
    QCOMPARE((QStringList{numbers.top, numbers.zero, numbers.bottom, numbers.low, numbers.high}), axes);
  }

  // Drawn, a residual lies on its side of the zero line, and the largest
  // one reaches the edge of the plot on its side.
  void residualsAreDrawnOnTheirSide_data() {
    QTest::addColumn<QList<QPointF>>("residuals");  // t in degC, residual in mK
    QTest::newRow("negative below, largest above") << QList<QPointF>{{-100, -4}, {0, 0}, {100, 10}};
    QTest::newRow("positive above, largest below") << QList<QPointF>{{-100, 3}, {400, -6}};
  }

  void residualsAreDrawnOnTheirSide() {
    QFETCH(QList<QPointF>, residuals);
    ResidualPlot plot;
    plot.lowCelsius = residuals.front().x();
    plot.highCelsius = residuals.back().x();
    plot.largestMillikelvin = 0;
    for (const QPointF& r : residuals) {
      plot.points.push_back({r.x(), r.y()});
      plot.largestMillikelvin = std::max(plot.largestMillikelvin, std::abs(r.y()));
    }
    ResidualPlotWidget widget(FitTextsIn(Language::kEnglish), U'.', nullptr);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Mid, Qt::red);
    palette.setColor(QPalette::Highlight, Qt::blue);
    palette.setColor(QPalette::Text, Qt::black);
    widget.setPalette(palette);
    widget.resize(360, 200);
    widget.SetPlot(plot);
    const QImage image = widget.grab().toImage();

    // The frame's top, the zero line and the frame's bottom: the red rows.
    std::vector<int> lines;
    // Each point: the rows of its blue pixels, by their column's cluster.
    std::map<int, std::pair<int, int>> dots;  // first column -> (sum of rows, count)
    int lastColumn = -100, cluster = 0;
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.blue() > 200 && c.red() < 60 && c.green() < 60) {
          if (x > lastColumn + 1) cluster = x;
          lastColumn = x;
          dots[cluster].first += y;
          ++dots[cluster].second;
        }
      }
    }
    for (int y = 0; y < image.height(); ++y) {
      int red = 0;
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
      }
      if (red > image.width() / 2) lines.push_back(y);
    }
    QCOMPARE(lines.size(), std::size_t{3});
    QCOMPARE(dots.size(), static_cast<std::size_t>(residuals.size()));
    const int top = lines[0], zero = lines[1], bottom = lines[2];
    auto dot = dots.begin();
    for (const QPointF& r : residuals) {
      const double y = static_cast<double>(dot->second.first) / dot->second.second;
      ++dot;
      const QByteArray where = QByteArray::number(r.x()) + " degC: row " + QByteArray::number(y) + ", zero at " +
                               QByteArray::number(zero);
      if (r.y() < 0) QVERIFY2(y > zero + 1, where);
      if (r.y() > 0) QVERIFY2(y < zero - 1, where);
      if (r.y() == 0) QVERIFY2(std::abs(y - zero) <= 1, where);
      if (r.y() == plot.largestMillikelvin) QVERIFY2(std::abs(y - top) <= 2, where);
      if (r.y() == -plot.largestMillikelvin) QVERIFY2(std::abs(y - bottom) <= 2, where);
    }
  }

  // The file dialog and the standard buttons speak the window's language.
  void standardDialogsSpeakTheWindowsLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("lookIn");
    QTest::newRow("Russian") << static_cast<int>(Language::kRussian) << QStringLiteral("Отмена")
                             << QStringLiteral("Перейти к:");
    QTest::newRow("English") << static_cast<int>(Language::kEnglish) << QStringLiteral("Cancel")
                             << QStringLiteral("Look in:");
  }

  void standardDialogsSpeakTheWindowsLanguage() {
    QFETCH(int, language);
    QFETCH(QString, cancel);
    QFETCH(QString, lookIn);
    if (language == static_cast<int>(Language::kRussian) &&
        !QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm"))) {
      QSKIP("Qt's Russian translations are not installed");
    }
    SensorDialog dialog(Services(static_cast<Language>(language), U'.'));
    dialog.show();
    QTest::mouseClick(dialog.fit, Qt::LeftButton);
    FitDialog* fit = dialog.fitDialog();
    QVERIFY(fit != nullptr);
    // The file dialog is modal: read it from a timer once it is up, then cancel it.
    QStringList buttons, labels;
    bool seen = false;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
      auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (files == nullptr) return;
      seen = true;
      for (const QPushButton* button : files->findChildren<QPushButton*>()) buttons << button->text();
      for (const QLabel* label : files->findChildren<QLabel*>()) labels << label->text();
      files->reject();
    });
    watch.start();
    QTimer::singleShot(10000, fit, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    QTest::mouseClick(fit->open, Qt::LeftButton);
    watch.stop();
    QVERIFY(seen);
    QVERIFY2(buttons.contains(cancel), qPrintable(buttons.join(QStringLiteral(" | "))));
    QVERIFY2(labels.contains(lookIn), qPrintable(labels.join(QStringLiteral(" | "))));
  }

  // Points pasted from a program that quits at once, before it is asked for
  // them, between the list of formats and the text, or right after the text:
  // the paste gets the text or nothing, and nothing breaks. Many rounds, as
  // the owner's end races the paste.
  void aPasteWhoseOwnerQuitsGetsTheTextOrNothing_data() {
    QTest::addColumn<QString>("mode");  // when the owner quits (tests/tools/clipboard_owner.cpp)
    QTest::addColumn<bool>("alwaysPasted");
    QTest::newRow("quits before the paste") << QStringLiteral("now") << false;
    QTest::newRow("quits after the formats") << QStringLiteral("targets") << false;
    QTest::newRow("quits after the text") << QStringLiteral("data") << true;
  }

  void aPasteWhoseOwnerQuitsGetsTheTextOrNothing() {
#ifndef OHMVIST_CLIPBOARD_OWNER
    QSKIP("no X clipboard owner in this build");
#else
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) QSKIP("the X clipboard needs the xcb platform");
    QFETCH(QString, mode);
    QFETCH(bool, alwaysPasted);
    SensorDialog dialog(Services(Language::kEnglish, U'.'));
    dialog.show();
    QTest::mouseClick(dialog.fit, Qt::LeftButton);
    FitDialog* fit = dialog.fitDialog();
    QVERIFY(fit != nullptr);
    const QString text = QStringLiteral("0 100\n100 138.5055\n");
    for (int round = 0; round < 25; ++round) {
      fit->points->clear();
      QProcess owner;
      owner.start(QStringLiteral(OHMVIST_CLIPBOARD_OWNER), {mode, text});
      QVERIFY(owner.waitForReadyRead(5000));
      QCOMPARE(owner.readLine(), QByteArray("ready\n"));
      QTest::keyClick(fit->points, Qt::Key_V, Qt::ControlModifier);
      QVERIFY(owner.waitForFinished(5000));
      QCOMPARE(owner.exitCode(), 0);
      const QString pasted = fit->points->toPlainText();
      QVERIFY2(pasted == text || (!alwaysPasted && pasted.isEmpty()), qPrintable(pasted));
      // The clipboard's change of owner reaches the window before the next round.
      QTest::qWait(1);
    }
    // The window still works: it fits what it is given.
    fit->points->setPlainText(QStringLiteral("-200 18.52008\n0 100\n100 138.5055\n850 390.481125\n"));
    QTest::mouseClick(fit->fit, Qt::LeftButton);
    QVERIFY2(boxes_.empty(), boxes_.empty() ? "" : boxes_[0].c_str());
    QCOMPARE(fit->values[0]->text(), QStringLiteral("100.000000000"));
#endif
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
