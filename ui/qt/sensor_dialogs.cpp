/*
 * Builds the Qt side of three windows: a sensor conversion window, a fit window and a check
 * window. Each dialog privately implements its logic's view interface and hands itself to a logic
 * member. The logic then reads and writes the controls through the view overrides, and the
 * constructor's signal connections forward user actions to the logic. Shared helpers make labelled
 * fields and a points field that takes pasted text, a dropped file or an opened file; a file's
 * bytes reach the logic's LoadPoints. Two plot widgets share AxisPlotWidget's clearing, frame
 * layout and axes, and each maps its own values to pixels. The sensor window keeps at most one fit
 * and one check window open as children.
 */
#include "ui/qt/sensor_dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "ui/qt/qt_services.h"

namespace ohmvist {
namespace {

// The length is passed explicitly, so the view need not end in a null character and may hold
// embedded nulls.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string U8(const QString& text) { return text.toUtf8().toStdString(); }

// A label that names `buddy` for screen readers, as its accessible name.
QLabel* LabelFor(std::string_view text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(Q(text), parent);
  // The buddy lets the label's mnemonic move the focus to the field; the same text also becomes
  // the field's accessible name.
  label->setBuddy(buddy);
  buddy->setAccessibleName(Q(text));
  return label;
}

// Points outside the tolerance, in the plot and the table.
const QColor kOutsideColour(200, 40, 30);

// Files larger than this are not read as points: they hold no calibration.
constexpr qint64 kLargestPointsFile = qint64{16} << 20;

// The points field takes pasted and dropped data as its plain text, read at
// once. Qt's own insertion (6.4) looks at the first offered format without
// checking that there is one, and the X clipboard of a program that has just
// quit offers none: a paste then crashed the window.
class PointsEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  // Only the offered plain text is inserted, so rich text or HTML arrives without formatting; a
  // null source or empty text leaves the field unchanged.
  void insertFromMimeData(const QMimeData* source) override {
    const QString text = source != nullptr ? source->text() : QString();
    if (!text.isEmpty()) insertPlainText(text);
  }
};

// Takes a dragged file for the points field: a local file dropped on it goes
// to `load` by its path, in place of Qt inserting the file's address.
class FileDropFilter : public QObject {
 public:
  // The filter is parented to the points field, so Qt deletes it with the field.
  FileDropFilter(std::function<void(const QString&)> load, QObject* parent)
      : QObject(parent), load_(std::move(load)) {}

 protected:
  // Accepting DragEnter is what makes Qt deliver DragMove and Drop; returning true keeps the
  // editor from handling these events itself. Drags without URLs, such as plain text, fall through
  // to the editor, which ends in insertFromMimeData.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (drag->mimeData()->hasUrls()) {
        drag->acceptProposedAction();
        return true;
      }
    } else if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      const QList<QUrl> urls = drop->mimeData()->urls();
      // Only the first URL is used, even when several files are dropped; a first URL that is not a
      // local file falls through to the field's own handling.
      if (!urls.isEmpty() && urls.front().isLocalFile()) {
        load_(urls.front().toLocalFile());
        drop->acceptProposedAction();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(const QString&)> load_;
};

// The points field of the fit and check windows: Tab moves on, Enter starts
// a new line, and a file dropped on the field goes to `load` by its path.
QPlainTextEdit* PointsField(const std::function<void(const QString&)>& load, QDialog* dialog) {
  // This builds the points field used by both the fit and the check windows.
  auto* points = new PointsEdit(dialog);
  points->setTabChangesFocus(true);
  auto* drops = new FileDropFilter(load, points);
  points->installEventFilter(drops);
  // QPlainTextEdit is a scroll area whose viewport receives the mouse and drag events, so the
  // filter must also watch the viewport to see drops.
  points->viewport()->installEventFilter(drops);
  points->setAcceptDrops(true);
  return points;
}

// The Open button beside a points field: the file chosen goes to `load` by
// its path. Enter stays with the window's default button.
QPushButton* OpenButton(std::string_view text, std::function<void(const QString&)> load, QDialog* dialog) {
  auto* open = new QPushButton(Q(text), dialog);
  open->setAutoDefault(false);
  // The lambda owns a copy of the title and the moved `load`. The dialog is the connection's
  // context, so the connection ends when the dialog is destroyed.
  QObject::connect(open, &QPushButton::clicked, dialog, [dialog, title = Q(text), load = std::move(load)] {
    const QString path = QFileDialog::getOpenFileName(dialog, title);
    // A cancelled file dialog returns an empty path, and nothing is loaded.
    if (!path.isEmpty()) load(path);
  });
  return open;
}

