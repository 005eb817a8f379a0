#include "ui/DbGrid.h"

namespace kirva::ui {

void DbGrid::selectNextColumn() {
    if (model() == nullptr || model()->columnCount() == 0) return;
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int next = current.isValid() ? (current.column() + 1) % model()->columnCount() : 0;
    setCurrentIndex(model()->index(row, next));
}

}  // namespace kirva::ui
