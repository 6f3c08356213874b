#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vantrel::ui::test {

// The dialog the program is waiting on: the modal one, or else a shown dialog window (during a run
// the program's boxes are not modal).
inline QWidget* ShownDialog() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
        return modal;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QDialog*>(window) != nullptr) {
            return window;
        }
    }
    return nullptr;
}

// Runs act once on the next dialog that appears (a message box or a file dialog the program waits
// on, see ShownDialog), so that a test never waits on a box nobody closes. act answers the box; a
// box it leaves open (a failed check inside act) is rejected, so the test fails instead of hanging.
inline void OnNextModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        QWidget* modal = ShownDialog();
        if (modal == nullptr) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        act(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog != nullptr && dialog->isVisible()) {
            dialog->reject();
        }
    });
    timer->start();
}

} // namespace vantrel::ui::test