// A file's first bytes, up to the largest points file; nothing, once the
// user has been told why, when it cannot be opened.
std::optional<QByteArray> ReadPointsFile(const QString& path, const NotifyUserFn& notifyUser) {
  QFile file(path);
  // On failure Qt's error text goes to the user and the caller gets nothing. An empty but readable
  // file still yields an empty array.
  if (!file.open(QIODevice::ReadOnly)) {
    notifyUser(U8(file.errorString()));
    return std::nullopt;
  }
  return file.read(kLargestPointsFile);
}

// The view points into `bytes` and is valid only while that array lives; LoadFile keeps the
// optional alive for the whole LoadPoints call.
std::string_view View(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// A read-only table of results with its column headers, named for screen readers.
template <std::size_t N>
QTableWidget* ResultTable(std::string_view name, const std::array<std::string_view, N>& columns, QWidget* parent) {
  // The table starts with no rows; SetResiduals or SetRows sets the count. The number of columns
  // comes from the size of `columns`.
  auto* table = new QTableWidget(0, static_cast<int>(N), parent);
  table->setAccessibleName(Q(name));
  QStringList headers;
  for (const std::string_view column : columns) headers << Q(column);
  table->setHorizontalHeaderLabels(headers);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->setVisible(false);
  // The last column takes the spare width; in the check window that column holds the verdict.
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

}  // namespace

AxisPlotWidget::AxisPlotWidget(std::string_view name, char32_t decimalSeparator, QWidget* parent)
    : QWidget(parent), separator_(decimalSeparator) {
  setAccessibleName(Q(name));
  // 240 by 140 pixels is the smallest size, while sizeHint asks for 360 by 200.
  setMinimumSize(240, 140);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void AxisPlotWidget::SetDecimalSeparator(char32_t separator) {
  separator_ = separator;
  // update() schedules a repaint, so the axis numbers are drawn again with the new separator.
  update();
}

void AxisPlotWidget::Describe(std::string_view description) {
  setAccessibleDescription(Q(description));
  update();
}

// The 'g' format keeps `digits` significant digits and may use an exponent. For example,
// Number(1500000, 3) gives "1.5e+06", and with a comma separator "1,5e+06".
QString AxisPlotWidget::Number(double value, int digits) const {
  // Qt writes a full stop, whatever the window's separator.
  QString text = QString::number(value, 'g', digits);
  return text.replace(QLatin1Char('.'), QString::fromUcs4(&separator_, 1));
}

// The top number has 3 significant digits and the ends have 6. For example, largest 12.345, low
// -50 and high 150 give "12.3", "0", "-12.3", "-50" and "150". The bottom is the top's text with a
// minus sign in front.
AxisPlotWidget::AxisNumbers AxisPlotWidget::NumbersFor(double largest, double low, double high) const {
  const QString top = Number(largest, 3);
  return {top, QStringLiteral("0"), QStringLiteral("-") + top, Number(low, 6), Number(high, 6)};
}

// The background is filled before the early return, so an empty plot still clears old drawing. The
// left margin fits the width of "-00000.0" plus 8 pixels. The top keeps one text line for the
// value title, and the bottom keeps two lines for the numbers and the temperature title. For
// example, a 360×200 widget with 16‑pixel lines and a 56‑pixel sample gets the frame (64, 20, 288,
// 142).
std::optional<QRect> AxisPlotWidget::Frame(QPainter& painter, bool anything) const {
  painter.fillRect(rect(), palette().base());
  if (!anything) return std::nullopt;
  const QFontMetrics metrics(font());
  const int left = metrics.horizontalAdvance(QStringLiteral("-00000.0")) + 8;
  const int bottom = metrics.height() * 2 + 6;
  // Frame height = height − (2·line + 6) − line − 4; any side under 10 pixels returns nothing, and
  // nothing is drawn.
  const QRect area(left, metrics.height() + 4, width() - left - 8, height() - bottom - metrics.height() - 4);
  if (area.width() < 10 || area.height() < 10) return std::nullopt;
  return area;
}

// The frame and zero line use the palette's Mid colour and the text uses Text, so both follow the
// system theme.
void AxisPlotWidget::DrawAxes(QPainter& painter, const QRect& area, const Axes& axes) const {
  const QFontMetrics metrics(font());
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(area);
  painter.drawLine(QPointF(area.left(), axes.zeroY), QPointF(area.right(), axes.zeroY));
  painter.setPen(palette().color(QPalette::Text));
  // Each value-axis number is right-aligned in the left margin, up to 4 pixels short of the frame,
  // and centred vertically on its height `at`.
  const auto leftNumber = [&](double at, const QString& text) {
    painter.drawText(QRect(0, static_cast<int>(at) - metrics.height() / 2, area.left() - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, text);
  };
  leftNumber(axes.topY, axes.numbers.top);
  leftNumber(axes.zeroY, axes.numbers.zero);
  leftNumber(axes.bottomY, axes.numbers.bottom);
  painter.drawText(QRect(0, 0, axes.titleWidth, metrics.height()), Qt::AlignLeft, Q(axes.valueTitle));
  // The low and high temperatures share one line under the frame, at its left and right ends; the
  // title goes centred on the line below.
  painter.drawText(QRect(area.left(), area.bottom() + 2, area.width(), metrics.height()), Qt::AlignLeft,
                   axes.numbers.low);
  painter.drawText(QRect(area.left(), area.bottom() + 2, area.width(), metrics.height()), Qt::AlignRight,
                   axes.numbers.high);
  painter.drawText(QRect(area.left(), area.bottom() + 2 + metrics.height(), area.width(), metrics.height()),
                   Qt::AlignHCenter, Q(axes.celsiusTitle));
}

// Only a reference to `texts` is kept, so those texts must outlive the widget.
ResidualPlotWidget::ResidualPlotWidget(const FitWindowTexts& texts, char32_t decimalSeparator, QWidget* parent)
    : AxisPlotWidget(texts.plot, decimalSeparator, parent), texts_(texts) {}

// Describe sets the accessible description and also schedules the repaint for the new points.
void ResidualPlotWidget::SetPlot(const ResidualPlot& plot) {
  plot_ = plot;
  Describe(plot.description);
}

ResidualPlotWidget::AxisNumbers ResidualPlotWidget::axisNumbers() const {
  return NumbersFor(plot_.largestMillikelvin, plot_.lowCelsius, plot_.highCelsius);
}

void ResidualPlotWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const std::optional<QRect> frame = Frame(painter, !plot_.points.empty());
  if (!frame) return;
  const QRect area = *frame;
  const double lowT = plot_.lowCelsius, highT = plot_.highCelsius, largest = plot_.largestMillikelvin;
  auto x = [&](double t) { return area.left() + (t - lowT) / (highT - lowT) * area.width(); };
  // Zero maps to the frame's centre, +largest to the top and −largest to the bottom. For example,
  // with top 20 and height 142 the centre is 90, so 2.5 mK out of a largest 5 mK lands at 90 −
  // 0.5·71 = 54.5.
  auto y = [&](double mk) { return area.center().y() - mk / largest * area.height() / 2; };
  DrawAxes(painter, area,
           {axisNumbers(), static_cast<double>(area.top()), y(0), static_cast<double>(area.bottom()),
            texts_.residualAxis, area.left(), texts_.celsiusAxis});
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(palette().color(QPalette::Highlight));
  painter.setPen(Qt::NoPen);
  // Dots have a 3‑pixel radius, are filled in the Highlight colour and have no outline.
  for (const ResidualPlot::Point& p : plot_.points) painter.drawEllipse(QPointF(x(p.celsius), y(p.millikelvin)), 3, 3);
}

// services_ is declared before logic_, so it is moved in first and logic_ reads the moved copy's
// language and separator. The logic gets this view before any control exists; the body creates the
// controls.
FitDialog::FitDialog(SensorDialogServices services, std::function<void(const FittedSensor&)> useFit, QWidget* parent)
    : QDialog(parent),
      services_(std::move(services)),
      logic_(*this, services_.language, services_.decimalSeparator, std::move(useFit)) {
  const FitWindowTexts& texts = FitTextsIn(services_.language);
  setWindowTitle(Q(texts.caption));
  // Closing deletes the dialog, which clears the sensor window's QPointer to it.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QGridLayout(this);
  // The same loader serves both drops and the Open button, so both paths go through LoadFile.
  const auto load = [this](const QString& path) { LoadFile(path); };
  points = PointsField(load, this);
  layout->addWidget(LabelFor(texts.points, points, this), 0, 0, 1, 2);
  layout->addWidget(points, 1, 0, 1, 2);
  open = OpenButton(texts.open, load, this);
  fit = new QPushButton(Q(texts.fit), this);
  fit->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(open);
  buttons->addWidget(fit);
  buttons->addStretch();
  layout->addLayout(buttons, 2, 0, 1, 2);
  const std::array<std::string_view, kOwnValueCount> names{texts.r0, texts.a, texts.b, texts.c};
  for (std::size_t i = 0; i < kOwnValueCount; ++i) {
    values[i] = new QLineEdit(this);
    values[i]->setReadOnly(true);
    // With the four names, the values take grid rows 3 to 6; the table's label follows at row 7.
    layout->addWidget(LabelFor(names[i], values[i], this), 3 + static_cast<int>(i), 0);
    layout->addWidget(values[i], 3 + static_cast<int>(i), 1);
  }
  table = ResultTable(texts.table, texts.columns, this);
  layout->addWidget(new QLabel(Q(texts.table), this), 7, 0, 1, 2);
  layout->addWidget(table, 8, 0, 1, 2);
  plot = new ResidualPlotWidget(texts, services_.decimalSeparator, this);
  layout->addWidget(plot, 9, 0, 1, 2);
  use = new QPushButton(Q(texts.use), this);
  use->setAutoDefault(false);
  layout->addWidget(use, 10, 1, Qt::AlignRight);
  connect(fit, &QPushButton::clicked, this, [this] { logic_.Fit(); });
  connect(use, &QPushButton::clicked, this, [this] { logic_.Use(); });
  resize(520, 640);
}

void FitDialog::LoadFile(const QString& path) {
  // On a read failure the user has already been told, and the points stay as they were.
  if (const std::optional<QByteArray> bytes = ReadPointsFile(path, services_.NotifyUser)) logic_.LoadPoints(View(*bytes));
}

std::string FitDialog::PointsText() const { return U8(points->toPlainText()); }
void FitDialog::SetPointsText(std::string_view text) { points->setPlainText(Q(text)); }

void FitDialog::SetFittedValues(const std::array<std::string, kOwnValueCount>& texts) {
  // Index i follows the order R0, A, B, C used for the labels.
  for (std::size_t i = 0; i < kOwnValueCount; ++i) values[i]->setText(Q(texts[i]));
}

void FitDialog::SetResiduals(const std::vector<ResidualRow>& rows) {
  // Filled with its updates off, then sized once: sizing to the contents on
  // every new cell would measure the whole table again each time.
  table->setUpdatesEnabled(false);
  // setRowCount drops any rows past the new count. setItem replaces, and the table deletes, the
  // item already in a cell.
  table->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The four columns always come in this order: temperature, ohms, fitted ohms, residual in mK.
    const std::array<const std::string*, 4> cells{&rows[r].celsius, &rows[r].ohms, &rows[r].fittedOhms,
                                                  &rows[r].millikelvin};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(Q(*cells[static_cast<std::size_t>(c)]));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table->setItem(static_cast<int>(r), c, item);
    }
  }
  // Sizing happens once, after every cell is set.
  table->resizeColumnsToContents();
  table->setUpdatesEnabled(true);
}

