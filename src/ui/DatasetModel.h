#pragma once
// Shows a db::Dataset in Qt views: one view column per bound field, texts in
// the layer's default conversion (dd/mm/yyyy dates, plain numbers). The model
// follows the dataset's row events; the dataset outlives the model.

#include <QAbstractTableModel>
#include <QString>
#include <string>
#include <vector>

#include "db/Dataset.h"

namespace kirva::ui {

struct ColumnBinding {
    std::string field;  // the column label in the dataset
    QString caption;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(db::Dataset& dataset, std::vector<ColumnBinding> columns, QObject* parent = nullptr);
    ~DatasetModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setCaption(int column, const QString& caption);
    const ColumnBinding& column(int index) const { return columns_.at(static_cast<std::size_t>(index)); }
    db::Dataset& dataset() { return dataset_; }

private:
    db::Dataset& dataset_;
    std::vector<ColumnBinding> columns_;
};

}  // namespace kirva::ui
