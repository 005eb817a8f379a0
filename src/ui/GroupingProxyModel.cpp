/*
 * Builds a tree of nodes from the source's rows and answers the model interface from it. Node 0 is
 * the invisible root, and an index carries its node's id as internalId, so navigation is a lookup
 * in nodes_. leafOfSourceRow_ gives the way back from a source row to its leaf. Ids are handed out
 * anew by rebuild, which is why each rebuild after construction runs inside a model reset: indexes
 * from before it must not be used again.
 */
#include "ui/GroupingProxyModel.h"

#include <algorithm>
#include <map>

namespace kirva::ui {

namespace {

// Groups sort by value: numbers as numbers, everything else as text.
bool groupBefore(const QString& a, const QString& b) {
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber) return x < y;
    return QString::localeAwareCompare(a, b) < 0;
}

}  // namespace

// Creates the root at once, because rowCount and index read node 0 even before a source is set.
GroupingProxyModel::GroupingProxyModel(QObject* parent) : QAbstractProxyModel(parent) { rebuild(); }

void GroupingProxyModel::setSourceModel(QAbstractItemModel* source) {
    beginResetModel();
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source != nullptr) {
        auto begin = [this] {
            // Opens the reset while the source still has its old shape. The flag keeps a second
            // announcement from opening another before this one is closed.
            if (resetting_) return;
            resetting_ = true;
            beginResetModel();
        };
        auto end = [this] { resetFromSource(); };
        using M = QAbstractItemModel;
        // Each structural change comes as a pair: the first signal opens the reset, the second
        // rebuilds and closes it. The connections are kept so that a later setSourceModel can cut
        // exactly these.
        connections_ = {
            connect(source, &M::modelAboutToBeReset, this, begin),
            connect(source, &M::modelReset, this, end),
            connect(source, &M::rowsAboutToBeInserted, this, begin),
            connect(source, &M::rowsInserted, this, end),
            connect(source, &M::rowsAboutToBeRemoved, this, begin),
            connect(source, &M::rowsRemoved, this, end),
            connect(source, &M::rowsAboutToBeMoved, this, begin),
            connect(source, &M::rowsMoved, this, end),
            connect(source, &M::columnsAboutToBeInserted, this, begin),
            connect(source, &M::columnsInserted, this, end),
            connect(source, &M::columnsAboutToBeRemoved, this, begin),
            connect(source, &M::columnsRemoved, this, end),
            connect(source, &M::layoutAboutToBeChanged, this, begin),
            connect(source, &M::layoutChanged, this, end),
            connect(source, &M::dataChanged, this, &GroupingProxyModel::sourceDataChanged),
            connect(source, &M::headerDataChanged, this, &M::headerDataChanged),
        };
    }
    rebuild();
    endResetModel();
}

void GroupingProxyModel::setGroupColumns(std::vector<int> columns) {
    beginResetModel();
    // With an empty list the source rows sit directly under the root.
    groupColumns_ = std::move(columns);
    rebuild();
    endResetModel();
}

void GroupingProxyModel::resetFromSource() {
    // A call from sourceDataChanged may have had no opening signal, so the reset is opened here.
    if (!resetting_) beginResetModel();
    rebuild();
    // Cleared before endResetModel, whose signal runs listeners; a source change made by one of
    // them must be able to open its own reset.
    resetting_ = false;
    endResetModel();
}

QString GroupingProxyModel::groupKey(int sourceRow, int column) const {
    // Groups are formed by the displayed text, so different values that are shown alike share a
    // group.
    return sourceModel()->index(sourceRow, column).data(Qt::DisplayRole).toString();
}

