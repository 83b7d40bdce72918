// The floor for start-up measurements: a bare Qt window with the calculator's
// controls and texts, laid out the same way, and no logic behind them.
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Расчёт температуры"));
  window.setFixedSize(306, 96);
  QFont bold = window.font();
  bold.setBold(true);

  // Each control gets the window as parent, which then deletes it, plus absolute geometry and the
  // bold font; no layout is used.
  auto place = [&](QWidget* w, int x, int y, int width, int height) {
    w->setParent(&window);
    w->setGeometry(x, y, width, height);
    w->setFont(bold);
  };
  place(new QLabel(QStringLiteral("Выбор градуировки:")), 8, 8, 157, 16);
  place(new QLabel(QStringLiteral("R, Ом")), 8, 36, 43, 16);
  place(new QLabel(QStringLiteral("T, °C")), 8, 68, 34, 16);
  // The value field starts with a decimal comma.
  place(new QLineEdit(QStringLiteral("50,0")), 64, 32, 97, 24);
  auto* result = new QLineEdit;
  result->setReadOnly(true);
  place(result, 64, 64, 97, 24);
  auto* combo = new QComboBox;
  combo->setEditable(true);
  combo->addItems({QStringLiteral("100M"), QStringLiteral("100П"), QStringLiteral("50M"),
                   QStringLiteral("50П"), QStringLiteral("53M"), QStringLiteral("Pt100")});
  // Six items, with Pt100 shown at start.
  combo->setCurrentText(QStringLiteral("Pt100"));
  place(combo, 184, 8, 113, 24);
  auto* t = new QRadioButton(QStringLiteral("T"));
  t->setChecked(true);
  place(t, 184, 40, 33, 17);
  place(new QRadioButton(QStringLiteral("R")), 224, 40, 33, 17);
  auto* e = new QRadioButton(QStringLiteral("E"));
  // The E button is shown but cannot be picked.
  e->setEnabled(false);
  place(e, 264, 40, 33, 17);
  auto* button = new QPushButton(QStringLiteral("&Вычислить"));
  // Being the default button, it is pressed by Enter.
  button->setDefault(true);
  place(button, 184, 64, 113, 25);

  window.move(235, 111);
  window.show();
  // Runs until the window is closed; the start-up time is measured from outside this program.
  return QApplication::exec();
}
