#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <memory>

namespace vantrel::ui::test {

// Delivers a whole drag of urls (enter, move, drop) to widget with the given keys held, as the
// window system would; returns whether the drop was accepted as a copy (the drag source keeps its
// files). A list takes drops on its viewport.
inline bool DragAndDrop(QWidget* widget, const QList<QUrl>& urls, Qt::KeyboardModifiers keys) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    const QPoint centre = widget->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(centre, actions, data.get(), Qt::LeftButton, keys);
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDragMoveEvent move(centre, actions, data.get(), Qt::LeftButton, keys);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(QPointF(centre), actions, data.get(), Qt::LeftButton, keys);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

} // namespace vantrel::ui::test
