#include "ui/qt/Unit1.h"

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
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "ui/form1_layout.h"

namespace ohmvist {

namespace {

namespace L = layout;

QString Utf8(const char* text) { return QString::fromUtf8(text); }
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool IsLetterKeyOf(const QKeyEvent& event, const QString& letter) {
  return event.text().compare(letter, Qt::CaseInsensitive) == 0;
}

}  // namespace

// The radio buttons' indicator and label spacing, scaled with the layout like
// every other size, so that "T", "R" and "E" stay readable in their 33-unit width.
class RadioMetricsStyle : public QProxyStyle {
 public:
  int indicator = L::kRadioIndicator;
  int spacing = L::kRadioSpacing;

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
  for (const char* wanted : {L::kFontFace, "Liberation Sans"}) {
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

  radioStyle_ = new RadioMetricsStyle;
  radioStyle_->setParent(this);
  const QColor navy(L::kNavy.red, L::kNavy.green, L::kNavy.blue);
  for (int i = 0; i < L::kControlCount; ++i) {
    const L::ControlSpec& spec = L::kControls[i];
    const QString text = Utf8(spec.text);
    QWidget* w = nullptr;
    switch (spec.kind) {
      case L::Kind::kLabel: {
        auto* label = new QLabel(text, this);
        if (spec.navy) {
          QPalette palette = label->palette();
          palette.setColor(QPalette::WindowText, navy);
          label->setPalette(palette);
        }
        w = label;
        break;
      }
      case L::Kind::kEdit: {
        auto* edit = new QLineEdit(text, this);
        edit->setReadOnly(spec.readOnly);
        w = edit;
        break;
      }
      case L::Kind::kComboBox: {
        auto* combo = new QComboBox(this);
        combo->setEditable(true);
        for (const char* item : L::kCalibrationItems) combo->addItem(Utf8(item));
        combo->setCurrentIndex(L::kComboBoxInitialItem);
        combo->setMaxVisibleItems(L::kComboBoxVisibleRows);
        // The text is what the user typed or picked: no inline completion, and
        // Enter neither adds the text to the list nor is swallowed by a completer.
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setMaxLength(L::kComboBoxMaxLength);
        w = combo;
        break;
      }
      case L::Kind::kRadioButton: {
        auto* radio = new QRadioButton(text, this);
        radio->setStyle(radioStyle_);
        radio->setChecked(spec.checked);
        w = radio;
        break;
      }
      case L::Kind::kPushButton: {
        auto* button = new QPushButton(text, this);
        button->setDefault(spec.isDefault);
        w = button;
        break;
      }
    }
    w->setObjectName(QString::fromLatin1(spec.name));
    w->setEnabled(spec.enabled);
    controls_[static_cast<std::size_t>(i)] = w;
  }
  auto control = [this](L::Control c) { return controls_[static_cast<std::size_t>(c)]; };
  Label1 = static_cast<QLabel*>(control(L::kLabel1));
  Label2 = static_cast<QLabel*>(control(L::kLabel2));
  Label3 = static_cast<QLabel*>(control(L::kLabel3));
  Edit1 = static_cast<QLineEdit*>(control(L::kEdit1));
  Edit2 = static_cast<QLineEdit*>(control(L::kEdit2));
  ComboBox1 = static_cast<QComboBox*>(control(L::kComboBox1));
  RadioButton1 = static_cast<QRadioButton*>(control(L::kRadioButton1));
  RadioButton2 = static_cast<QRadioButton*>(control(L::kRadioButton2));
  RadioButton3 = static_cast<QRadioButton*>(control(L::kRadioButton3));
  Button1 = static_cast<QPushButton*>(control(L::kButton1));
  Button1->installEventFilter(this);

  // Screen readers name each field after the label beside it.
  for (const auto& [label, field] : L::kLabelledBy) {
    static_cast<QLabel*>(control(label))->setBuddy(control(field));
  }

  // The tab order follows the creation order of the controls that take the
  // focus; make it explicit all the same.
  QWidget* previous = nullptr;
  for (QWidget* w : controls_) {
    if (w->focusPolicy() == Qt::NoFocus) continue;
    if (previous != nullptr) setTabOrder(previous, w);
    previous = w;
  }
  UpdateRadioTabStops();

  ApplyLayout(screen() != nullptr ? screen()->logicalDotsPerInchY() : 96.0);
  move(L::kLeft, L::kTop);

  // Handlers are connected after the initial state is set, so setting
  // RadioButton1 checked above runs none of them.
  connect(RadioButton1, &QRadioButton::toggled, this, [this](bool checked) {
    UpdateRadioTabStops();
    if (checked) {
      logic_.RadioButton1Click();
      ModeSwitched();
    }
  });
  connect(RadioButton2, &QRadioButton::toggled, this, [this](bool checked) {
    UpdateRadioTabStops();
    if (checked) {
      logic_.RadioButton2Click();
      ModeSwitched();
    }
  });
  connect(ComboBox1, &QComboBox::activated, this, [this](int) { logic_.ComboBox1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] {
    logic_.Button1Click();
    TakeBackActivation();
  });

  logic_.FormCreate();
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
  QFont windowFont = AtPixels(QFont(WindowFontFamily()), L::WindowFontPixels(dotsPerInch));
  windowFont.setWeight(QFont::Normal);

  // The layout was drawn with a font whose text height is 16 px at 13 px
  // (MS Sans Serif). The same rule with another family measures against that
  // family's own height at 13 px, so the window keeps its drawn size at the
  // design density and scales with the text on every other one.
  const QFont designFont = AtPixels(windowFont, L::kDesignFontPixels);
  const double factor = L::Factor(QFontMetricsF(windowFont).height(), QFontMetricsF(designFont).height());

  QFont controlFont = AtPixels(windowFont, L::ControlFontPixels(factor));
  controlFont.setBold(true);

  radioStyle_->indicator = L::Scaled(L::kRadioIndicator, factor);
  radioStyle_->spacing = L::Scaled(L::kRadioSpacing, factor);

  // Every control shows the same bold font. The window itself draws no text,
  // so it carries that font and the controls inherit it: one font change
  // instead of one per control, which is a good part of the start-up time.
  setFont(controlFont);
  for (int i = 0; i < L::kControlCount; ++i) {
    const L::Place p = L::Scaled(L::kControls[i].place, factor);
    controls_[static_cast<std::size_t>(i)]->setGeometry(p.left, p.top, p.width, p.height);
  }
  // Labels fit their caption and keep their left edge.
  for (QLabel* label : {Label1, Label2, Label3}) {
    label->adjustSize();
  }
  setFixedSize(L::Scaled(L::kClientWidth, factor), L::Scaled(L::kClientHeight, factor));
}

void TForm1::TakeBackActivation() {
  // When a message box closes, a window manager gives the keyboard back to the
  // window; without one nobody does and every later key is lost. The window
  // keeps its focused control, so typing goes on where it was.
  if (isVisible() && !isActiveWindow()) activateWindow();
}

void TForm1::ModeSwitched() {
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

void TForm1::SetFormCaption(std::string_view text) { setWindowTitle(Utf8(text)); }

void TForm1::SetLabel2Caption(std::string_view text) {
  Label2->setText(Utf8(text));
  Label2->adjustSize();
}

void TForm1::SetLabel3Caption(std::string_view text) {
  Label3->setText(Utf8(text));
  Label3->adjustSize();
}

std::string TForm1::Edit1Text() const { return Edit1->text().toStdString(); }

std::string TForm1::ComboBox1Text() const { return ComboBox1->currentText().toStdString(); }

void TForm1::SetEdit2Text(std::string_view text) { Edit2->setText(Utf8(text)); }

bool TForm1::RadioButton1Checked() const { return RadioButton1->isChecked(); }

void TForm1::FocusEdit1() {
  Edit1->setFocus(Qt::OtherFocusReason);
  Edit1->selectAll();
}

void TForm1::NotifyUser(std::string_view text) { services_.NotifyUser(text); }

void TForm1::ShowAbout(std::string_view text) { services_.ShowAbout(text); }

char32_t TForm1::ReadDecimalSeparator() { return services_.DecimalSeparator(); }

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
    logic_.FormDblClick();
    TakeBackActivation();
    return;
  }
  QDialog::mouseDoubleClickEvent(event);
}

void TForm1::changeEvent(QEvent* event) {
  // QApplication turns a LocaleChange sent to the application into one for
  // each top-level window.
  if (event->type() == QEvent::LocaleChange) {
    logic_.ReadDecimalSeparator();
  }
  QDialog::changeEvent(event);
}

}  // namespace ohmvist
