#pragma once

#include "ui/file_drop.h"

#include <QListWidget>

namespace vantrel::ui {

// Whether the file list takes dropped files.
enum class FileDrops { Accepted, Refused };

// The main window's file list: multi-selection, and a drop target for files from outside.
class FileListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit FileListWidget(QWidget* parent = nullptr);

    void SetDrops(FileDrops drops);

signals:
    // Files were dropped on the list: their local paths in drop order.
    void FilesDropped(const QStringList& paths, DropKeys keys);
    // Delete was pressed on the list (also Backspace on macOS, whose keyboards name it so).
    void RemoveKeyPressed();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FileDrops m_drops = FileDrops::Accepted;
};

} // namespace vantrel::ui