void GroupingProxyModel::rebuild() {
    nodes_.assign(1, Node{});
    leafOfSourceRow_.clear();
    QAbstractItemModel* source = sourceModel();
    if (source == nullptr) return;
    const int rows = source->rowCount();
    leafOfSourceRow_.assign(static_cast<std::size_t>(rows), -1);
    // Runs parallel to nodes_: each node added there gets an entry here, leaves included, so that
    // a node id indexes both.
    std::vector<std::map<QString, int>> groupsOf(1);  // per node: its child groups by key
    // Grouping by two columns, the rows (A, 1), (A, 2), (B, 1) make A = 1, its 1 = 2, leaf 3; then
    // its 2 = 4, leaf 5; then B = 6, its 1 = 7, leaf 8. leafOfSourceRow_ becomes {3, 5, 8}.
    for (int row = 0; row < rows; ++row) {
        int node = 0;
        for (std::size_t level = 0; level < groupColumns_.size(); ++level) {
            const QString key = groupKey(row, groupColumns_[level]);
            auto& groups = groupsOf[static_cast<std::size_t>(node)];
            const auto found = groups.find(key);
            if (found != groups.end()) {
                node = found->second;
                continue;
            }
            const int id = static_cast<int>(nodes_.size());
            groups.emplace(key, id);
            nodes_.push_back(Node{node, static_cast<int>(level), -1, 0, key, {}});
            // The parent is looked up by id after the push, since growing nodes_ may move its
            // elements and leave an older reference dangling.
            nodes_[static_cast<std::size_t>(node)].children.push_back(id);
            groupsOf.emplace_back();  // invalidates `groups`
            node = id;
        }
        const int leaf = static_cast<int>(nodes_.size());
        nodes_.push_back(Node{node, -1, row, 0, {}, {}});
        groupsOf.emplace_back();
        nodes_[static_cast<std::size_t>(node)].children.push_back(leaf);
        leafOfSourceRow_[static_cast<std::size_t>(row)] = leaf;
    }
    for (auto& node : nodes_) {
        auto& children = node.children;
        // A node's children are either all groups or all source rows, so the first one decides.
        // Source rows are left unsorted and keep the source's order.
        if (!children.empty() && nodes_[static_cast<std::size_t>(children.front())].level >= 0)
            std::stable_sort(children.begin(), children.end(), [this](int a, int b) {
                return groupBefore(nodes_[static_cast<std::size_t>(a)].key,
                                   nodes_[static_cast<std::size_t>(b)].key);
            });
        // Positions are set only after the sort, because parent() and mapFromSource() build their
        // rows from them. The sort moves ids within the list and leaves the ids themselves valid.
        for (std::size_t i = 0; i < children.size(); ++i)
            nodes_[static_cast<std::size_t>(children[i])].rowInParent = static_cast<int>(i);
    }
}

void GroupingProxyModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                           const QList<int>& roles) {
    // The first pass looks for a row that has to change groups and finishes before any dataChanged
    // goes out. Columns that are not grouped by are skipped.
    for (int column : groupColumns_) {
        if (column < topLeft.column() || column > bottomRight.column()) continue;
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            if (row >= static_cast<int>(leafOfSourceRow_.size())) {
                resetFromSource();
                return;
            }
            const Node& leaf =
                nodes_[static_cast<std::size_t>(leafOfSourceRow_.at(static_cast<std::size_t>(row)))];
            // The leaf's ancestors hold its keys, innermost first.
            int group = leaf.parent;
            // Climbs to the ancestor whose level groups by this column; reaching 0, the root,
            // means there is none.
            while (group > 0 &&
                   groupColumns_[static_cast<std::size_t>(nodes_[static_cast<std::size_t>(group)].level)] !=
                       column)
                group = nodes_[static_cast<std::size_t>(group)].parent;
            // A grouping cell reported as changed but still showing the same text keeps its group,
            // and no reset is needed.
            if (group > 0 && nodes_[static_cast<std::size_t>(group)].key != groupKey(row, column)) {
                resetFromSource();
                return;
            }
        }
    }
    // Sent row by row, because neighbouring source rows may lie under different groups and one
    // dataChanged range must have a single parent.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex left = mapFromSource(sourceModel()->index(row, topLeft.column()));
        const QModelIndex right = mapFromSource(sourceModel()->index(row, bottomRight.column()));
        if (left.isValid() && right.isValid()) emit dataChanged(left, right, roles);
    }
}

