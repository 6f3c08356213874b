#include "ui/file_list_widget.h"

#include <QDropEvent>

namespace vantrel::ui {

FileListWidget::FileListWidget(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list takes outside files only; its own lines are not dragged around.
    setDragDropMode(QAbstractItemView::DropOnly);
    SetDropsEnabled(true);
}

void FileListWidget::SetDropsEnabled(bool enabled) {
    m_dropsEnabled = enabled;
    setAcceptDrops(enabled);
    viewport()->setAcceptDrops(enabled);
}

void FileListWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_dropsEnabled || !AcceptFileDrag(*event)) {
        event->ignore();
    }
}

void FileListWidget::dragMoveEvent(QDragMoveEvent* event) {
    if (!m_dropsEnabled || !AcceptFileDrag(*event)) {
        event->ignore();
    }
}

void FileListWidget::dropEvent(QDropEvent* event) {
    if (!m_dropsEnabled || !AcceptFileDrag(*event)) {
        event->ignore();
        return;
    }
    emit FilesDropped(DroppedLocalPaths(*event), DropKeysOf(*event));
}

} // namespace vantrel::ui