void FitDialog::SetPlot(const ResidualPlot& residuals) { plot->SetPlot(residuals); }
void FitDialog::NotifyUser(std::string_view text) { services_.NotifyUser(text); }
void FitDialog::Close() { close(); }

DeviationPlotWidget::DeviationPlotWidget(const CheckWindowTexts& texts, char32_t decimalSeparator, QWidget* parent)
    : AxisPlotWidget(texts.plot, decimalSeparator, parent), texts_(texts) {}

// The plot is copied, then Describe sets the summary description and schedules a repaint.
void DeviationPlotWidget::SetPlot(const DeviationPlot& plot) {
  plot_ = plot;
  Describe(plot.description);
}

DeviationPlotWidget::AxisNumbers DeviationPlotWidget::axisNumbers() const {
  return NumbersFor(plot_.largestDeviation, plot_.lowCelsius, plot_.highCelsius);
}

void DeviationPlotWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const std::optional<QRect> frame = Frame(painter, !plot_.points.empty());
  if (!frame) return;
  const QRect area = *frame;
  // The largest deviation or band width stays a little inside the frame, so
  // that a point on it is seen whole and the band's lines clear the frame.
  const double lowT = plot_.lowCelsius, highT = plot_.highCelsius, reach = plot_.largestDeviation * 1.1;
  // 6 pixels keep the end points off the frame's sides. For example, lowT maps to left + 6 and
  // highT to left + width − 6.
  const double inset = 6;
  auto x = [&](double t) { return area.left() + inset + (t - lowT) / (highT - lowT) * (area.width() - 2 * inset); };
  // With reach 1.1 × largest, the largest deviation sits 1/1.1 of the half-height from the centre.
  // For example, a half-height of 71 gives about 64.5 pixels.
  auto y = [&](double dt) { return area.center().y() - dt / reach * area.height() / 2; };
  DrawAxes(painter, area,
           {axisNumbers(), y(plot_.largestDeviation), y(0), y(-plot_.largestDeviation), texts_.deviationAxis,
            width(), texts_.celsiusAxis});

  // The clip is set after the axes, so the numbers outside the frame remain drawn, while any band
  // or marker beyond the frame is cut off.
  painter.setClipRect(area);
  painter.setRenderHint(QPainter::Antialiasing);
  // The band: +(a + b|t|) above, its mirror below, each through its corners.
  if (!plot_.band.empty()) {
    QPolygonF upper, lower;
    // Each corner adds one point to both lines, and the lines run straight between corners in the
    // band's order.
    for (const DeviationPlot::BandCorner& corner : plot_.band) {
      upper << QPointF(x(corner.celsius), y(corner.halfWidth));
      lower << QPointF(x(corner.celsius), y(-corner.halfWidth));
    }
    painter.setPen(QPen(palette().color(QPalette::Text), 1.5, Qt::DashLine));
    painter.drawPolyline(upper);
    painter.drawPolyline(lower);
  }
  // Within: filled dots. Outside: hollow squares in a warning red, told apart
  // by their shape as well as their colour.
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette().color(QPalette::Highlight));
  for (const DeviationPlot::Point& p : plot_.points) {
    if (p.within) painter.drawEllipse(QPointF(x(p.celsius), y(p.deviation)), 3, 3);
  }
  // Squares are drawn in a second pass, so an outside point is never hidden under a dot.
  painter.setPen(QPen(kOutsideColour, 2));
  painter.setBrush(Qt::NoBrush);
  for (const DeviationPlot::Point& p : plot_.points) {
    // The 8×8 square is centred on the point.
    if (!p.within) painter.drawRect(QRectF(x(p.celsius) - 4, y(p.deviation) - 4, 8, 8));
  }
}

