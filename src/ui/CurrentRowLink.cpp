/*
 * Ties a view's current index to the current record of the dataset below it. The free functions
 * walk the proxy chain, down to the DatasetModel or back up to the view's model, and
 * CurrentRowLink uses them to translate each move. A move on one side triggers the other side's
 * handler, and the echo ends there because both directions do nothing when the row already
 * matches.
 */
#include "ui/CurrentRowLink.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>

#include "ui/DatasetModel.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::ui {

DatasetModel* datasetModelOf(QAbstractItemModel* model) {
    while (model != nullptr) {
        if (auto* found = qobject_cast<DatasetModel*>(model)) return found;
        // Anything that is neither a DatasetModel nor a proxy ends the walk with null.
        auto* proxy = qobject_cast<QAbstractProxyModel*>(model);
        model = proxy != nullptr ? proxy->sourceModel() : nullptr;
    }
    return nullptr;
}

db::Dataset* datasetOf(const QAbstractItemView* view) {
    DatasetModel* model = view != nullptr ? datasetModelOf(view->model()) : nullptr;
    return model != nullptr ? &model->dataset() : nullptr;
}

QModelIndex toDatasetIndex(const QModelIndex& index) {
    QModelIndex at = index;
    while (at.isValid()) {
        if (qobject_cast<const DatasetModel*>(at.model()) != nullptr) return at;
        auto* proxy = qobject_cast<const QAbstractProxyModel*>(at.model());
        if (proxy == nullptr) return {};
        // A proxy row without a source row, such as a group heading, maps to an invalid index,
        // which ends the loop.
        at = proxy->mapToSource(at);
    }
    return {};
}

QModelIndex fromDatasetIndex(QAbstractItemModel* viewModel, const QModelIndex& datasetIndex) {
    // Proxies are collected from the view downwards but have to be applied from the dataset
    // upwards. With A over B over the DatasetModel the chain is A, B, and the reverse loop maps
    // through B first, then A.
    std::vector<QAbstractProxyModel*> chain;
    for (QAbstractItemModel* m = viewModel; m != nullptr && m != datasetIndex.model();) {
        auto* proxy = qobject_cast<QAbstractProxyModel*>(m);
        if (proxy == nullptr) return {};
        chain.push_back(proxy);
        m = proxy->sourceModel();
    }
    QModelIndex at = datasetIndex;
    for (auto it = chain.rbegin(); it != chain.rend() && at.isValid(); ++it) at = (*it)->mapFromSource(at);
    return at;
}

void CurrentRowLink::detach() {
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
}

void CurrentRowLink::attach(QAbstractItemView* view) {
    // Setting a model gives the view a new selection model, so the old connections are dropped
    // first. Without this, attaching twice would handle each move twice.
    detach();
    view_ = view;
    DatasetModel* model = datasetModelOf(view->model());
    if (model == nullptr || view->selectionModel() == nullptr) return;
    connections_.push_back(connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                                   [this](const QModelIndex& current) { viewMoved(current); }));
    connections_.push_back(
        connect(model, &DatasetModel::currentRecordChanged, this, [this](int row) { datasetMoved(row); }));
    // Signals report only later moves, so the position the dataset already has is applied once
    // here.
    if (model->dataset().active()) datasetMoved(static_cast<int>(model->dataset().viewCurrentRow()));
}

void CurrentRowLink::viewMoved(const QModelIndex& current) {
    const QModelIndex source = toDatasetIndex(current);
    if (!source.isValid()) return;
    // Moving the dataset can post a pending edit and throw. The exception is handled here because
    // it must not pass through Qt's signal delivery.
    try {
        const_cast<DatasetModel*>(qobject_cast<const DatasetModel*>(source.model()))
            ->setCurrentRow(source.row());
    } catch (...) {
        handleException(std::current_exception());
    }
}

void CurrentRowLink::datasetMoved(int row) {
    DatasetModel* model = datasetModelOf(view_->model());
    if (model == nullptr || row < 0 || row >= model->rowCount()) return;
    const QModelIndex current = toDatasetIndex(view_->currentIndex());
    // Stops the echo of viewMoved and keeps the selection as it is when only the column differs.
    if (current.isValid() && current.row() == row) return;
    // The column is kept, so a dataset move shifts the view straight up or down. From a group row
    // or no current index it starts at column 0.
    const int column = current.isValid() ? current.column() : 0;
    const QModelIndex target = fromDatasetIndex(view_->model(), model->index(row, column));
    // A record the proxies do not show has no view index, and the view then stays where it is.
    if (!target.isValid()) return;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (view_->selectionBehavior() == QAbstractItemView::SelectRows) flags |= QItemSelectionModel::Rows;
    view_->selectionModel()->setCurrentIndex(target, flags);
}

}  // namespace kirva::ui
