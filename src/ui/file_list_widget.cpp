/*
 * Shows the list of files and turns drops and the delete key into signals; nothing here adds or
 * removes a line. One FileDrag answers a drag from entering to the drop, and each stage passes it
 * the current m_drops. The highlight follows the answer given on entering and goes on leaving, on
 * the drop and when drops are refused.
 */
#include "ui/file_list_widget.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QPainter>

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
    // In a scroll area the viewport is what lies under the pointer, so its flag has to change
    // together with the list's own.
    viewport()->setAcceptDrops(accepted);
    if (!accepted) {
        SetDropHighlight(false);
    }
}

void FileListWidget::SetDropHighlight(bool shown) {
    if (m_highlighted != shown) {
        m_highlighted = shown;
        viewport()->update();
    }
}

void FileListWidget::dragEnterEvent(QDragEnterEvent* event) {
    SetDropHighlight(m_drag.Enter(*event, m_drops == FileDrops::Accepted));
}

void FileListWidget::dragMoveEvent(QDragMoveEvent* event) {
    m_drag.Move(*event, m_drops == FileDrops::Accepted);
}

void FileListWidget::dragLeaveEvent(QDragLeaveEvent* event) {
    SetDropHighlight(false);
    event->accept();
}

void FileListWidget::dropEvent(QDropEvent* event) {
    // Cleared first, so the tint is gone while the receivers of FilesDropped run.
    SetDropHighlight(false);
    m_drag.Drop(*event, m_drops == FileDrops::Accepted, *this,
                [this](const QStringList& paths, DropKeys keys) { emit FilesDropped(paths, keys); });
}

void FileListWidget::keyPressEvent(QKeyEvent* event) {
#ifdef Q_OS_MACOS
    const bool removes = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
#else
    const bool removes = event->key() == Qt::Key_Delete;
#endif
    // Delete on the keypad carries KeypadModifier, hence the mask; Shift+Delete and Ctrl+Delete go
    // on to the base class.
    if (removes && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        emit RemoveKeyPressed();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FileListWidget::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (!m_highlighted) {
        return;
    }
    // A tint and a frame in the selection colour: the place where the files will appear.
    QPainter painter(viewport());
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlpha(40);
    const QRect area = viewport()->rect();
    painter.fillRect(area, tint);
    QPen frame(palette().color(QPalette::Highlight));
    frame.setWidth(2);
    painter.setPen(frame);
    // A pen two pixels wide straddles its line; without the inset its outer half would be clipped.
    painter.drawRect(area.adjusted(1, 1, -1, -1));
}

} // namespace vantrel::ui
