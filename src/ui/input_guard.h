#pragma once

#include <QObject>

class QWidget;

namespace vantrel::ui {

// While it is installed, no user input reaches a window's own widgets: key, mouse, wheel, touch,
// tablet, context-menu, shortcut and drag-and-drop events addressed to the window or to a widget
// inside it are dropped. Everything else passes: painting, resizing, moving and exposing the
// window, its close request, timers, and all input for other windows, such as a message box or a
// file dialog that the window owns. A conversion running on the window's thread can thus let the
// event loop run at each of its steps without the user acting on the window meanwhile.
class InputGuard final : public QObject {
public:
    explicit InputGuard(QWidget& window);
    InputGuard(const InputGuard&) = delete;
    InputGuard& operator=(const InputGuard&) = delete;
    ~InputGuard() override;

    // Filters the application's events, or stops.
    enum class State { Off, On };
    void Set(State state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsForWindow(const QObject* receiver) const;

    QWidget& m_window;
    State m_state = State::Off;
};

} // namespace vantrel::ui
