#pragma once
// The widget of type T a focused widget belongs to (itself or a parent): views
// keep their focus on the view itself or on an editor inside it.

#include <QWidget>

namespace kirva::forms {

template <class T>
T* enclosing(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (auto* found = qobject_cast<T*>(w)) return found;
    return nullptr;
}

}  // namespace kirva::forms