CheckDialog::CheckDialog(SensorDialogServices services, std::function<CheckSubject()> subject, QWidget* parent)
    : QDialog(parent),
      services_(std::move(services)),
      logic_(*this, services_.language, services_.decimalSeparator, std::move(subject)) {
  const CheckWindowTexts& texts = CheckTextsIn(services_.language);
  setWindowTitle(Q(texts.caption));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QGridLayout(this);
  // `row` counts grid rows as each control is placed, so inserting a control shifts every later
  // row.
  int row = 0;
  const auto load = [this](const QString& path) { LoadFile(path); };
  points = PointsField(load, this);
  layout->addWidget(LabelFor(texts.points, points, this), row++, 0, 1, 2);
  layout->addWidget(points, row++, 0, 1, 2);
  open = OpenButton(texts.open, load, this);
  layout->addWidget(open, row++, 0, 1, 2, Qt::AlignLeft);
  klass = new QComboBox(this);
  klass->setEditable(false);
  // The item index follows the order of texts.classes; ClassItem and SetClassItem pass these
  // indices.
  for (const std::string_view item : texts.classes) klass->addItem(Q(item));
  layout->addWidget(LabelFor(texts.klass, klass, this), row, 0);
  layout->addWidget(klass, row++, 1);
  wire = new QRadioButton(Q(texts.wire), this);
  film = new QRadioButton(Q(texts.film), this);
  auto* elements = new QHBoxLayout;
  elements->addWidget(wire);
  elements->addWidget(film);
  elements->addStretch();
  layout->addLayout(elements, row++, 1);
  a = new QLineEdit(this);
  layout->addWidget(LabelFor(texts.a, a, this), row, 0);
  layout->addWidget(a, row++, 1);
  b = new QLineEdit(this);
  layout->addWidget(LabelFor(texts.b, b, this), row, 0);
  layout->addWidget(b, row++, 1);
  check = new QPushButton(Q(texts.check), this);
  check->setDefault(true);
  layout->addWidget(check, row++, 0, 1, 2, Qt::AlignLeft);
  table = ResultTable(texts.table, texts.columns, this);
  layout->addWidget(new QLabel(Q(texts.table), this), row++, 0, 1, 2);
  layout->addWidget(table, row++, 0, 1, 2);
  plot = new DeviationPlotWidget(texts, services_.decimalSeparator, this);
  layout->addWidget(plot, row++, 0, 1, 2);
  // No accessible name: a label's name is its text, so a screen reader reads
  // the summary itself.
  summary = new QLabel(this);
  summary->setWordWrap(true);
  summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(summary, row++, 0, 1, 2);

  // Start runs after every control exists and before any signal is connected, so its writes
  // trigger no handlers.
  logic_.Start();

  connect(klass, &QComboBox::currentIndexChanged, this, [this] { logic_.ClassChanged(); });
  for (QRadioButton* button : {wire, film}) {
    // A switch toggles both buttons, one off and one on; the `checked` test makes it one
    // InputChanged.
    connect(button, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) logic_.InputChanged();
    });
  }
  // textEdited comes only from user edits, not from setText, so the logic's own SetText calls do
  // not loop back.
  for (QLineEdit* field : {a, b}) connect(field, &QLineEdit::textEdited, this, [this] { logic_.InputChanged(); });
  connect(points, &QPlainTextEdit::textChanged, this, [this] {
    // textChanged also fires during setPlainText, so SetPointsText raises filling_ to keep it out
    // of the logic.
    if (!filling_) logic_.InputChanged();
  });
  connect(check, &QPushButton::clicked, this, [this] { logic_.Check(); });
  resize(620, 720);
}

