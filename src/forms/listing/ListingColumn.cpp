/*
 * Turns a grid view into a list of ListingColumn records, so that a listing can be built without
 * asking the grid again. datasetOfView finds the dataset under the view's model, and
 * describeColumns takes that dataset to look up the type of the field each column shows.
 * listedRightAligned then chooses a column's alignment from that type and the grid kind.
 */
#include "forms/listing/ListingColumn.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QTableView>

#include "db/Dataset.h"
#include "ui/DatasetModel.h"

namespace kirva::forms {

bool listedRightAligned(GridKind kind, db::ColumnClass fieldType) {
    if (fieldType == db::ColumnClass::Number) return true;
    if (kind == GridKind::Plain) return false;
    return fieldType == db::ColumnClass::Text || fieldType == db::ColumnClass::DateTime;
}

db::Dataset* datasetOfView(const QTableView& view) {
    // qobject_cast accepts null, so a view without a model passes through both casts and gives
    // null.
    QAbstractItemModel* model = view.model();
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(model)) model = proxy->sourceModel();
    auto* datasetModel = qobject_cast<ui::DatasetModel*>(model);
    return datasetModel != nullptr ? &datasetModel->dataset() : nullptr;
}

namespace {

// The field a view column shows: the header's field name (Qt::UserRole), else
// the dataset model's own binding when the view sits on it directly.
std::string fieldOfColumn(const QTableView& view, int column) {
    const QString field = view.model()->headerData(column, Qt::Horizontal, Qt::UserRole).toString();
    if (!field.isEmpty()) return field.toStdString();
    // Reached only when the header names no field. The cast succeeds only without a proxy in
    // between, so the column number is valid for the dataset model too.
    if (auto* model = qobject_cast<ui::DatasetModel*>(view.model())) return model->column(column).field;
    return {};
}

}  // namespace

std::vector<ListingColumn> describeColumns(const QTableView& view, const db::Dataset* dataset) {
    std::vector<ListingColumn> columns;
    if (view.model() == nullptr) return columns;
    const QHeaderView* header = view.horizontalHeader();
    for (int column = 0; column < view.model()->columnCount(); ++column) {
        ListingColumn out;
        out.caption = view.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        out.hidden = view.isColumnHidden(column);
        out.width = out.hidden ? header->defaultSectionSize() : view.columnWidth(column);
        out.fieldName = fieldOfColumn(view, column);
        const int field = dataset != nullptr ? dataset->fieldIndex(out.fieldName) : -1;
        // A name that the dataset does not know is cleared below, which makes AdicionaColuna leave
        // the column out.
        if (field >= 0)
            out.fieldType = dataset->columnClass(static_cast<std::size_t>(field));
        else
            out.fieldName.clear();
        columns.push_back(std::move(out));
    }
    return columns;
}

}  // namespace kirva::forms
