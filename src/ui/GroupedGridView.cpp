/*
 * Shows a model as a tree that is kept fully expanded, with group rows spanned and bold when the
 * model is a GroupingProxyModel. Model signals lead to expandEverything, which restores the spans
 * and the expansion that a reset throws away and then attaches the link again. Another kind of
 * model is expanded and drawn as a plain tree.
 */
#include "ui/GroupedGridView.h"

#include <QHeaderView>

#include "ui/CurrentRowLink.h"
#include "ui/GroupingProxyModel.h"

namespace kirva::ui {

GroupedGridView::GroupedGridView(QWidget* parent) : QTreeView(parent), link_(new CurrentRowLink(this)) {
    // Bars only the user from collapsing rows; expandAll still works from code.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    header()->setDefaultAlignment(Qt::AlignCenter);
    header()->setStretchLastSection(true);
}

void GroupedGridView::setModel(QAbstractItemModel* newModel) {
    if (model() != nullptr) disconnect(model(), nullptr, this, nullptr);
    QTreeView::setModel(newModel);
    if (newModel != nullptr) {
        // These connections are made after the base class has made its own, and Qt calls slots in
        // connection order, so the tree has handled its reset before it is expanded again.
        connect(newModel, &QAbstractItemModel::modelReset, this, &GroupedGridView::expandEverything);
        connect(newModel, &QAbstractItemModel::rowsInserted, this, &GroupedGridView::expandEverything);
        connect(newModel, &QAbstractItemModel::layoutChanged, this, &GroupedGridView::expandEverything);
    }
    expandEverything();
    link_->attach(this);
}

QString GroupedGridView::fieldName(int column) const {
    return model() != nullptr ? model()->headerData(column, Qt::Horizontal, Qt::UserRole).toString()
                              : QString();
}

// Group rows span the row; the tree stays expanded whatever the model did.
void GroupedGridView::expandEverything() {
    auto* groups = qobject_cast<GroupingProxyModel*>(model());
    if (groups != nullptr) {
        // A stack of parents still to visit, starting at the invisible root. Only group rows are
        // pushed, so the walk stops at the source rows and costs no recursion.
        std::vector<QModelIndex> pending{QModelIndex()};
        while (!pending.empty()) {
            const QModelIndex parent = pending.back();
            pending.pop_back();
            for (int row = 0; row < groups->rowCount(parent); ++row) {
                const QModelIndex child = groups->index(row, 0, parent);
                if (!groups->isGroup(child)) continue;
                setFirstColumnSpanned(row, parent, true);
                pending.push_back(child);
            }
        }
    }
    expandAll();
    // The dataset's current row is shown again after the rebuild.
    link_->attach(this);
}

void GroupedGridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    auto* groups = qobject_cast<GroupingProxyModel*>(model());
    if (groups == nullptr || !groups->isGroup(index)) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    // The option is const, so a copy carries the bold font. It lasts through painting because the
    // proxy returns no font of its own for group rows.
    QStyleOptionViewItem bold = option;
    bold.font.setBold(true);
    QTreeView::drawRow(painter, bold, index);
}

}  // namespace kirva::ui