void CheckDialog::LoadFile(const QString& path) {
  if (const std::optional<QByteArray> bytes = ReadPointsFile(path, services_.NotifyUser)) logic_.LoadPoints(View(*bytes));
}

void CheckDialog::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) {
    // The plot gets the new separator and repaints. The logic also gets it, and the base handler
    // then runs for every event.
    const char32_t separator = SystemDecimalSeparator();
    plot->SetDecimalSeparator(separator);
    logic_.SetDecimalSeparator(separator);
  }
  QDialog::changeEvent(event);
}

QWidget* CheckDialog::Control(CheckControl control) const {
  switch (control) {
    case CheckControl::kPoints: return points;
    case CheckControl::kClass: return klass;
    case CheckControl::kA: return a;
    case CheckControl::kB: return b;
  }
  // This is reached only for a value outside the listed enumerators.
  return points;
}

std::string CheckDialog::PointsText() const { return U8(points->toPlainText()); }

void CheckDialog::SetPointsText(std::string_view text) {
  filling_ = true;
  // textChanged is emitted synchronously inside setPlainText, while filling_ is still set.
  points->setPlainText(Q(text));
  filling_ = false;
}

int CheckDialog::ClassItem() const { return klass->currentIndex(); }

void CheckDialog::SetClassItem(int item) {
  // Signals from the combo box stay blocked until the end of scope, so ClassChanged is not called
  // by the logic's own write.
  const QSignalBlocker quiet(klass);
  klass->setCurrentIndex(item);
}

