#pragma once
// Grouping levels over a flat model (normally a DatasetModel): a tree whose
// top rows are the groups of the first grouping column, their children the
// groups of the next one, and the last level's children the source rows
// themselves, mapped, never copied. Groups are ordered by their text
// (numbers by value); rows keep the source's order inside a group.
// A group row shows "Caption : value" in column 0 (the source column's
// header caption) and spans the row in GroupedGridView. Any structural change
// of the source, or a change of a grouping value, rebuilds the grouping as a
// model reset; other value changes pass through as dataChanged.

#include <QAbstractProxyModel>
#include <QString>
#include <vector>

namespace kirva::ui {

class GroupingProxyModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    // Data role that tells a group row (its level, from 0) from a source row (no data).
    static constexpr int GroupLevelRole = Qt::UserRole + 1;

    explicit GroupingProxyModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    // Source columns to group by, outermost first.
    void setGroupColumns(std::vector<int> columns);
    const std::vector<int>& groupColumns() const { return groupColumns_; }
    bool isGroup(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

private:
    struct Node {
        int parent = -1;     // node id; the root is node 0
        int level = -1;      // group level, -1 for a source row
        int sourceRow = -1;  // source rows only
        int rowInParent = 0;
        QString key;  // group value as shown
        std::vector<int> children;
    };
    void rebuild();
    void resetFromSource();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);
    QString groupKey(int sourceRow, int column) const;
    int nodeOf(const QModelIndex& index) const;

    std::vector<int> groupColumns_;
    std::vector<Node> nodes_;
    std::vector<int> leafOfSourceRow_;
    std::vector<QMetaObject::Connection> connections_;
    bool resetting_ = false;
};

}  // namespace kirva::ui
