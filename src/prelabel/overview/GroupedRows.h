#pragma once
// Grouping levels over a flat table model, as a grid's "group by" box shows
// them: a tree whose upper rows are the distinct values of the grouping
// columns, in ascending order, one level per column, and whose leaves are the
// source rows in their order. A group row shows "caption: value" in column 0.
// No copy of the rows: leaves map to the source (mapToSource), so the
// current-row link and edits reach the dataset. Any change of the source's
// rows or of a grouping column rebuilds the groups (a reset); other cell
// changes pass through.

#include <QAbstractProxyModel>
#include <memory>
#include <vector>

namespace kirva::prelabel {

class GroupedRows : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit GroupedRows(QObject* parent = nullptr);
    ~GroupedRows() override;

    void setSourceModel(QAbstractItemModel* source) override;
    // Source columns to group by, outermost first (empty: a flat list).
    void setGroupColumns(std::vector<int> columns);
    const std::vector<int>& groupColumns() const { return groupColumns_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

    // Whether a row of this model is a group row.
    bool isGroup(const QModelIndex& index) const;

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;  // the node an index stands for
    void rebuild();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);

    std::vector<int> groupColumns_;
    std::unique_ptr<Node> root_;
    std::vector<Node*> leafOfSourceRow_;
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace kirva::prelabel
