#pragma once

#include <QObject>

namespace vantrel::ui::test {

// The child of parent with the given object name. A missing child ends the test run at once,
// naming it, instead of failing later on a null pointer.
template <typename T> T* Child(const QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QLatin1String(name));
    if (found == nullptr) {
        qFatal("no %s", name);
    }
    return found;
}

} // namespace vantrel::ui::test
