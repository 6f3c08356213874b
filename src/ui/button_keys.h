#pragma once

class QWidget;

namespace vantrel::ui {

// Return and keypad Enter press the push button that has the focus, as Space does, in every push
// button window holds now. Qt's buttons answer Enter only as a dialog's default button, and the
// program's windows have none, so that Enter in a box or a list never presses a button of its own
// accord.
void LetEnterPressFocusedButtons(QWidget& window);

} // namespace vantrel::ui
