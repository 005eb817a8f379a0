/*
 * Serves a dataset's rows and bound fields to Qt views and writes cell edits back. Reads go
 * through valueOf, which finds the field by name and hands data() the dataset's own value, so no
 * rows are cached here. Edits go from setData, which converts the input by column class, to store,
 * which moves to the row, sets the value and posts. Dataset notifications come in pairs that open
 * and close Qt's model changes, and changing_ is set between them so that setCurrentRow ignores
 * moves the views make on their own.
 */
#include "ui/DatasetModel.h"

#include <charconv>

#include "db/Abort.h"
#include "db/DbError.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::ui {

namespace {

// Text typed into a number cell: "1234.5", "1234,5" or "1.234,5". No locale.
bool parseNumber(QString text, double& out) {
    text = text.trimmed();
    // Dots are dropped only when a comma is present: "1.234,5" becomes "1234.5", while "1.234"
    // stays a decimal and reads as 1.234.
    if (text.contains(',')) text = text.remove('.').replace(',', '.');
    const std::string s = text.toStdString();
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // The whole text has to be consumed, so "12kg" and "1,2,3" (which becomes "1.2.3") are refused
    // instead of being cut short.
    return ec == std::errc() && ptr == end;
}

}  // namespace

DatasetModel::DatasetModel(db::Dataset& dataset, std::vector<ColumnBinding> columns, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset), columns_(std::move(columns)) {
    dataset_.addListener(this);
}

// The dataset keeps a pointer to this listener, so it has to be removed here, while the dataset
// still exists.
DatasetModel::~DatasetModel() { dataset_.removeListener(this); }

void DatasetModel::rowsAboutToBeReset() {
    // Set before Qt is told, because views may change their current index while handling the
    // signal, and that must not move the dataset in mid-change.
    changing_ = true;
    beginResetModel();
}
void DatasetModel::rowsReset() {
    endResetModel();
    // Cleared only after the end call, since views also react to that one.
    changing_ = false;
}

void DatasetModel::rowAboutToBeInserted(std::size_t row) {
    changing_ = true;
    // Qt takes the first and last row inclusively, so the same number twice means one row.
    beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
}
void DatasetModel::rowInserted(std::size_t) {
    endInsertRows();
    changing_ = false;
}

void DatasetModel::rowAboutToBeRemoved(std::size_t row) {
    // A view whose current row is being removed picks a neighbour during the begin call. With the
    // flag set, that move does not reach the dataset.
    changing_ = true;
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
}
void DatasetModel::rowRemoved(std::size_t) {
    endRemoveRows();
    changing_ = false;
}

