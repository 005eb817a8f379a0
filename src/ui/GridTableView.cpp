#include "ui/GridTableView.h"

#include <QHeaderView>
#include <QLocale>

namespace kirva::ui {

GridTableView::GridTableView(QWidget* parent) : QTableView(parent), footer_(new QLabel(this)) {
    footer_->setObjectName("footer");
    footer_->setFrameShape(QFrame::Panel);
    footer_->setFrameShadow(QFrame::Sunken);
    footer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->hide();
    refreshFooter();
}

QString GridTableView::countText(const QString& prefix, long long count) {
    return prefix + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(count);
}

void GridTableView::setModel(QAbstractItemModel* newModel) {
    if (model() != nullptr) disconnect(model(), nullptr, this, nullptr);
    QTableView::setModel(newModel);
    if (newModel != nullptr) {
        connect(newModel, &QAbstractItemModel::modelReset, this, &GridTableView::refreshFooter);
        connect(newModel, &QAbstractItemModel::rowsInserted, this, &GridTableView::refreshFooter);
        connect(newModel, &QAbstractItemModel::rowsRemoved, this, &GridTableView::refreshFooter);
    }
    refreshFooter();
}

void GridTableView::setFooterColumn(int column) {
    footerColumn_ = column;
    updateGeometries();
}

void GridTableView::setFooterPrefix(const QString& prefix) {
    prefix_ = prefix;
    refreshFooter();
}

void GridTableView::refreshFooter() {
    footer_->setText(countText(prefix_, model() != nullptr ? model()->rowCount() : 0));
}

// The footer sits in a margin below the rows, under its column. QTableView
// sets the top and left margins for its headers; only the bottom one is ours.
void GridTableView::updateGeometries() {
    QTableView::updateGeometries();
    const int height = fontMetrics().height() + 8;
    QMargins margins = viewportMargins();
    if (margins.bottom() != height) {
        margins.setBottom(height);
        setViewportMargins(margins);
    }
    const QRect area = viewport()->geometry();
    const int x = area.left() + columnViewportPosition(footerColumn_);
    const int width = columnWidth(footerColumn_);
    footer_->setGeometry(x, area.bottom() + 1, width > 0 ? width : area.width(), height);
}

}  // namespace kirva::ui
