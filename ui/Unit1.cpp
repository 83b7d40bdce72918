#include "ui/Unit1.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "core/calibration_tables.h"
#include "ui/calculate.h"

namespace ohmvist {

const char* const kAboutText =
    "Ohmvist 32-bit for Win95/98/NT\n"
    "               Beta version 1.00\n"
    "Copyright (C) 2026 the Ohmvist developers. All rights reserved.";

namespace {

constexpr double kDesignDpi = 120.0;
constexpr int kDesignFontPixels = 13;
const QColor kNavy(0, 0, 128);

// Where each control stands at the design density: left, top, width, height.
struct Place {
  int left, top, width, height;
};
constexpr Place kLabel1{8, 8, 157, 16};
constexpr Place kLabel2{8, 36, 43, 16};
constexpr Place kLabel3{8, 68, 34, 16};
constexpr Place kEdit1{64, 32, 97, 24};
constexpr Place kEdit2{64, 64, 97, 24};
constexpr Place kComboBox1{184, 8, 113, 24};
constexpr Place kRadioButton1{184, 40, 33, 17};
constexpr Place kRadioButton2{224, 40, 33, 17};
constexpr Place kRadioButton3{264, 40, 33, 17};
constexpr Place kButton1{184, 64, 113, 25};
constexpr int kClientWidth = 306;
constexpr int kClientHeight = 96;
constexpr int kLeft = 235;
constexpr int kTop = 111;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

bool IsLetterKeyOf(const QKeyEvent& event, const QString& letter) {
  return event.text().compare(letter, Qt::CaseInsensitive) == 0;
}

}  // namespace

// The radio buttons' indicator and label spacing, scaled with the layout like
// every other size, so that "T", "R" and "E" stay readable in their 33-unit width.
class RadioMetricsStyle : public QProxyStyle {
 public:
  int indicator = 13;
  int spacing = 4;

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return indicator;
      case PM_RadioButtonLabelSpacing:
        return spacing;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }
};