bool CheckDialog::FilmChecked() const { return film->isChecked(); }

void CheckDialog::SetFilmChecked(bool filmChecked) {
  // Both buttons are blocked because checking one auto-exclusive radio button unchecks its
  // sibling, and both would emit toggled.
  const QSignalBlocker quietWire(wire);
  const QSignalBlocker quietFilm(film);
  (filmChecked ? film : wire)->setChecked(true);
}

void CheckDialog::SetElementEnabled(bool enabled) {
  wire->setEnabled(enabled);
  film->setEnabled(enabled);
}

std::string CheckDialog::Text(CheckControl control) const {
  // kB reads b; every other control, kPoints and kClass included, reads a.
  return control == CheckControl::kB ? U8(b->text()) : U8(a->text());
}

void CheckDialog::SetText(CheckControl control, std::string_view text) {
  (control == CheckControl::kB ? b : a)->setText(Q(text));
}

void CheckDialog::SetToleranceEditable(bool editable) {
  a->setReadOnly(!editable);
  b->setReadOnly(!editable);
}

void CheckDialog::SetRows(const std::vector<CheckRow>& rows) {
  // Filled with its updates off, then sized once, as the fit window's table.
  table->setUpdatesEnabled(false);
  table->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Cells are placed left to right; a row with no cells leaves its table row empty.
    for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
      auto* item = new QTableWidgetItem(Q(rows[r].cells[c]));
      // Numbers to the right, the verdict to the left.
      const bool verdict = c + 1 == rows[r].cells.size();
      item->setTextAlignment((verdict ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      // Every cell of a row outside the tolerance is coloured, not only the verdict.
      if (!rows[r].within) item->setForeground(kOutsideColour);
      table->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  table->resizeColumnsToContents();
  table->setUpdatesEnabled(true);
}

void CheckDialog::SetPlot(const DeviationPlot& deviations) { plot->SetPlot(deviations); }
void CheckDialog::SetSummary(std::string_view text) { summary->setText(Q(text)); }

void CheckDialog::Focus(CheckControl control) {
  QWidget* widget = Control(control);
  widget->setFocus(Qt::OtherFocusReason);
  // The points field and the line edits get their text selected; the combo box only gets the
  // focus.
  if (control == CheckControl::kPoints) points->selectAll();
  if (auto* field = qobject_cast<QLineEdit*>(widget)) field->selectAll();
}

void CheckDialog::NotifyUser(std::string_view text) { services_.NotifyUser(text); }

SensorDialog::SensorDialog(SensorDialogServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)), logic_(*this, services_.language, services_.decimalSeparator) {
  // Qt's source texts are English; Russian comes from Qt's own catalogue,
  // where the system has it (without it those texts stay English).
  if (services_.language == Language::kRussian &&
      qtTexts_.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qtTexts_);
  }
  const SensorWindowTexts& texts = SensorTextsIn(services_.language);
  setWindowTitle(Q(texts.caption));
  auto* layout = new QGridLayout(this);
  int row = 0;
  sensor = new QComboBox(this);
  sensor->setEditable(true);
  // Typed names are never added to the list.
  sensor->setInsertPolicy(QComboBox::NoInsert);
  // A name is taken as typed: with a completer that ignores case, the combo
  // box puts the listed "Pt100" in place of a typed "pt100" when the field
  // loses the focus or takes Enter, and converts what the converter refuses.
  sensor->completer()->setCaseSensitivity(Qt::CaseSensitive);
  layout->addWidget(LabelFor(texts.sensor, sensor, this), row, 0);
  layout->addWidget(sensor, row++, 1);
  ownValues = new QCheckBox(Q(texts.ownValues), this);
  layout->addWidget(ownValues, row++, 1);
  const std::array<std::string_view, kOwnValueCount> names{texts.r0, texts.a, texts.b, texts.c};
  for (std::size_t i = 0; i < kOwnValueCount; ++i) {
    own[i] = new QLineEdit(this);
    layout->addWidget(LabelFor(names[i], own[i], this), row, 0);
    layout->addWidget(own[i], row++, 1);
  }
  leads = new QLineEdit(this);
  layout->addWidget(LabelFor(texts.leads, leads, this), row, 0);
  layout->addWidget(leads, row++, 1);
  toTemperature = new QRadioButton(Q(texts.toTemperature), this);
  toResistance = new QRadioButton(Q(texts.toResistance), this);
  // Converting to temperature is the starting direction.
  toTemperature->setChecked(true);
  auto* directions = new QHBoxLayout;
  directions->addWidget(toTemperature);
  directions->addWidget(toResistance);
  directions->addStretch();
  layout->addLayout(directions, row++, 1);
  value = new QLineEdit(this);
  // The label is kept so SetValueLabel can rename it when the direction changes.
  valueLabel = LabelFor(texts.ohms, value, this);
  layout->addWidget(valueLabel, row, 0);
  layout->addWidget(value, row++, 1);
  result = new QLineEdit(this);
  result->setReadOnly(true);
  resultLabel = LabelFor(texts.celsius, result, this);
  layout->addWidget(resultLabel, row, 0);
  layout->addWidget(result, row++, 1);
  // No accessible name: a label's name is its text, so a screen reader reads
  // the range itself.
  range = new QLabel(this);
  range->setWordWrap(true);
  layout->addWidget(range, row++, 0, 1, 2);
  calculate = new QPushButton(Q(texts.calculate), this);
  // Calculate takes Enter; Fit and Check do not become default when they get the focus.
  calculate->setDefault(true);
  fit = new QPushButton(Q(texts.fit), this);
  fit->setAutoDefault(false);
  check = new QPushButton(Q(texts.check), this);
  check->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(calculate);
  buttons->addWidget(fit);
  buttons->addWidget(check);
  buttons->addStretch();
  layout->addLayout(buttons, row++, 0, 1, 2);

  filling_ = true;
  // Start runs before any handler below is connected.
  logic_.Start();
  filling_ = false;

  // The handler runs both on typing and on choosing an item. filling_ drops changes made while the
  // logic itself writes the sensor, including those from SetText, SetSensorList and the other
  // handlers' logic calls.
  connect(sensor, &QComboBox::currentTextChanged, this, [this] {
    if (filling_) return;
    filling_ = true;
    logic_.SensorChanged();
    filling_ = false;
  });
  connect(ownValues, &QCheckBox::clicked, this, [this] {
    filling_ = true;
    logic_.OwnValuesClicked();
    filling_ = false;
  });
  for (QLineEdit* field : own) {
    connect(field, &QLineEdit::textEdited, this, [this] {
      filling_ = true;
      logic_.OwnValueEdited();
      filling_ = false;
    });
  }
  connect(leads, &QLineEdit::textEdited, this, [this] { logic_.LeadsEdited(); });
  for (QRadioButton* button : {toTemperature, toResistance}) {
    connect(button, &QRadioButton::toggled, this, [this](bool checked) {
      // As in the check window, only the newly checked button calls DirectionChanged.
      if (checked) logic_.DirectionChanged();
    });
  }
  connect(calculate, &QPushButton::clicked, this, [this] { logic_.Calculate(); });
  connect(fit, &QPushButton::clicked, this, [this] { logic_.FitClicked(); });
  connect(check, &QPushButton::clicked, this, [this] { logic_.CheckClicked(); });
  // The value field has the focus when the window first shows.
  value->setFocus();
}

