#pragma once

#include <QRect>

class QWidget;

namespace vantrel::ui {

// The available area (the screen less task bars and docks) of the screen widget shows on: its
// parent's screen when it has a parent, the primary screen when neither is known, and 1024 x 768
// when the system reports no screen at all (a headless session).
QRect AvailableScreenArea(const QWidget& widget);

} // namespace vantrel::ui
