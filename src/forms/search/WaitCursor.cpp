/*
 * Pushes a wait cursor onto Qt's override stack, so instances can nest.
 */
#include "forms/search/WaitCursor.h"

#include <QApplication>

namespace kirva::forms {

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace kirva::forms
