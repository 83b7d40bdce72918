// The sensor window, the fit window and the check window in Qt.
//
// Their behaviour lives in SensorWindowLogic (ui/sensor_window.h),
// FitWindowLogic (ui/fit_window.h) and CheckWindowLogic (ui/check_window.h);
// these classes create the controls, name them for screen readers by their
// labels (buddies), implement the views and forward Qt's signals. Enter in a
// single-line field presses the default button (Calculate, Fit, Check)
// through QDialog; the points fields keep Enter for a new line. The residual
// and deviation plots are drawn with QPainter.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTranslator>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/conversions.h"
#include "ui/check_window.h"
#include "ui/fit_window.h"
#include "ui/sensor_window.h"

class QCheckBox;
class QPainter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace ohmvist {

// What the windows get from outside; tests record the boxes.
struct SensorDialogServices {
  NotifyUserFn NotifyUser;
  Language language = Language::kEnglish;
  char32_t decimalSeparator = U'.';
};

// A plot in a frame with a zero line across it: the value axis's numbers on
// the left, the temperature axis's below, each axis titled. The numbers are
// written with the window's decimal separator; what is drawn inside the
// frame is the kind of plot's own.
class AxisPlotWidget : public QWidget {
 public:
  void SetDecimalSeparator(char32_t separator);
  QSize sizeHint() const override { return {360, 200}; }

  // The numbers drawn on the axes: the value axis's top, zero and bottom,
  // the temperature axis's two ends.
  struct AxisNumbers {
    QString top, zero, bottom;
    QString low, high;
  };

 protected:
  AxisPlotWidget(std::string_view name, char32_t decimalSeparator, QWidget* parent);
  // The plot's description for screen readers; the plot is drawn again.
  void Describe(std::string_view description);
  // The value axis from `largest` down to minus `largest`, the temperature
  // axis from `low` to `high`.
  AxisNumbers NumbersFor(double largest, double low, double high) const;
  // Clears the widget and gives the frame's place: none when there is
  // nothing to draw or no room for it.
  std::optional<QRect> Frame(QPainter& painter, bool anything) const;
  // The frame and its zero line at height `zeroY`, the value axis's numbers
  // at `topY`, `zeroY` and `bottomY`, its title `valueTitle` (in a space
  // `titleWidth` wide) and the temperature axis's numbers and title.
  struct Axes {
    AxisNumbers numbers;
    double topY, zeroY, bottomY;
    std::string_view valueTitle;
    int titleWidth;
    std::string_view celsiusTitle;
  };
  void DrawAxes(QPainter& painter, const QRect& area, const Axes& axes) const;

 private:
  QString Number(double value, int digits) const;

  char32_t separator_;
};

// Each point's residual against its temperature, a zero line and labelled axes.
class ResidualPlotWidget : public AxisPlotWidget {
 public:
  // The numbers on the axes are written with `decimalSeparator`, as the
  // fitted values beside the plot are.
  ResidualPlotWidget(const FitWindowTexts& texts, char32_t decimalSeparator, QWidget* parent);
  void SetPlot(const ResidualPlot& plot);
  const ResidualPlot& plot() const { return plot_; }
  AxisNumbers axisNumbers() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const FitWindowTexts& texts_;
  ResidualPlot plot_;
};

class FitDialog : public QDialog, private FitWindowView {
  Q_OBJECT

 public:
  FitDialog(SensorDialogServices services, std::function<void(const FittedSensor&)> use, QWidget* parent);

  QPlainTextEdit* points;
  QPushButton* open;
  QPushButton* fit;
  std::array<QLineEdit*, kOwnValueCount> values{};
  QTableWidget* table;
  ResidualPlotWidget* plot;
  QPushButton* use;

  // A file's bytes in place of the points, as Open and a drop do.
  void LoadFile(const QString& path);

 private:
  std::string PointsText() const override;
  void SetPointsText(std::string_view text) override;
  void SetFittedValues(const std::array<std::string, kOwnValueCount>& texts) override;
  void SetResiduals(const std::vector<ResidualRow>& rows) override;
  void SetPlot(const ResidualPlot& plot) override;
  void NotifyUser(std::string_view text) override;
  void Close() override;

