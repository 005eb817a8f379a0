#pragma once
// Keeps a view's current row and its dataset's current record together, as a
// data-aware grid does: moving in the view moves the dataset (posting a
// pending edit), moving the dataset moves the view. Works through proxy
// models (grouping) down to the DatasetModel. Every grid of the library owns one.

#include <QMetaObject>
#include <QModelIndex>
#include <QObject>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;

namespace kirva::db {
class Dataset;
}

namespace kirva::ui {

class DatasetModel;

// The DatasetModel under a view model (itself or below proxies), or null.
DatasetModel* datasetModelOf(QAbstractItemModel* model);
// The dataset a view shows, or null.
db::Dataset* datasetOf(const QAbstractItemView* view);
// An index of a view model mapped down to the DatasetModel (invalid for group rows), and back up.
QModelIndex toDatasetIndex(const QModelIndex& index);
QModelIndex fromDatasetIndex(QAbstractItemModel* viewModel, const QModelIndex& datasetIndex);

class CurrentRowLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Call after every setModel of the view.
    void attach(QAbstractItemView* view);

private:
    void detach();
    void viewMoved(const QModelIndex& current);
    void datasetMoved(int row);
    QAbstractItemView* view_ = nullptr;
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace kirva::ui
