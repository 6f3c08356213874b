#include "ui/screen_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vantrel::ui {

QRect AvailableScreenArea(const QWidget& widget) {
    // A dialog is placed on its owner's screen, which it may not have been moved to yet.
    const QScreen* screen = widget.parentWidget() != nullptr ? widget.parentWidget()->screen() : widget.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace vantrel::ui
