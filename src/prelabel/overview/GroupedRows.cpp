/*
 * Presents a flat source table as a tree: one level of group rows per grouping column, with the
 * source rows as leaves below. rebuild makes the whole tree from the source's display texts, and
 * the model methods then only walk it. An index carries a pointer to the parent of its node, and
 * nodeOf turns pointer and row back into the node. As rebuilding frees all nodes, it has to happen
 * between beginResetModel and endResetModel, which makes views drop their old indexes. Leaves read
 * and map through to the source; groups exist only here.
 */
#include "prelabel/overview/GroupedRows.h"

#include <algorithm>
#include <map>

namespace kirva::prelabel {

// Children are owned, the parent pointer is not. Nodes sit behind unique_ptr, so sorting a child
// list moves pointers and leaves the nodes' addresses valid. The root has sourceRow -1 like a
// group.
struct GroupedRows::Node {
    Node* parent = nullptr;
    int row = 0;         // among the parent's children
    int sourceRow = -1;  // -1: a group
    int sourceColumn = -1;
    QString value;  // the group's value as shown
    std::vector<std::unique_ptr<Node>> children;
};

// The root exists from the start, so nodeOf can answer for the invalid index before a source is
// set.
GroupedRows::GroupedRows(QObject* parent) : QAbstractProxyModel(parent), root_(std::make_unique<Node>()) {}

// Defined here because destroying the tree needs the complete Node type.
GroupedRows::~GroupedRows() = default;

// The old source is disconnected before the new one is set, so its later signals cannot reset this
// model. A null source leaves an empty tree.
void GroupedRows::setSourceModel(QAbstractItemModel* source) {
    beginResetModel();
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        // Every structural change of the source is a reset here, announced before it happens.
        auto begin = [this] { beginResetModel(); };
        // The tree can be rebuilt only once the source has finished changing; until then it still
        // describes the old rows.
        auto end = [this] {
            rebuild();
            endResetModel();
        };
        using M = QAbstractItemModel;
        connections_.push_back(connect(source, &M::modelAboutToBeReset, this, begin));
        connections_.push_back(connect(source, &M::modelReset, this, end));
        connections_.push_back(connect(source, &M::layoutAboutToBeChanged, this, begin));
        connections_.push_back(connect(source, &M::layoutChanged, this, end));
        connections_.push_back(connect(source, &M::rowsAboutToBeInserted, this, begin));
        connections_.push_back(connect(source, &M::rowsInserted, this, end));
        connections_.push_back(connect(source, &M::rowsAboutToBeRemoved, this, begin));
        connections_.push_back(connect(source, &M::rowsRemoved, this, end));
        connections_.push_back(connect(source, &M::rowsAboutToBeMoved, this, begin));
        connections_.push_back(connect(source, &M::rowsMoved, this, end));
        connections_.push_back(connect(source, &M::columnsAboutToBeInserted, this, begin));
        connections_.push_back(connect(source, &M::columnsInserted, this, end));
        connections_.push_back(connect(source, &M::columnsAboutToBeRemoved, this, begin));
        connections_.push_back(connect(source, &M::columnsRemoved, this, end));
        connections_.push_back(
            connect(source, &QAbstractItemModel::dataChanged, this, &GroupedRows::sourceDataChanged));
        // Columns are the same here as in the source, so header changes pass on without
        // translation.
        connections_.push_back(connect(source, &QAbstractItemModel::headerDataChanged, this,
                                       &QAbstractItemModel::headerDataChanged));
    }
    rebuild();
    endResetModel();
}

// The order of the columns is the order of the levels: {2, 0} groups by column 2 and, inside that,
// by column 0. An empty list gives a flat list of leaves.
void GroupedRows::setGroupColumns(std::vector<int> columns) {
    beginResetModel();
    groupColumns_ = std::move(columns);
    rebuild();
    endResetModel();
}

// Groups rows by the grouping columns' display texts, values ascending at each level.
void GroupedRows::rebuild() {
    root_ = std::make_unique<Node>();
    leafOfSourceRow_.clear();
    QAbstractItemModel* source = sourceModel();
    if (!source) return;
    const int rows = source->rowCount();
    leafOfSourceRow_.assign(static_cast<std::size_t>(rows), nullptr);
    // Groups are looked up per parent, so equal texts under different parents stay apart: rows
    // (A,x), (B,x), (A,y) give A with x and y, and B with its own x.
    std::map<Node*, std::map<QString, Node*>> groupsOf;
    for (int row = 0; row < rows; ++row) {
        Node* parent = root_.get();
        for (int column : groupColumns_) {
            const QString value = source->index(row, column).data().toString();
            // The reference lets the new node be entered in the map directly; a value not seen
            // before under this parent starts as null.
            Node*& group = groupsOf[parent][value];
            if (!group) {
                auto node = std::make_unique<Node>();
                node->parent = parent;
                node->sourceColumn = column;
                node->value = value;
                group = node.get();
                parent->children.push_back(std::move(node));
            }
            parent = group;
        }
        auto leaf = std::make_unique<Node>();
        leaf->parent = parent;
        leaf->sourceRow = row;
        leafOfSourceRow_[static_cast<std::size_t>(row)] = leaf.get();
        parent->children.push_back(std::move(leaf));
    }
    // Groups in ascending order of their values; leaves keep the source order.
    std::vector<Node*> pending{root_.get()};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // Looking at the first child is enough: every row passes through the same grouping
        // columns, so siblings are all groups or all leaves. Values compare as text, so "10" comes
        // before "9".
        if (!node->children.empty() && node->children.front()->sourceRow < 0)
            std::stable_sort(node->children.begin(), node->children.end(),
                             [](const auto& a, const auto& b) { return a->value < b->value; });
        for (std::size_t i = 0; i < node->children.size(); ++i) {
            // Positions are final only after the sort; parent and mapFromSource build their
            // indexes from them.
            node->children[i]->row = static_cast<int>(i);
            pending.push_back(node->children[i].get());
        }
    }
}

