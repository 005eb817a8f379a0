#pragma once
// A grid whose rows are grouped (GroupingProxyModel), shown as a tree that is
// always expanded: group rows span the width in bold, the user cannot
// collapse them, and keyboard use is the grid's (arrows, Tab, typing to edit,
// Space toggles a check box). The current source row is the dataset's.
//
//   GroupingProxyModel groups;                 // owned by the screen
//   groups.setSourceModel(DS_MainTable.get());
//   groups.setGroupColumns({familyColumn, orderColumn});
//   view->setModel(&groups);
//   view->setColumnHidden(familyColumn, true);  // a grouping level, not a column

#include <QTreeView>

namespace kirva::ui {

class CurrentRowLink;

class GroupedGridView : public QTreeView {
    Q_OBJECT
public:
    explicit GroupedGridView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The field name bound to a column (header data under Qt::UserRole).
    QString fieldName(int column) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    void expandEverything();
    CurrentRowLink* link_;
};

}  // namespace kirva::ui