void DatasetModel::rowChanged(std::size_t row) {
    const int r = static_cast<int>(row);
    if (r < rowCount() && columnCount() > 0) emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

void DatasetModel::currentRowChanged(std::size_t row) { emit currentRecordChanged(static_cast<int>(row)); }

int DatasetModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent has no children, and a closed dataset shows as zero
    // rows.
    if (parent.isValid() || !dataset_.active()) return 0;
    return static_cast<int>(dataset_.viewRowCount());
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

int DatasetModel::columnOfField(const std::string& field) const {
    // The first match wins when a field is bound twice, and ASCII or accented letter case makes no
    // difference.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (QString::fromStdString(columns_[i].field)
                .compare(QString::fromStdString(field), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const db::Value* DatasetModel::valueOf(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return nullptr;
    const int field = dataset_.fieldIndex(column(index.column()).field);
    // A bound field the dataset lacks gives null: its cells are then empty and setData refuses
    // them.
    if (field < 0) return nullptr;
    return &dataset_.valueAt(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(field));
}

QString DatasetModel::displayText(const ColumnBinding& binding, const db::Value& value) const {
    const bool number = value.type() == db::ValueType::Integer || value.type() == db::ValueType::Double;
    // Formatting needs a numeric value and a format that asks for decimals or thousands. Otherwise
    // the value's plain text is shown.
    if (number && (binding.format.decimals >= 0 || binding.format.thousands))
        return formatNumber(value.asDouble(), binding.format);
    return QString::fromStdString(value.asString());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    const db::Value* value = valueOf(index);
    if (value == nullptr) return {};
    const ColumnBinding& binding = column(index.column());
    switch (role) {
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(binding.alignment);
        case Qt::BackgroundRole:
            return binding.background.isValid() ? QVariant(binding.background) : QVariant();
        case Qt::CheckStateRole:
            if (!binding.checkBox) return {};
            // Only the exact text "1" is checked; null, "0" and "2" all show as unchecked.
            return value->isNull() || value->asString() != "1" ? Qt::Unchecked : Qt::Checked;
        case Qt::DisplayRole:
            // Check-box columns give no text, so the view draws the box alone.
            return binding.checkBox ? QVariant() : QVariant(displayText(binding, *value));
        case Qt::EditRole:
            return QString::fromStdString(value->asString());
        default:
            return {};
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const ColumnBinding& binding = column(index.column());
    if (binding.editable && binding.checkBox) f |= Qt::ItemIsUserCheckable;
    // Check-box cells are left out of the editable flag, so no text editor opens on them.
    if (binding.editable && !binding.checkBox) f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const db::Value* current = valueOf(index);
    // A non-null value also proves that the field exists, which the unchecked fieldIndex result
    // below relies on.
    if (current == nullptr || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    const ColumnBinding& binding = column(index.column());
    if (binding.checkBox) {
        if (role != Qt::CheckStateRole) return false;
        // A partially checked state is stored as 0, like unchecked.
        return store(index, db::Value(value.toInt() == Qt::Checked ? 1.0 : 0.0));
    }
    if (role != Qt::EditRole) return false;
    const QString text = value.toString();
    const int field = dataset_.fieldIndex(binding.field);
    // Blank input clears the field to null in every column class, text included.
    if (text.trimmed().isEmpty()) return store(index, db::Value::null());
    switch (dataset_.columnClass(static_cast<std::size_t>(field))) {
        case db::ColumnClass::Number: {
            double number = 0;
            if (!parseNumber(text, number)) return false;
            return store(index, db::Value(number));
        }
        case db::ColumnClass::DateTime: {
            const auto date = db::TDateTime::parse(text.trimmed().toStdString());
            if (!date) return false;
            return store(index, db::Value(*date));
        }
        default:
            // Text is stored as typed, with its outer spaces; only numbers and dates are trimmed.
            return store(index, db::Value(text.toStdString()));
    }
}

// The edit is posted at once; a refused post (beforePost) is shown and undone,
// except the silent abort, which keeps the edit open without a message.
bool DatasetModel::store(const QModelIndex& index, const db::Value& value) {
    try {
        // setValue names a field but no row and writes to the current record, so the dataset has
        // to be on the edited row first. That move may itself post an edit pending on another row,
        // which is why it sits inside the try.
        setCurrentRow(index.row());
        dataset_.setValue(column(index.column()).field, value);
        dataset_.post();
        return true;
    } catch (const db::Abort&) {
        return true;  // refused silently: the edit stays open with the value typed
    } catch (...) {
        // The edit is cancelled before the error is handed on, so the dataset has left the edit by
        // then.
        dataset_.cancel();
        handleException(std::current_exception());
        return false;
    }
}

void DatasetModel::setCurrentRow(int row) {
    // Moving to the row already current would post its pending edit for nothing, and skipping it
    // also ends the echo between view and dataset.
    if (changing_ || !dataset_.active() || row < 0 ||
        static_cast<std::size_t>(row) == dataset_.viewCurrentRow())
        return;
    dataset_.moveTo(static_cast<std::size_t>(row));
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return column(section).caption;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignCenter);
        case FieldNameRole:
            return QString::fromStdString(column(section).field);
        case Qt::BackgroundRole:
            return column(section).headerBackground.isValid() ? QVariant(column(section).headerBackground)
                                                              : QVariant();
        default:
            return {};
    }
}

void DatasetModel::setCaption(int column, const QString& caption) {
    // at() throws std::out_of_range for a column that is not bound.
    columns_.at(static_cast<std::size_t>(column)).caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

}  // namespace kirva::ui
