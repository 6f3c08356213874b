#pragma once

#include "ui/file_drop.h"

#include <QListWidget>

namespace vantrel::ui {

// The main window's file list: multi-selection, and a drop target for files from outside.
class FileListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit FileListWidget(QWidget* parent = nullptr);

    // Switches accepting dropped files on or off; while off, drops are refused.
    void SetDropsEnabled(bool enabled);

signals:
    // Files were dropped on the list: their local paths in drop order.
    void FilesDropped(const QStringList& paths, DropKeys keys);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool m_dropsEnabled = true;
};

} // namespace vantrel::ui
