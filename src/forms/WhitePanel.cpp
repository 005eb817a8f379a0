/*
 * Builds a named frame, owned by its parent, that fills itself with white through a palette of its
 * own.
 */
#include "forms/WhitePanel.h"

#include <QPalette>

namespace kirva::forms {

QFrame* whitePanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

}  // namespace kirva::forms
