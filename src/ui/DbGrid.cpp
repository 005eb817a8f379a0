/*
 * A single-selection table view that keeps a CurrentRowLink in step with its model and passes
 * header clicks on as titleClick.
 */
#include "ui/DbGrid.h"

#include <QHeaderView>

#include "ui/CurrentRowLink.h"

namespace kirva::ui {

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), link_(new CurrentRowLink(this)) {
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DbGrid::titleClick);
}

void DbGrid::setModel(QAbstractItemModel* newModel) {
    QTableView::setModel(newModel);
    // Has to follow the base call, which installs the new model and selection model that the link
    // connects to.
    link_->attach(this);
}

QString DbGrid::fieldName(int column) const {
    return model() != nullptr ? model()->headerData(column, Qt::Horizontal, Qt::UserRole).toString()
                              : QString();
}

void DbGrid::selectNextColumn() {
    if (model() == nullptr || model()->columnCount() == 0) return;
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // With 4 columns, column 3 gives (3 + 1) % 4 = 0, so the row stays and the column wraps.
    // Without a current index it starts at row 0, column 0.
    const int next = current.isValid() ? (current.column() + 1) % model()->columnCount() : 0;
    setCurrentIndex(model()->index(row, next));
}

}  // namespace kirva::ui
