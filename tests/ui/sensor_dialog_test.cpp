// The sensor, fit and check windows in Qt: their controls named for screen
// readers, keys and clicks through to the shared logic, and the boxes
// recorded.
#include <QAccessible>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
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

  QStringList Boxes() const {
    QStringList texts;
    for (const std::string& box : boxes_) texts << QString::fromStdString(box);
    return texts;
  }

  // The check window opened from `dialog` by its button.
  static CheckDialog* OpenCheck(SensorDialog& dialog) {
    QTest::mouseClick(dialog.check, Qt::LeftButton);
    return dialog.checkDialog();
  }

  // The table's rows, their cells joined by tabs as --check prints them.
  static QStringList TableLines(const QTableWidget* table) {
    QStringList lines;
    for (int r = 0; r < table->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < table->columnCount(); ++c) cells << table->item(r, c)->text();
      lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
  }

  static QString WithSeparator(QString text, uint separator) {
    return text.replace(QLatin1Char('.'), QString::fromUcs4(reinterpret_cast<const char32_t*>(&separator), 1));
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

  // Drawn, a point within the class lies between the band's two lines and a
  // point outside beyond the line on its side, in its own colour.
  void deviationsAreDrawnAgainstTheBand() {
    DeviationPlot plot;
    plot.band = {{-100, 0.35}, {0, 0.15}, {100, 0.35}};  // class A's
    plot.points = {{-100, 0.28, true}, {-40, -0.17, true}, {40, 0.3, false}, {100, -0.5, false}};
    plot.lowCelsius = -100;
    plot.highCelsius = 100;
    plot.largestDeviation = 0.5;
    DeviationPlotWidget widget(CheckTextsIn(Language::kEnglish), U'.', nullptr);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Mid, QColor(0, 160, 0));
    palette.setColor(QPalette::Highlight, Qt::blue);
    palette.setColor(QPalette::Text, Qt::black);
    widget.setPalette(palette);
    widget.resize(400, 260);
    widget.SetPlot(plot);
    const QImage image = widget.grab().toImage();
    const auto green = [](QColor c) { return c.green() > 120 && c.red() < 60 && c.blue() < 60; };
    const auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    const auto outside = [](QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; };
    const auto band = [](QColor c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; };

    // The frame: its sides and its top and bottom, the zero line between.
    std::vector<int> rows, columns;
    for (int y = 0; y < image.height(); ++y) {
      int n = 0;
      for (int x = 0; x < image.width(); ++x) n += green(image.pixelColor(x, y)) ? 1 : 0;
      if (n > image.width() / 2) rows.push_back(y);
    }
    for (int x = 0; x < image.width(); ++x) {
      int n = 0;
      for (int y = 0; y < image.height(); ++y) n += green(image.pixelColor(x, y)) ? 1 : 0;
      if (n > image.height() / 2) columns.push_back(x);
    }
    QCOMPARE(rows.size(), std::size_t{3});
    QCOMPARE(columns.size(), std::size_t{2});
    // Each mark: its centre, by the columns its pixels of one colour cover.
    struct Mark {
      double x = 0, y = 0;
      bool within = false;
    };
    std::vector<Mark> marks;
    for (const bool within : {true, false}) {
      int first = -100, last = -100, sumY = 0, count = 0;
      const auto flush = [&] {
        if (count > 0) marks.push_back({(first + last) / 2.0, static_cast<double>(sumY) / count, within});
        count = sumY = 0;
      };
      for (int x = columns[0] + 1; x < columns[1]; ++x) {
        bool any = false;
        for (int y = rows[0] + 1; y < rows[2]; ++y) {
          if (!(within ? blue : outside)(image.pixelColor(x, y))) continue;
          if (!any && x > last + 1) {
            flush();
            first = x;
          }
          any = true;
          last = x;
          sumY += y;
          ++count;
        }
      }
      flush();
    }
    QCOMPARE(marks.size(), plot.points.size());
    std::sort(marks.begin(), marks.end(), [](const Mark& l, const Mark& r) { return l.x < r.x; });
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const DeviationPlot::Point& p = plot.points[i];
      const Mark& mark = marks[i];
      QCOMPARE(mark.within, p.within);
      // The band's lines near the mark's column (a few columns: the lines
      // are broken), apart from the mark itself.
      int above = 0, below = 0;
      for (int x = static_cast<int>(mark.x) - 12; x <= static_cast<int>(mark.x) + 12; ++x) {
        if (x <= columns[0] || x >= columns[1]) continue;
        for (int y = rows[0] + 1; y < rows[2]; ++y) {
          if (!band(image.pixelColor(x, y)) || std::abs(y - mark.y) < 6) continue;
          (y < mark.y ? above : below) += 1;
        }
      }
      const QByteArray where = QByteArray::number(p.celsius) + " degC: " + QByteArray::number(above) +
                               " band pixels above, " + QByteArray::number(below) + " below";
      if (p.within) QVERIFY2(above > 0 && below > 0, where);
      if (!p.within) QVERIFY2(p.deviation > 0 ? above == 0 && below > 0 : below == 0 && above > 0, where);
      QVERIFY2(p.deviation > 0 ? mark.y < rows[1] : mark.y > rows[1], where);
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

  // The check window shows exactly what `ohmvist-convert --check` prints for
  // the sensor and leads of the sensor window, the class or own tolerance and
  // the points. The expected lines are the converter's own (-e, its full-stop
  // output; a comma there puts a comma in place of each stop).
  void aCheckShowsWhatTheConverterPrints_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<uint>("separator");
    QTest::addColumn<QString>("sensor");
    QTest::addColumn<QString>("leads");
    QTest::addColumn<int>("item");  // in the class box
    QTest::addColumn<bool>("film");
    QTest::addColumn<QString>("a");  // own tolerance: typed into a and b
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QStringList>("output");  // the rows, then the summary
    QTest::addColumn<QString>("top");  // the deviation axis's top number
    const int en = static_cast<int>(Language::kEnglish), ru = static_cast<int>(Language::kRussian);
    const QString leadsPoints = QStringLiteral("0 100.7\n100 139.3\n200 176.6\n");
    // ohmvist-convert -e -c Pt100 --leads=0.7 --check=FILE --class=B
    QTest::newRow("English, full stop, class B wire, leads")
        << en << uint{U'.'} << QStringLiteral("Pt100") << QStringLiteral("0.7") << 2 << false << QString()
        << QString() << leadsPoints
        << QStringList{QStringLiteral("0\t100.7\t0.0000\t0.0000\t0.3000\twithin"),
                       QStringLiteral("100\t139.3\t100.2492\t0.2492\t0.8000\twithin"),
                       QStringLiteral("200\t176.6\t200.1197\t0.1197\t1.3000\twithin"),
                       QStringLiteral("class B (wire-wound): 3 of 3 within; largest deviation 0.2492 °C at 100 °C "
                                      "(tolerance ±0.8000 °C)")}
        << QStringLiteral("1.3");
    // ... --tolerance=0.1+0.001
    QTest::newRow("English, comma, own tolerance, leads, a point outside")
        << en << uint{U','} << QStringLiteral("Pt100") << QStringLiteral("0.7") << kOwnToleranceItem << false
        << QStringLiteral("0.1") << QStringLiteral("0.001") << leadsPoints
        << QStringList{QStringLiteral("0\t100.7\t0.0000\t0.0000\t0.1000\twithin"),
                       QStringLiteral("100\t139.3\t100.2492\t0.2492\t0.2000\toutside"),
                       QStringLiteral("200\t176.6\t200.1197\t0.1197\t0.3000\twithin"),
                       QStringLiteral("tolerance ±(0.1 + 0.001|t|) °C: 2 of 3 within; largest deviation 0.2492 °C at "
                                      "100 °C (tolerance ±0.2000 °C)")}
        << QStringLiteral("0.3");
    // LC_ALL=ru_RU.UTF-8 ohmvist-convert -e -c Pt100 --check=FILE --class=A --element=film
    QTest::newRow("Russian, comma, class A film, a point outside its range")
        << ru << uint{U','} << QStringLiteral("Pt100") << QString() << 1 << true << QString() << QString()
        << QStringLiteral("-50 80.31\n0 100.05\n300 212.1\n")
        << QStringList{QStringLiteral("-50\t80.31\t-49.9906\t0.0094\t0.2500\tвне диапазона класса"),
                       QStringLiteral("0\t100.05\t0.1279\t0.1279\t0.1500\tв допуске"),
                       QStringLiteral("300\t212.1\t300.1362\t0.1362\t0.7500\tв допуске"),
                       QStringLiteral("класс A (плёночный): в допуске 2 из 3; наибольшее отклонение 0.1362 °C при "
                                      "300 °C (допуск ±0.7500 °C)")}
        << QStringLiteral("0.75");
    // LC_ALL=ru_RU.UTF-8 ohmvist-convert -e -c 100M --check=FILE --tolerance=0.3+0.004
    QTest::newRow("Russian, full stop, own tolerance, copper")
        << ru << uint{U'.'} << QStringLiteral("100M") << QString() << kOwnToleranceItem << false
        << QStringLiteral("0.3") << QStringLiteral("0.004") << QStringLiteral("-50 78.6\n0 100.1\n150 164.5\n")
        << QStringList{QStringLiteral("-50\t78.6\t-49.6663\t0.3337\t0.5000\tв допуске"),
                       QStringLiteral("0\t100.1\t0.2336\t0.2336\t0.3000\tв допуске"),
                       QStringLiteral("150\t164.5\t150.7009\t0.7009\t0.9000\tв допуске"),
                       QStringLiteral("допуск ±(0.3 + 0.004|t|) °C: в допуске 3 из 3; наибольшее отклонение 0.7009 °C "
                                      "при 150 °C (допуск ±0.9000 °C)")}
        << QStringLiteral("0.9");
  }

  void aCheckShowsWhatTheConverterPrints() {
    QFETCH(int, language);
    QFETCH(uint, separator);
    QFETCH(QString, sensor);
    QFETCH(QString, leads);
    QFETCH(int, item);
    QFETCH(bool, film);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, points);
    QFETCH(QStringList, output);
    QFETCH(QString, top);
    SensorDialog dialog(Services(static_cast<Language>(language), separator));
    dialog.show();
    dialog.sensor->setEditText(sensor);
    dialog.leads->setText(WithSeparator(leads, separator));
    CheckDialog* check = OpenCheck(dialog);
    QVERIFY(check != nullptr);
    check->klass->setCurrentIndex(item);
    if (film) QTest::mouseClick(check->film, Qt::LeftButton, {}, QPoint(6, check->film->height() / 2));
    for (const auto& [field, text] : {std::pair{check->a, a}, std::pair{check->b, b}}) {
      if (text.isEmpty()) continue;
      field->selectAll();
      QTest::keyClicks(field, WithSeparator(text, separator));
    }
    // Pasted, as points mostly come.
    QGuiApplication::clipboard()->setText(WithSeparator(points, separator));
    QTest::keyClick(check->points, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(check->points->toPlainText(), WithSeparator(points, separator));
    QTest::mouseClick(check->check, Qt::LeftButton);
    QVERIFY2(boxes_.empty(), boxes_.empty() ? "" : boxes_[0].c_str());

    const QString summary = WithSeparator(output.takeLast(), separator);
    for (QString& line : output) line = WithSeparator(line, separator);
    QCOMPARE(TableLines(check->table), output);
    QCOMPARE(check->summary->text(), summary);
    QAccessibleInterface* plot = QAccessible::queryAccessibleInterface(check->plot);
    QVERIFY(plot != nullptr);
    QCOMPARE(plot->text(QAccessible::Description), summary);
    // The plot: each point, those outside drawn apart, the band, and the
    // axes' numbers with the window's separator.
    const DeviationPlot& drawn = check->plot->plot();
    QCOMPARE(drawn.points.size(), static_cast<std::size_t>(output.size()));
    for (std::size_t i = 0; i < drawn.points.size(); ++i) {
      const QString verdict = output[static_cast<qsizetype>(i)].section(QLatin1Char('\t'), 5);
      QCOMPARE(drawn.points[i].within, verdict == QStringLiteral("within") || verdict == QStringLiteral("в допуске"));
    }
    QVERIFY(!drawn.band.empty());
    QCOMPARE(check->plot->axisNumbers().top, WithSeparator(top, separator));
  }

  // A refusal is one box with the converter's message (less its program
  // name), nothing shown, and the focus in the field at fault. Each case
  // follows a check that showed rows, changing only what is named.
  void aRefusedCheckShowsOneBoxAndNothing_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("sensor");  // the sensor window's
    QTest::addColumn<QString>("leads");   // the sensor window's
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");  // the check window's control, by its member's name; empty: unchanged
    const int en = static_cast<int>(Language::kEnglish), ru = static_cast<int>(Language::kRussian);
    const QString good = QStringLiteral("0 100\n100 138.5055\n");
    // ohmvist-convert -e -c Pt100 --check=FILE --class=B, its "FILE:2:" as the
    // fit window names a line
    QTest::newRow("a bad point line") << en << QStringLiteral("Pt100") << QString() << 2 << QString() << QString()
                                      << QStringLiteral("0 100\n100 abc\n") << QStringLiteral("Line 2: Error!; Check the input.")
                                      << QStringLiteral("points");
    // LC_ALL=ru_RU.UTF-8 ohmvist-convert -e -c Pt100 --check=FILE --tolerance=x+0.002
    QTest::newRow("own tolerance, a not a number")
        << ru << QStringLiteral("Pt100") << QString() << kOwnToleranceItem << QStringLiteral("x")
        << QStringLiteral("0.002") << good << QStringLiteral("неверный допуск «x+0.002»: укажите a+b, два числа не меньше 0, для ±(a + b|t|) °С") << QStringLiteral("a");
    // ohmvist-convert -e -c Pt100 --check=FILE --tolerance=0.1+x
    QTest::newRow("own tolerance, b not a number")
        << en << QStringLiteral("Pt100") << QString() << kOwnToleranceItem << QStringLiteral("0.1")
        << QStringLiteral("x") << good << QStringLiteral("invalid tolerance '0.1+x': give a+b, two numbers of at least 0, for ±(a + b|t|) °C") << QStringLiteral("b");
    // ohmvist-convert -e -c 50M --check=FILE --class=B
    QTest::newRow("a class on a copper sensor")
        << en << QStringLiteral("50M") << QString() << 2 << QString() << QString() << good
        << QStringLiteral("option '--class' is for the platinum families (Pt, П), not '50M': give --tolerance=a+b") << QStringLiteral("klass");
    // ohmvist-convert -e -c Pt100 --leads=abc 150
    QTest::newRow("the sensor window's leads not a number")
        << en << QStringLiteral("Pt100") << QStringLiteral("abc") << 2 << QString() << QString() << good
        << QStringLiteral("option '--leads': 'abc' is not a number") << QString();
  }

  void aRefusedCheckShowsOneBoxAndNothing() {
    QFETCH(int, language);
    QFETCH(QString, sensor);
    QFETCH(QString, leads);
    QFETCH(int, item);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, points);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    SensorDialog dialog(Services(static_cast<Language>(language), U'.'));
    dialog.show();
    CheckDialog* check = OpenCheck(dialog);
    QVERIFY(check != nullptr);
    check->activateWindow();  // no window manager activates it under Xvfb
    QVERIFY(QTest::qWaitForWindowActive(check));
    check->klass->setCurrentIndex(2);
    check->points->setPlainText(QStringLiteral("0 100\n100 138.5055\n"));
    QTest::mouseClick(check->check, Qt::LeftButton);
    QCOMPARE(check->table->rowCount(), 2);

    // The sensor window's fields and a and b as set by a program: no edit
    // of the check window's own empties it before the check.
    dialog.sensor->setEditText(sensor);
    dialog.leads->setText(leads);
    check->klass->setCurrentIndex(item);
    if (!a.isEmpty()) check->a->setText(a);
    if (!b.isEmpty()) check->b->setText(b);
    if (check->points->toPlainText() != points) check->points->setPlainText(points);
    QWidget* before = QApplication::focusWidget();
    QTest::mouseClick(check->check, Qt::LeftButton);
    QCOMPARE(Boxes(), QStringList{message});
    QCOMPARE(check->table->rowCount(), 0);
    QVERIFY(check->plot->plot().points.empty());
    QCOMPARE(check->plot->accessibleDescription(), QString());
    QCOMPARE(check->summary->text(), QString());
    const std::map<QString, QWidget*> controls{
        {QStringLiteral("points"), check->points}, {QStringLiteral("klass"), check->klass},
        {QStringLiteral("a"), check->a}, {QStringLiteral("b"), check->b}, {QString(), before}};
    QCOMPARE(QApplication::focusWidget(), controls.at(focus));
  }

  // The leads field: taken off each reading, added to each resistance, as
  // the converter's --leads; a bad one is refused in a box with the focus
  // in it. Expected results from ohmvist-convert -e -c Pt100 --leads=0.7.
  void theLeadsAreTakenAsTheConverterTakesThem_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<uint>("separator");
    QTest::addColumn<QString>("leads");
    QTest::addColumn<bool>("toResistance");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");  // empty: none
    const int en = static_cast<int>(Language::kEnglish), ru = static_cast<int>(Language::kRussian);
    QTest::newRow("Russian, comma, R to T") << ru << uint{U','} << QStringLiteral("0,7") << false
                                            << QStringLiteral("150") << QStringLiteral("128,5849") << QString();
    QTest::newRow("English, full stop, T to R") << en << uint{U'.'} << QStringLiteral("0.7") << true
                                                << QStringLiteral("100") << QStringLiteral("139.2055") << QString();
    QTest::newRow("English, not a number") << en << uint{U'.'} << QStringLiteral("abc") << false
                                           << QStringLiteral("150") << QString() << QStringLiteral("option '--leads': 'abc' is not a number");
    QTest::newRow("Russian, a full stop where the comma is the separator")
        << ru << uint{U','} << QStringLiteral("0.7") << false << QStringLiteral("150") << QString()
        << QStringLiteral("параметр «--leads»: «0.7» — не число");
  }

  void theLeadsAreTakenAsTheConverterTakesThem() {
    QFETCH(int, language);
    QFETCH(uint, separator);
    QFETCH(QString, leads);
    QFETCH(bool, toResistance);
    QFETCH(QString, value);
    QFETCH(QString, result);
    QFETCH(QString, message);
    SensorDialog dialog(Services(static_cast<Language>(language), separator));
    dialog.show();
    dialog.activateWindow();  // no window manager activates it under Xvfb
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    if (toResistance) QTest::mouseClick(dialog.toResistance, Qt::LeftButton);
    QTest::keyClicks(dialog.leads, leads);
    QTest::keyClicks(dialog.value, value);
    QTest::mouseClick(dialog.calculate, Qt::LeftButton);
    QCOMPARE(dialog.result->text(), result);
    if (message.isEmpty()) {
      QVERIFY2(boxes_.empty(), boxes_.empty() ? "" : boxes_[0].c_str());
    } else {
      QCOMPARE(Boxes(), QStringList{message});
      QCOMPARE(QApplication::focusWidget(), dialog.leads);
      QCOMPARE(dialog.leads->selectedText(), leads);
    }
  }

  // Screen readers find each control of the check window by its label.
  void theCheckWindowsControlsAreNamed_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("names");  // the caption, then the controls' names
    QTest::newRow("Russian") << static_cast<int>(Language::kRussian)
                             << QStringList{QStringLiteral("Проверка по классу"), QStringLiteral("Точки: t, °C и R, Ом"),
                                            QStringLiteral("Открыть файл…"), QStringLiteral("Класс"),
                                            QStringLiteral("Проволочный"), QStringLiteral("Плёночный"),
                                            QStringLiteral("a, °C"), QStringLiteral("b"), QStringLiteral("Проверить"),
                                            QStringLiteral("Результаты"), QStringLiteral("График отклонений")};
    QTest::newRow("English") << static_cast<int>(Language::kEnglish)
                             << QStringList{QStringLiteral("Check against a class"),
                                            QStringLiteral("Points: t, °C and R, Ω"), QStringLiteral("Open file…"),
                                            QStringLiteral("Class"), QStringLiteral("Wire-wound"),
                                            QStringLiteral("Film"), QStringLiteral("a, °C"), QStringLiteral("b"),
                                            QStringLiteral("Check"), QStringLiteral("Results"),
                                            QStringLiteral("Deviation plot")};
  }

  void theCheckWindowsControlsAreNamed() {
    QFETCH(int, language);
    QFETCH(QStringList, names);
    SensorDialog dialog(Services(static_cast<Language>(language), U'.'));
    dialog.show();
    CheckDialog* check = OpenCheck(dialog);
    QVERIFY(check != nullptr);
    QCOMPARE(check->windowTitle(), names.takeFirst());
    QStringList read;
    for (QWidget* control : std::initializer_list<QWidget*>{check->points, check->open, check->klass, check->wire,
                                                            check->film, check->a, check->b, check->check,
                                                            check->table, check->plot}) {
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
      QVERIFY(accessible != nullptr);
      // On Linux Qt names a combo box by its current item and gives its
      // label as a relation, which screen readers read as its name.
      const auto labels = accessible->relations(QAccessible::Label);
      read << (control == check->klass && !labels.isEmpty() ? labels.front().first->text(QAccessible::Name)
                                                             : accessible->text(QAccessible::Name));
    }
    QCOMPARE(read, names);
    QCOMPARE(check->table->columnCount(), 6);
    QVERIFY(!check->klass->isEditable());
    QCOMPARE(check->klass->count(), 5);
    QVERIFY(check->check->isDefault());
    QVERIFY(check->wire->isChecked());
    QVERIFY(check->a->isReadOnly() && check->b->isReadOnly());
    check->klass->setCurrentIndex(kOwnToleranceItem);
    QVERIFY(!check->a->isReadOnly() && !check->b->isReadOnly());
    QVERIFY(!check->film->isEnabled());
    // Opened again while open: the same window.
    QCOMPARE(OpenCheck(dialog), check);
    QTest::keyClick(check, Qt::Key_Escape);
    QTRY_VERIFY(dialog.checkDialog() == nullptr);
    QVERIFY(dialog.isVisible());
  }

  // A file dropped on the points takes their place as text: a binary one of
  // 10 MB too, whose first line is then refused.
  void aDroppedFileReplacesThePoints_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("points");  // empty: not compared
    QTest::addColumn<int>("rows");
    QTest::newRow("points") << QByteArray("0 100\r\n100 138.5055\r\n") << QStringLiteral("0 100\n100 138.5055\n") << 2;
    // Every byte value, NUL and line ends among them.
    QByteArray bytes256(256, '\0');
    for (int i = 0; i < 256; ++i) bytes256[i] = static_cast<char>(i * 167);
    QTest::newRow("10 MB of binary") << bytes256.repeated(40960) << QString() << 0;
  }

  void aDroppedFileReplacesThePoints() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, points);
    QFETCH(int, rows);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("points.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    SensorDialog dialog(Services(Language::kEnglish, U'.'));
    dialog.show();
    CheckDialog* check = OpenCheck(dialog);
    QVERIFY(check != nullptr);
    check->points->setPlainText(QStringLiteral("typed"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file.fileName())});
    // Qt delivers a drop to the widget a drag entered.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(check->points->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(check->points->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    if (!points.isEmpty()) QCOMPARE(check->points->toPlainText(), points);
    QVERIFY(!check->points->toPlainText().startsWith(QStringLiteral("typed")));
    QTest::mouseClick(check->check, Qt::LeftButton);
    QCOMPARE(check->table->rowCount(), rows);
    QCOMPARE(boxes_.size(), std::size_t{rows == 0 ? 1u : 0u});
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
