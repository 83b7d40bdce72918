// The window's services bound to Qt: modal message boxes and the system
// locale's decimal separator.
#pragma once

#include <QMessageBox>
#include <QString>

#include "ui/qt/Unit1.h"
#include "ui/qt/sensor_dialogs.h"

namespace ohmvist {

// The first character (code point) of `decimalPoint`, or a full stop when it
// is empty or does not start with a valid character.
char32_t FirstCharacter(const QString& decimalPoint);

// The decimal separator of QLocale::system(), read anew on every call.
char32_t SystemDecimalSeparator();

// Shows a modal box with `caption`, `icon`, `text` (plain text) and one "OK"
// button that Enter, Escape and the close box all press; the box is centred on
// the screen. Returns once the box is closed.
void ShowMessageBox(const QString& caption, const QString& text, QMessageBox::Icon icon);

// NotifyUser and ShowAbout as modal boxes, the separator from the system locale.
FormServices QtFormServices();

// The same for the sensor and fit windows, in `language`.
SensorDialogServices QtSensorServices(Language language);

}  // namespace ohmvist
