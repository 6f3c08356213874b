/*
 * Reports dropped files and the removal key as signals and leaves its own lines unchanged, so the
 * receiver decides what is listed.
 */
#include "ui/file_list_widget.h"

#include <QDropEvent>
#include <QKeyEvent>

namespace vantrel::ui {

FileListWidget::FileListWidget(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list takes outside files only; its own lines are not dragged around.
    setDragDropMode(QAbstractItemView::DropOnly);
    SetDrops(FileDrops::Accepted);
}

void FileListWidget::SetDrops(FileDrops drops) {
    m_drops = drops;
    const bool accepted = drops == FileDrops::Accepted;
    setAcceptDrops(accepted);
    // Drags over an item view land on its viewport, so the viewport carries the same flag as the
    // list.
    viewport()->setAcceptDrops(accepted);
}

void FileListWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (m_drops == FileDrops::Refused || !AcceptFileDrag(*event)) {
        event->ignore();
    }
}

// The base handler is not called, because it judges a drag by the item formats of the list's model
// and would turn files away.
void FileListWidget::dragMoveEvent(QDragMoveEvent* event) {
    if (m_drops == FileDrops::Refused || !AcceptFileDrag(*event)) {
        event->ignore();
    }
}

void FileListWidget::dropEvent(QDropEvent* event) {
    if (m_drops == FileDrops::Refused || !AcceptFileDrag(*event)) {
        event->ignore();
        return;
    }
    emit FilesDropped(DroppedLocalPaths(*event), DropKeysOf(*event));
}

void FileListWidget::keyPressEvent(QKeyEvent* event) {
#ifdef Q_OS_MACOS
    const bool removes = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
#else
    const bool removes = event->key() == Qt::Key_Delete;
#endif
    // The keypad's Del key carries KeypadModifier and must still count as a plain Delete;
    // Shift+Delete and other combinations go to the base class.
    if (removes && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        emit RemoveKeyPressed();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace vantrel::ui