void SensorDialog::keyPressEvent(QKeyEvent* event) {
  // Only a plain Escape is swallowed; QDialog would otherwise reject, and so close, the window.
  // Escape with a modifier still reaches QDialog.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void SensorDialog::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) {
    filling_ = true;
    // filling_ keeps the logic's rewrite of fields in the new separator from calling
    // SensorChanged.
    logic_.SetDecimalSeparator(SystemDecimalSeparator());
    filling_ = false;
  }
  QDialog::changeEvent(event);
}

QLineEdit* SensorDialog::Field(SensorControl control) const {
  switch (control) {
    // An editable combo box has a line edit, and that is where its text is read and selected.
    case SensorControl::kSensor: return sensor->lineEdit();
    case SensorControl::kR0: return own[0];
    case SensorControl::kA: return own[1];
    case SensorControl::kB: return own[2];
    case SensorControl::kC: return own[3];
    case SensorControl::kLeads: return leads;
    case SensorControl::kValue: return value;
    case SensorControl::kResult: return result;
  }
  return value;
}

void SensorDialog::SetSensorList(const std::vector<std::string>& names) {
  sensor->clear();
  // Once the list is cleared, the first item added becomes current.
  for (const std::string& name : names) sensor->addItem(Q(name));
}

std::string SensorDialog::Text(SensorControl control) const { return U8(Field(control)->text()); }