  SensorDialogServices services_;
  FitWindowLogic logic_;
};

// Each point's deviation against its reference temperature, the tolerance
// band as two broken lines, points outside the band drawn apart (hollow
// squares in another colour), and labelled axes. Its accessible description
// is the check's summary line.
class DeviationPlotWidget : public AxisPlotWidget {
 public:
  // The numbers on the axes are written with `decimalSeparator`, as the
  // table's are; the deviation axis's top and bottom are the largest size
  // above and below zero.
  DeviationPlotWidget(const CheckWindowTexts& texts, char32_t decimalSeparator, QWidget* parent);
  void SetPlot(const DeviationPlot& plot);
  const DeviationPlot& plot() const { return plot_; }
  AxisNumbers axisNumbers() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const CheckWindowTexts& texts_;
  DeviationPlot plot_;
};

class CheckDialog : public QDialog, private CheckWindowView {
  Q_OBJECT

 public:
  // `subject` tells, at each Check, what the sensor window then shows.
  CheckDialog(SensorDialogServices services, std::function<CheckSubject()> subject, QWidget* parent);

  QPlainTextEdit* points;
  QPushButton* open;
  QComboBox* klass;
  QRadioButton* wire;
  QRadioButton* film;
  QLineEdit* a;
  QLineEdit* b;
  QPushButton* check;
  QTableWidget* table;
  DeviationPlotWidget* plot;
  QLabel* summary;

  // A file's bytes in place of the points, as Open and a drop do.
  void LoadFile(const QString& path);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QWidget* Control(CheckControl control) const;
  std::string PointsText() const override;
  void SetPointsText(std::string_view text) override;
  int ClassItem() const override;
  void SetClassItem(int item) override;
  bool FilmChecked() const override;
  void SetFilmChecked(bool film) override;
  void SetElementEnabled(bool enabled) override;
  std::string Text(CheckControl control) const override;
  void SetText(CheckControl control, std::string_view text) override;
  void SetToleranceEditable(bool editable) override;
  void SetRows(const std::vector<CheckRow>& rows) override;
  void SetPlot(const DeviationPlot& deviations) override;
  void SetSummary(std::string_view text) override;
  void Focus(CheckControl control) override;
  void NotifyUser(std::string_view text) override;

  SensorDialogServices services_;
  CheckWindowLogic logic_;
  bool filling_ = false;  // set while the window writes the points, so that no edit handler runs
};

class SensorDialog : public QDialog, private SensorWindowView {
  Q_OBJECT

 public:
  explicit SensorDialog(SensorDialogServices services, QWidget* parent = nullptr);

  QComboBox* sensor;
  QCheckBox* ownValues;
  std::array<QLineEdit*, kOwnValueCount> own{};
  QLineEdit* leads;
  QRadioButton* toTemperature;
  QRadioButton* toResistance;
  QLabel* valueLabel;
  QLineEdit* value;
  QLabel* resultLabel;
  QLineEdit* result;
  QLabel* range;
  QPushButton* calculate;
  QPushButton* fit;
  QPushButton* check;
  // The fit window while it is open.
  FitDialog* fitDialog() const { return fitDialog_.data(); }
  // The check window while it is open.
  CheckDialog* checkDialog() const { return checkDialog_.data(); }

 protected:
  void changeEvent(QEvent* event) override;
  // Escape does nothing here, as in the calculator window; the close box
  // still closes.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit* Field(SensorControl control) const;
  void SetSensorList(const std::vector<std::string>& names) override;
  std::string Text(SensorControl control) const override;
  void SetText(SensorControl control, std::string_view text) override;
  void SetEditable(SensorControl control, bool editable) override;
  bool OwnValuesChecked() const override;
  void SetOwnValuesChecked(bool checked) override;
  bool ToTemperatureChecked() const override;
  void SetValueLabel(std::string_view text) override;
  void SetResultLabel(std::string_view text) override;
  void SetRangeText(std::string_view text) override;
  void Focus(SensorControl control) override;
  void NotifyUser(std::string_view text) override;
  void OpenFitWindow() override;
  void OpenCheckWindow() override;

  // Qt's own texts in the window's language while the window lives: the
  // file dialog's, the standard buttons', an edit field's context menu.
  QTranslator qtTexts_;
  SensorDialogServices services_;
  SensorWindowLogic logic_;
  // Cleared when the fit window goes, also while this window's own
  // destruction deletes it as a child (a slot on `destroyed` would then
  // write into a window already destroyed).
  QPointer<FitDialog> fitDialog_;
  QPointer<CheckDialog> checkDialog_;  // the same for the check window
  bool filling_ = false;  // set while the logic writes the fields, so that no edit handler runs
};

}  // namespace ohmvist
