#pragma once
// The white strips of the forms' tool bars: a frame that paints its own
// white background whatever the style's window colour is.

#include <QFrame>

namespace kirva::forms {

QFrame* whitePanel(QWidget* parent, const char* name);

}  // namespace kirva::forms
