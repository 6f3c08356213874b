/*
 * Turns a drag or drop event into local paths, a key state and an accept decision, the three steps
 * that the drag handlers of the file list and the main window share.
 */
#include "ui/file_drop.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace vantrel::ui {

QStringList DroppedLocalPaths(const QDropEvent& event) {
    QStringList paths;
    const QMimeData* data = event.mimeData();
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        // A drag that mixes web links and files keeps just the files; one with links alone gives
        // an empty list, which AcceptFileDrag refuses.
        if (url.isLocalFile()) {
            paths << QDir::toNativeSeparators(url.toLocalFile());
        }
    }
    return paths;
}

DropKeys DropKeysOf(const QDropEvent& event) {
    // Modifiers outside these three are masked off first, so Ctrl+Meta still counts as CtrlAlone,
    // while Ctrl+Shift gives Other.
    const Qt::KeyboardModifiers keys = event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    return keys == Qt::ControlModifier ? DropKeys::CtrlAlone : DropKeys::Other;
}

bool AcceptFileDrag(QDropEvent& event) {
    if (DroppedLocalPaths(event).isEmpty()) {
        event.ignore();
        return false;
    }
    // A move would let the drag source delete the files it thinks we took.
    if (event.possibleActions() & Qt::CopyAction) {
        event.setDropAction(Qt::CopyAction);
    } else if (event.possibleActions() & Qt::LinkAction) {
        event.setDropAction(Qt::LinkAction);
    } else {
        event.ignore();
        return false;
    }
    event.accept();
    return true;
}

} // namespace vantrel::ui