int GroupingProxyModel::nodeOf(const QModelIndex& index) const {
    // An invalid index stands for the root, as usual in Qt models.
    return index.isValid() ? static_cast<int>(index.internalId()) : 0;
}

bool GroupingProxyModel::isGroup(const QModelIndex& index) const {
    return index.isValid() && nodes_[static_cast<std::size_t>(nodeOf(index))].level >= 0;
}

QModelIndex GroupingProxyModel::index(int row, int column, const QModelIndex& parent) const {
    // Only column 0 has children, here and in rowCount.
    if (row < 0 || column < 0 || column >= columnCount(parent) || parent.column() > 0) return {};
    const Node& node = nodes_[static_cast<std::size_t>(nodeOf(parent))];
    if (row >= static_cast<int>(node.children.size())) return {};
    return createIndex(row, column, static_cast<quintptr>(node.children[static_cast<std::size_t>(row)]));
}

QModelIndex GroupingProxyModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    const int parentId = nodes_[static_cast<std::size_t>(nodeOf(child))].parent;
    // A child of the root has an invalid parent. Other parents are given in column 0, so that all
    // cells of a row agree on the same one.
    if (parentId <= 0) return {};
    return createIndex(nodes_[static_cast<std::size_t>(parentId)].rowInParent, 0,
                       static_cast<quintptr>(parentId));
}

QModelIndex GroupingProxyModel::sibling(int row, int column, const QModelIndex& index) const {
    // The parameter hides the method of the same name, hence this->.
    return this->index(row, column, parent(index));
}

int GroupingProxyModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    return static_cast<int>(nodes_[static_cast<std::size_t>(nodeOf(parent))].children.size());
}

int GroupingProxyModel::columnCount(const QModelIndex&) const {
    return sourceModel() != nullptr ? sourceModel()->columnCount() : 0;
}

// Columns are the source's, one to one.
QVariant GroupingProxyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Asked of the source directly: the base class finds the section through the proxy's row 0,
    // which may be a group and map to nothing.
    if (sourceModel() == nullptr || orientation != Qt::Horizontal) return {};
    return sourceModel()->headerData(section, orientation, role);
}

// Answered from the tree, as the base class would ask the source about the mapped index, and a
// group has none.
bool GroupingProxyModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant GroupingProxyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Node& node = nodes_[static_cast<std::size_t>(nodeOf(index))];
    // A source row answers GroupLevelRole with nothing itself, so whatever the source keeps under
    // that number never makes it look like a group.
    if (node.level < 0) return role == GroupLevelRole ? QVariant() : mapToSource(index).data(role);
    if (role == GroupLevelRole) return node.level;
    if (index.column() != 0) return {};
    if (role == Qt::DisplayRole) {
        const int column = groupColumns_[static_cast<std::size_t>(node.level)];
        const QString caption = sourceModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // Caption "Family" and key "12" give "Family : 12"; without a caption the key stands
        // alone.
        return caption.isEmpty() ? node.key : caption + " : " + node.key;
    }
    return {};
}

Qt::ItemFlags GroupingProxyModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Enabled but neither selectable nor editable.
    if (isGroup(index)) return Qt::ItemIsEnabled;
    return sourceModel()->flags(mapToSource(index));
}

QModelIndex GroupingProxyModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || sourceModel() == nullptr) return {};
    const Node& node = nodes_[static_cast<std::size_t>(nodeOf(proxyIndex))];
    if (node.level >= 0) return {};
    return sourceModel()->index(node.sourceRow, proxyIndex.column());
}

QModelIndex GroupingProxyModel::mapFromSource(const QModelIndex& sourceIndex) const {
    // A row the tree does not know yet, as in the middle of an insertion, gives an invalid index.
    if (!sourceIndex.isValid() || sourceIndex.row() >= static_cast<int>(leafOfSourceRow_.size())) return {};
    const int leaf = leafOfSourceRow_[static_cast<std::size_t>(sourceIndex.row())];
    return createIndex(nodes_[static_cast<std::size_t>(leaf)].rowInParent, sourceIndex.column(),
                       static_cast<quintptr>(leaf));
}

}  // namespace kirva::ui
