#pragma once
// Shows a db::Dataset in Qt views: one view column per bound field. The model
// is one of the dataset's listeners and turns its about-to/done pairs into
// Qt's begin/end notifications, so any number of models and views can sit on
// one dataset. The dataset outlives the model.
//
// Roles: DisplayRole in the column's format (dates dd/mm/yyyy, numbers with
// Brazilian separators when a format is set); EditRole the plain text to edit;
// CheckStateRole for check-box columns (1 checked, 0 unchecked); header
// UserRole the column's field name. An edit is posted to the dataset at once.

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <string>
#include <vector>

#include "db/Dataset.h"
#include "ui/NumberFormat.h"

namespace kirva::ui {

struct ColumnBinding {
    std::string field;  // the column label in the dataset
    QString caption;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    NumberFormat format{};
    bool editable = false;
    bool checkBox = false;      // 1 checked, 0 unchecked; toggled by Space or a click
    QColor background{};        // e.g. the highlight of an editable column; invalid: none
    QColor headerBackground{};  // invalid: the style's
};

class DatasetModel : public QAbstractTableModel, private db::DatasetListener {
    Q_OBJECT
public:
    // The header role that carries each column's field name.
    static constexpr int FieldNameRole = Qt::UserRole;

    DatasetModel(db::Dataset& dataset, std::vector<ColumnBinding> columns, QObject* parent = nullptr);
    ~DatasetModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setCaption(int column, const QString& caption);
    const ColumnBinding& column(int index) const { return columns_.at(static_cast<std::size_t>(index)); }
    int columnOfField(const std::string& field) const;  // -1 when not bound
    db::Dataset& dataset() { return dataset_; }

    // The view's current row becomes the dataset's (posting a pending edit).
    void setCurrentRow(int row);

signals:
    // The dataset's current row moved (a view row).
    void currentRecordChanged(int row);

private:
    void rowsAboutToBeReset() override;
    void rowsReset() override;
    void rowAboutToBeInserted(std::size_t row) override;
    void rowInserted(std::size_t row) override;
    void rowAboutToBeRemoved(std::size_t row) override;
    void rowRemoved(std::size_t row) override;
    void rowChanged(std::size_t row) override;
    void currentRowChanged(std::size_t row) override;

    const db::Value* valueOf(const QModelIndex& index) const;
    QString displayText(const ColumnBinding& binding, const db::Value& value) const;
    bool store(const QModelIndex& index, const db::Value& value);

    db::Dataset& dataset_;
    std::vector<ColumnBinding> columns_;
    bool changing_ = false;  // between an about-to and its done: views' moves are not the user's
};

}  // namespace kirva::ui
