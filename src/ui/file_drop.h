#pragma once

#include <QStringList>

class QDropEvent;

namespace vantrel::ui {

// Which keys were held during a drop, as far as the file list cares.
enum class DropKeys { Other, CtrlAlone };

// The local paths a drag carries (text/uri-list), in the order the drag delivers them, with
// native separators; empty when it carries none.
QStringList DroppedLocalPaths(const QDropEvent& event);

// Ctrl held without Shift and without Alt.
DropKeys DropKeysOf(const QDropEvent& event);

// Accepts a drag enter, move or drop that carries local files, as a copy: the source files are
// only listed, never moved. Returns false (the event ignored) for any other drag.
bool AcceptFileDrag(QDropEvent& event);

} // namespace vantrel::ui
