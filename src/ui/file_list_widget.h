#pragma once

#include "ui/file_drop.h"

#include <QListWidget>

namespace vantrel::ui {

// Whether the file list takes dropped files.
enum class FileDrops { Accepted, Refused };

// The main window's file list: multi-selection, and a drop target for files from outside. A drag
// is taken only when it carries something the list takes (CarriesSourceFiles); while such a drag
// is over the list, or over the window around it, the list is drawn highlighted.
class FileListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit FileListWidget(QWidget* parent = nullptr);

    void SetDrops(FileDrops drops);
    // Whether the list shows that a drag over it, or over its window, would add files.
    void SetDropHighlight(bool shown);
    bool DropHighlighted() const { return m_highlighted; }

signals:
    // Files were dropped on the list: their local paths in drop order. The drop counts as taken
    // when the list has more lines afterwards, and as refused otherwise.
    void FilesDropped(const QStringList& paths, DropKeys keys);
    // Delete was pressed on the list (also Backspace on macOS, whose keyboards name it so).
    void RemoveKeyPressed();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FileDrops m_drops = FileDrops::Accepted;
    FileDrag m_drag;
    bool m_highlighted = false;
};

} // namespace vantrel::ui