void SensorDialog::SetText(SensorControl control, std::string_view text) {
  if (control == SensorControl::kSensor) {
    // Qt::MatchExactly without Qt::MatchCaseSensitive ignores case. For example, "pt100" selects
    // the listed "Pt100", and setEditText then restores "pt100".
    const int index = sensor->findText(Q(text), Qt::MatchExactly);
    if (index >= 0) sensor->setCurrentIndex(index);
    sensor->setEditText(Q(text));
    return;
  }
  Field(control)->setText(Q(text));
}

void SensorDialog::SetEditable(SensorControl control, bool editable) { Field(control)->setReadOnly(!editable); }
bool SensorDialog::OwnValuesChecked() const { return ownValues->isChecked(); }
void SensorDialog::SetOwnValuesChecked(bool checked) { ownValues->setChecked(checked); }
bool SensorDialog::ToTemperatureChecked() const { return toTemperature->isChecked(); }

void SensorDialog::SetValueLabel(std::string_view text) {
  valueLabel->setText(Q(text));
  // LabelFor set the accessible name only once, so the new label text is copied to it here.
  value->setAccessibleName(Q(text));
}

void SensorDialog::SetResultLabel(std::string_view text) {
  resultLabel->setText(Q(text));
  result->setAccessibleName(Q(text));
}

void SensorDialog::SetRangeText(std::string_view text) { range->setText(Q(text)); }

void SensorDialog::Focus(SensorControl control) {
  QLineEdit* field = Field(control);
  // The combo box keeps the focus for its own field.
  (control == SensorControl::kSensor ? static_cast<QWidget*>(sensor) : field)->setFocus(Qt::OtherFocusReason);
  field->selectAll();
}

void SensorDialog::NotifyUser(std::string_view text) { services_.NotifyUser(text); }

void SensorDialog::OpenFitWindow() {
  // A second request only raises the open window. The QPointer becomes null once a closed window
  // is deleted, so a later request builds a new one.
  if (fitDialog_ != nullptr) {
    fitDialog_->activateWindow();
    return;
  }
  // The fitted values are written with filling_ set, so they do not call SensorChanged.
  fitDialog_ = new FitDialog(services_, [this](const FittedSensor& fitted) {
    filling_ = true;
    logic_.UseFitted(fitted);
    filling_ = false;
  }, this);
  fitDialog_->show();
}

void SensorDialog::OpenCheckWindow() {
  if (checkDialog_ != nullptr) {
    checkDialog_->activateWindow();
    return;
  }
  // Asked at each Check, so the check follows the sensor and leads shown then.
  checkDialog_ = new CheckDialog(services_, [this] { return logic_.Subject(); }, this);
  checkDialog_->show();
}

}  // namespace ohmvist
