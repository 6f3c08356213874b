#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStringList>
#include <QWidget>

namespace vantrel::ui::test {

// The controls of window (buttons, check boxes, lists, boxes, sliders, progress bars, labels) not
// hidden on purpose that a screen reader would have no name for, by object name.
inline QStringList ControlsWithoutName(const QWidget& window) {
    QStringList unnamed;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSlider*>(widget) ||
                             qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                             qobject_cast<QComboBox*>(widget) || qobject_cast<QProgressBar*>(widget) ||
                             qobject_cast<QLabel*>(widget);
        // Qt's own parts of a control (a combo box's list, a scroll bar) are named by the control; a
        // hidden one (an empty note) is none.
        if (!control || widget->isHidden() || widget->objectName().isEmpty() ||
            widget->objectName().startsWith("qt_")) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (accessible == nullptr || accessible->text(QAccessible::Name).trimmed().isEmpty()) {
            unnamed << widget->objectName();
        }
    }
    return unnamed;
}

} // namespace vantrel::ui::test
