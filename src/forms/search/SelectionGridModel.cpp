/*
 * Adds a tick box and row colours to a dataset-backed table model. A tick travels from setData
 * through setMark, which posts 1 or 0 into the dataset, and data reads it back through isMarked,
 * so the model keeps no marks of its own. A check column that resolves to no field shows an
 * unticked box, and setMark then changes nothing.
 */
#include "forms/search/SelectionGridModel.h"

#include <QColor>

namespace kirva::forms {

SelectionGridModel::SelectionGridModel(db::Dataset& dataset, std::vector<ui::ColumnBinding> columns,
                                       QObject* parent)
    : ui::DatasetModel(dataset, std::move(columns), parent), rows_(dataset) {}

// Gives -1 for a column out of range or bound to no field name; the callers take a negative index
// as "no field".
int SelectionGridModel::fieldOf(int column) const {
    if (column < 0 || column >= columnCount()) return -1;
    const std::string& field = this->column(column).field;
    return field.empty() ? -1 : rows_.fieldIndex(field);
}

bool SelectionGridModel::isMarked(int row) const {
    const int field = fieldOf(checkColumn);
    if (field < 0 || row < 0 || row >= rowCount()) return false;
    const db::Value& value = rows_.valueAt(static_cast<std::size_t>(row), static_cast<std::size_t>(field));
    return !value.isNull() && value.asString() == "1";
}

void SelectionGridModel::setMark(int row, bool marked) {
    const int field = fieldOf(checkColumn);
    if (field < 0 || row < 0 || row >= rowCount()) return;
    db::Dataset& rows = rows_;
    // The edit applies to the current record, so the dataset moves to the row first; it stays on
    // that row afterwards.
    rows.moveTo(static_cast<std::size_t>(row));
    rows.edit();
    rows.setValue(static_cast<std::size_t>(field), db::Value(marked ? 1 : 0));
    rows.post();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

QColor SelectionGridModel::textColour(int row) const {
    if (activeField.empty()) return Qt::black;
    const int field = rows_.fieldIndex(activeField);
    // A flag field that is named but not found in the dataset turns the rows red.
    if (field < 0) return Qt::red;
    const db::Value& value = rows_.valueAt(static_cast<std::size_t>(row), static_cast<std::size_t>(field));
    return value.asString() == "1" ? QColor(Qt::black) : QColor(Qt::red);
}

QVariant SelectionGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::ForegroundRole) return textColour(index.row());
    if (index.column() == checkColumn) {
        if (role == Qt::CheckStateRole) return isMarked(index.row()) ? Qt::Checked : Qt::Unchecked;
        // Keeps the field's 1 or 0 out of the cell, so that just the box shows.
        if (role == Qt::DisplayRole) return {};
    }
    return ui::DatasetModel::data(index, role);
}

Qt::ItemFlags SelectionGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = ui::DatasetModel::flags(index);
    if (index.isValid() && index.column() == checkColumn && fieldOf(checkColumn) >= 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool SelectionGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != checkColumn || role != Qt::CheckStateRole) return false;
    setMark(index.row(), value.toInt() == Qt::Checked);
    return true;
}

}  // namespace kirva::forms
