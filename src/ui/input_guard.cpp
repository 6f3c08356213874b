/*
 * Filters the whole application's events and drops user input meant for one window. Set installs
 * or removes the filter, and eventFilter drops an event when both its type and its receiver match.
 * Other events go on to their receivers.
 */
#include "ui/input_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace vantrel::ui {

namespace {

bool IsUserInput(const QEvent& event) {
    if (event.isInputEvent()) {
        return true;
    }
    // These types do not derive from QInputEvent, so the test above misses them.
    switch (event.type()) {
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

InputGuard::InputGuard(QWidget& window) : m_window(window) {}

InputGuard::~InputGuard() {
    Set(State::Off);
}

void InputGuard::Set(State state) {
    // An unchanged state leaves the application object untouched, so destroying a guard that is
    // off does not need one.
    if (state == m_state) {
        return;
    }
    m_state = state;
    if (state == State::On) {
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool InputGuard::IsForWindow(const QObject* receiver) const {
    if (const auto* widget = qobject_cast<const QWidget*>(receiver); widget != nullptr) {
        // window() stops at the first top-level widget: a box the window owns is a window of its
        // own and keeps its input.
        return widget->window() == &m_window;
    }
    // Native input reaches the QWindow before any widget. Until the window has a handle,
    // windowHandle() is null and no receiver matches.
    if (const auto* window = qobject_cast<const QWindow*>(receiver); window != nullptr) {
        return window == m_window.windowHandle();
    }
    return false;
}

bool InputGuard::eventFilter(QObject* watched, QEvent* event) {
    return IsUserInput(*event) && IsForWindow(watched);
}

} // namespace vantrel::ui
