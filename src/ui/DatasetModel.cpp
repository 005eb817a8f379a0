#include "ui/DatasetModel.h"

namespace kirva::ui {

DatasetModel::DatasetModel(db::Dataset& dataset, std::vector<ColumnBinding> columns, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset), columns_(std::move(columns)) {
    dataset_.onRowsReset = [this] {
        beginResetModel();
        endResetModel();
    };
    dataset_.onRowChanged = [this](std::size_t row) {
        const int r = static_cast<int>(row);
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    };
}

DatasetModel::~DatasetModel() {
    dataset_.onRowsReset = nullptr;
    dataset_.onRowChanged = nullptr;
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataset_.active()) return 0;
    return static_cast<int>(dataset_.recordCount());
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ColumnBinding& binding = column(index.column());
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(binding.alignment);
    if (role != Qt::DisplayRole) return {};
    const int field = dataset_.fieldIndex(binding.field);
    if (field < 0) return {};
    const db::Value& value =
        dataset_.valueAt(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(field));
    return QString::fromStdString(value.asString());
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return column(section).caption;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

void DatasetModel::setCaption(int column, const QString& caption) {
    columns_.at(static_cast<std::size_t>(column)).caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

}  // namespace kirva::ui
