#pragma once

#include <QLatin1String>

#include <utility>

namespace vantrel::ui {

// A new Widget built from arguments and carrying the object name the rest of the program and
// the tests look it up by.
template <typename Widget, typename... Arguments> Widget* NewNamed(const char* name, Arguments&&... arguments) {
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace vantrel::ui
