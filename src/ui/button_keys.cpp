/*
 * Gives push buttons a click on Return or keypad Enter through an event filter. One filter object,
 * owned by the window, serves all the buttons found in it at the time of the call.
 */
#include "ui/button_keys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace vantrel::ui {

namespace {

class EnterPressesButton final : public QObject {
public:
    explicit EnterPressesButton(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Keypad Enter carries KeypadModifier, so that bit is masked out first; Ctrl+Enter or
        // Shift+Enter goes on to the button unfiltered.
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        auto* button = static_cast<QPushButton*>(watched);
        if (!button->isEnabled() || !button->isVisible()) {
            return false;
        }
        button->click();
        return true;
    }
};

} // namespace

void LetEnterPressFocusedButtons(QWidget& window) {
    auto* filter = new EnterPressesButton(&window);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        button->installEventFilter(filter);
    }
}

} // namespace vantrel::ui