// The invalid index stands for the root. A row outside the parent's children gives null, which
// callers must check.
GroupedRows::Node* GroupedRows::nodeOf(const QModelIndex& index) const {
    if (!index.isValid()) return root_.get();
    auto* parent = static_cast<Node*>(index.internalPointer());
    if (!parent || index.row() < 0 || static_cast<std::size_t>(index.row()) >= parent->children.size())
        return nullptr;
    return parent->children[static_cast<std::size_t>(index.row())].get();
}

QModelIndex GroupedRows::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount(parent)) return {};
    if (parent.isValid() && parent.column() != 0) return {};
    Node* node = nodeOf(parent);
    if (!node || static_cast<std::size_t>(row) >= node->children.size()) return {};
    // The pointer stored is the parent of the indexed node, not the node itself; nodeOf and parent
    // rely on this.
    return createIndex(row, column, node);
}

// The stored pointer already is the parent node. If it is the root, the child is at top level and
// has no parent index; otherwise the result carries the grandparent.
QModelIndex GroupedRows::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    auto* parentNode = static_cast<Node*>(child.internalPointer());
    if (!parentNode || parentNode == root_.get()) return {};
    return createIndex(parentNode->row, 0, parentNode->parent);
}

// Only column 0 has children, the usual convention for tree models; index applies the same rule.
int GroupedRows::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) return 0;
    Node* node = nodeOf(parent);
    return node ? static_cast<int>(node->children.size()) : 0;
}

int GroupedRows::columnCount(const QModelIndex&) const {
    return sourceModel() ? sourceModel()->columnCount() : 0;
}

// Answered from the tree, because the source knows nothing of groups.
bool GroupedRows::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

bool GroupedRows::isGroup(const QModelIndex& index) const {
    Node* node = index.isValid() ? nodeOf(index) : nullptr;
    return node && node->sourceRow < 0;
}

// A group shows text in column 0 only, made of the header of its grouping column and its value,
// such as "Family: A"; its other columns and roles are empty.
QVariant GroupedRows::data(const QModelIndex& index, int role) const {
    Node* node = index.isValid() ? nodeOf(index) : nullptr;
    if (!node) return {};
    if (node->sourceRow >= 0) return sourceModel()->index(node->sourceRow, index.column()).data(role);
    if (index.column() != 0 || role != Qt::DisplayRole) return {};
    const QString caption = sourceModel()->headerData(node->sourceColumn, Qt::Horizontal).toString();
    return caption + ": " + node->value;
}

// Groups are enabled but can be neither selected nor edited.
Qt::ItemFlags GroupedRows::flags(const QModelIndex& index) const {
    Node* node = index.isValid() ? nodeOf(index) : nullptr;
    if (!node) return Qt::NoItemFlags;
    if (node->sourceRow >= 0) return sourceModel()->flags(mapToSource(index));
    return Qt::ItemIsEnabled;
}

QVariant GroupedRows::headerData(int section, Qt::Orientation orientation, int role) const {
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

// A group has no source row and maps to the invalid index, so callers must check the result before
// using it.
QModelIndex GroupedRows::mapToSource(const QModelIndex& proxyIndex) const {
    Node* node = proxyIndex.isValid() ? nodeOf(proxyIndex) : nullptr;
    if (!node || node->sourceRow < 0) return {};
    return sourceModel()->index(node->sourceRow, proxyIndex.column());
}

// The leaf table leads straight from source row to node, without searching the groups.
QModelIndex GroupedRows::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || static_cast<std::size_t>(sourceIndex.row()) >= leafOfSourceRow_.size())
        return {};
    Node* leaf = leafOfSourceRow_[static_cast<std::size_t>(sourceIndex.row())];
    return leaf ? createIndex(leaf->row, sourceIndex.column(), leaf->parent) : QModelIndex();
}

void GroupedRows::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                    const QList<int>& roles) {
    // A change in a grouping column may move a row to another group, so the tree is rebuilt; the
    // reset replaces any finer signal.
    for (int column : groupColumns_)
        if (column >= topLeft.column() && column <= bottomRight.column()) {
            beginResetModel();
            rebuild();
            endResetModel();
            return;
        }
    // Signals go out row by row, because neighbouring source rows may lie in different groups and
    // one range cannot span two parents.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex first = mapFromSource(sourceModel()->index(row, topLeft.column()));
        const QModelIndex last = mapFromSource(sourceModel()->index(row, bottomRight.column()));
        if (first.isValid()) emit dataChanged(first, last, roles);
    }
}

}  // namespace kirva::prelabel