QString WindowFontFamily() {
  const QStringList families = QFontDatabase::families();
  for (const char* wanted : {"MS Sans Serif", "Liberation Sans"}) {
    if (families.contains(QString::fromLatin1(wanted))) {
      return QString::fromLatin1(wanted);
    }
  }
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

TForm1::TForm1(FormServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("Form1"));
  // Fixed dialog frame: title, system menu, close box and "?" only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
  setWindowTitle(Utf8(kTemperatureCaption));
  decimalSeparator_ = services_.DecimalSeparator();

  auto makeLabel = [this](const char* name, const char* text) {
    auto* label = new QLabel(Utf8(text), this);
    label->setObjectName(QString::fromLatin1(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kNavy);
    label->setPalette(palette);
    return label;
  };
  Label1 = makeLabel("Label1", "Выбор градуировки:");
  Label2 = makeLabel("Label2", kOhmsLabel);
  Label3 = makeLabel("Label3", kInitialCelsiusLabel);

  Edit1 = new QLineEdit(QStringLiteral("50,0"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setReadOnly(true);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(true);
  ComboBox1->addItems({Utf8("100M"), Utf8("100П"), Utf8("50M"), Utf8("50П"), Utf8("53M"), Utf8("Pt100")});
  ComboBox1->setCurrentIndex(5);
  ComboBox1->setMaxVisibleItems(8);
  // The text is what the user typed or picked: no inline completion, and Enter
  // neither adds the text to the list nor is swallowed by a completer.
  ComboBox1->setCompleter(nullptr);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->lineEdit()->setMaxLength(255);

  radioStyle_ = new RadioMetricsStyle;
  radioStyle_->setParent(this);
  auto makeRadio = [this](const char* name, const char* text) {
    auto* radio = new QRadioButton(Utf8(text), this);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setStyle(radioStyle_);
    return radio;
  };
  RadioButton1 = makeRadio("RadioButton1", "T");
  RadioButton2 = makeRadio("RadioButton2", "R");
  RadioButton3 = makeRadio("RadioButton3", "E");
  RadioButton1->setChecked(true);
  RadioButton3->setEnabled(false);

  Button1 = new QPushButton(Utf8("&Вычислить"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button1->installEventFilter(this);

  // Screen readers name each field after the label beside it.
  Label1->setBuddy(ComboBox1);
  Label2->setBuddy(Edit1);
  Label3->setBuddy(Edit2);

  // Children were created in tab order; make it explicit all the same.
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, ComboBox1);
  setTabOrder(ComboBox1, RadioButton1);
  setTabOrder(RadioButton1, RadioButton2);
  setTabOrder(RadioButton2, RadioButton3);
  setTabOrder(RadioButton3, Button1);
  UpdateRadioTabStops();

  ApplyLayout(screen() != nullptr ? screen()->logicalDotsPerInchY() : 96.0);
  move(kLeft, kTop);

  // Handlers are connected after the initial state is set, so setting
  // RadioButton1 checked above runs none of them.
  connect(RadioButton1, &QRadioButton::toggled, this, [this](bool checked) {
    UpdateRadioTabStops();
    if (checked) RadioButton1Click();
  });
  connect(RadioButton2, &QRadioButton::toggled, this, [this](bool checked) {
    UpdateRadioTabStops();
    if (checked) RadioButton2Click();
  });
  connect(ComboBox1, &QComboBox::activated, this, [this](int) { ComboBox1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  FormCreate();
  FocusEdit1();
}

namespace {

// `font` at a height of `pixels`, which need not be whole: Qt sizes fonts in
// fractions of a pixel only through point sizes, taken at the logical density
// its font metrics use.
QFont AtPixels(QFont font, double pixels) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double fontDpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
  font.setPointSizeF(std::max(1.0, pixels) * 72.0 / fontDpi);
  return font;
}

}  // namespace

void TForm1::ApplyLayout(double dotsPerInch) {
  QFont windowFont = AtPixels(QFont(WindowFontFamily()), kDesignFontPixels * dotsPerInch / kDesignDpi);
  windowFont.setWeight(QFont::Normal);

  // The layout was drawn with a font whose text height is 16 px at 13 px
  // (MS Sans Serif). The same rule with another family measures against that
  // family's own height at 13 px, so the window keeps its drawn size at the
  // design density and scales with the text on every other one.
  const QFont designFont = AtPixels(windowFont, kDesignFontPixels);
  const double designHeight = QFontMetricsF(designFont).height();
  const double textHeight = QFontMetricsF(windowFont).height();
  const double factor = designHeight > 0 ? textHeight / designHeight : 1.0;
  auto scaled = [factor](int v) { return factor == 1.0 ? v : static_cast<int>(std::lround(v * factor)); };

  QFont controlFont = AtPixels(windowFont, kDesignFontPixels * factor);
  controlFont.setBold(true);

  radioStyle_->indicator = scaled(13);
  radioStyle_->spacing = scaled(4);

  // Every control shows the same bold font. The window itself draws no text,
  // so it carries that font and the controls inherit it: one font change
  // instead of one per control, which is a good part of the start-up time.
  setFont(controlFont);
  auto place = [&](QWidget* w, const Place& p) {
    w->setGeometry(scaled(p.left), scaled(p.top), scaled(p.width), scaled(p.height));
  };
  place(Label1, kLabel1);
  place(Label2, kLabel2);
  place(Label3, kLabel3);
  place(Edit1, kEdit1);
  place(Edit2, kEdit2);
  place(ComboBox1, kComboBox1);
  place(RadioButton1, kRadioButton1);
  place(RadioButton2, kRadioButton2);
  place(RadioButton3, kRadioButton3);
  place(Button1, kButton1);
  // Labels fit their caption and keep their left edge.
  for (QLabel* label : {Label1, Label2, Label3}) {
    label->adjustSize();
  }
  setFixedSize(scaled(kClientWidth), scaled(kClientHeight));
}

void TForm1::FormCreate() { BuildTemperatureGrids(); }

void TForm1::RadioButton1Click() { SwitchMode(kTemperatureCaption, kOhmsLabel, kCelsiusLabel); }

void TForm1::RadioButton2Click() { SwitchMode(kResistanceCaption, kCelsiusLabel, kOhmsLabel); }

void TForm1::ComboBox1Click() { FocusEdit1(); }

void TForm1::Button1Click() {
  const Direction direction = RadioButton1->isChecked() ? Direction::kToTemperature : Direction::kToResistance;
  const std::optional<std::string> result =
      Calculate(Edit1->text().toStdString(), ComboBox1->currentText().toStdString(), direction, decimalSeparator_,
                services_.NotifyUser);
  if (result) {
    Edit2->setText(QString::fromStdString(*result));
  }
  TakeBackActivation();
}

void TForm1::FormDblClick() {
  services_.ShowAbout(kAboutText);
  TakeBackActivation();
}

void TForm1::TakeBackActivation() {
  // When a message box closes, a window manager gives the keyboard back to the
  // window; without one nobody does and every later key is lost. The window
  // keeps its focused control, so typing goes on where it was.
  if (isVisible() && !isActiveWindow()) activateWindow();
}

void TForm1::SwitchMode(const char* caption, const char* inputLabel, const char* outputLabel) {
  setWindowTitle(Utf8(caption));
  Label2->setText(Utf8(inputLabel));
  Label2->adjustSize();
  Label3->setText(Utf8(outputLabel));
  Label3->adjustSize();
  FocusEdit1();
  Edit2->clear();
  // An arrow key checks the next radio button and then gives it the focus;
  // the focus still ends in Edit1 once that key has been handled.
  QMetaObject::invokeMethod(
      this,
      [this] {
        QWidget* focused = focusWidget();
        if (focused == RadioButton1 || focused == RadioButton2) FocusEdit1();
      },
      Qt::QueuedConnection);
}

void TForm1::FocusEdit1() {
  Edit1->setFocus(Qt::OtherFocusReason);
  Edit1->selectAll();
}

void TForm1::UpdateRadioTabStops() {
  // Only the checked radio button is a tab stop; the others are still
  // reached by a click or the arrow keys.
  for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3}) {
    radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();  // Escape does nothing; the close box goes through reject()
    return;
  }
  // The accelerator letter alone presses Button1 where the focused control has
  // no use for letters.
  if ((event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier && IsLetterKeyOf(*event, Utf8("в"))) {
    QWidget* focused = focusWidget();
    if (focused == Button1 || focused == RadioButton1 || focused == RadioButton2) {
      Button1->click();
      event->accept();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // A focused QPushButton clicks on Enter whatever modifiers are held; the
  // window calculates on Enter only without Shift, Ctrl or Alt.
  if (watched == Button1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
  // Double-clicks on labels and disabled controls travel up to the window;
  // only one on the bare surface shows the about box.
  if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
    event->accept();
    FormDblClick();
    return;
  }
  QDialog::mouseDoubleClickEvent(event);
}

void TForm1::changeEvent(QEvent* event) {
  // QApplication turns a LocaleChange sent to the application into one for
  // each top-level window.
  if (event->type() == QEvent::LocaleChange) {
    decimalSeparator_ = services_.DecimalSeparator();
  }
  QDialog::changeEvent(event);
}

}  // namespace ohmvist
