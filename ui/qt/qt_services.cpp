#include "ui/qt/qt_services.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

namespace ohmvist {
namespace {

// A message box centred on the screen. Qt's own placement allows for a window
// frame, which it can only guess (10 px across, 40 down) where no window
// manager reports one. The box takes its final size in QMessageBox's own show
// handling, before it reaches the screen, so it is centred right after.
class CentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
  }
};

}  // namespace

char32_t FirstCharacter(const QString& decimalPoint) {
  return FirstCharacter(std::u16string_view(reinterpret_cast<const char16_t*>(decimalPoint.utf16()),
                                            static_cast<std::size_t>(decimalPoint.size())));
}

char32_t SystemDecimalSeparator() { return FirstCharacter(QLocale::system().decimalPoint()); }

void ShowMessageBox(const QString& caption, const QString& text, QMessageBox::Icon icon) {
  // No parent: the box is centred on the screen rather than on the window,
  // and exec() makes it application-modal.
  CentredMessageBox box(icon, caption, text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  QAbstractButton* ok = box.button(QMessageBox::Ok);
  ok->setText(QStringLiteral("OK"));
  ok->setIcon(QIcon());  // a plain text button, whatever the style would add
  box.exec();
}

FormServices QtFormServices() {
  FormServices services;
  services.NotifyUser = [](std::string_view text) {
    ShowMessageBox(QString::fromLatin1(kApplicationTitle),
                   QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::NoIcon);
  };
  services.ShowAbout = [](std::string_view text) {
    ShowMessageBox(QString::fromLatin1(kAboutCaption),
                   QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Information);
  };
  services.DecimalSeparator = SystemDecimalSeparator;
  return services;
}

SensorDialogServices QtSensorServices(Language language) {
  SensorDialogServices services;
  services.NotifyUser = [](std::string_view text) {
    ShowMessageBox(QString::fromLatin1(kApplicationTitle),
                   QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::NoIcon);
  };
  services.language = language;
  services.decimalSeparator = SystemDecimalSeparator();
  return services;
}

}  // namespace ohmvist
