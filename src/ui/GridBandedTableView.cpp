/*
 * Adds a row of band captions above the column headers of a grid. Columns are assigned to bands by
 * model column number, and bandRect works out each band's extent from the current column positions
 * whenever the band row is painted. Resizing, moving or scrolling columns therefore only needs a
 * repaint, while adding a band goes through updateGeometries, which makes room for the row.
 */
#include "ui/GridBandedTableView.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

namespace kirva::ui {

// The row of band captions above the column headers.
class BandHeader : public QWidget {
public:
    explicit BandHeader(GridBandedTableView* view) : QWidget(view), view_(view) {
        setObjectName("bandHeader");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // bandRect answers in viewport coordinates; this shifts them into the band row's own, and
        // is 0 while both share the same left edge.
        const int offset = view_->viewport()->geometry().left() - geometry().left();
        for (int band = 0; band < view_->bandCount(); ++band) {
            QRect r = view_->bandRect(band);
            // A band with no visible column has an empty rectangle and is not drawn.
            if (r.isEmpty()) continue;
            QStyleOptionHeader option;
            option.initFrom(this);
            option.rect = QRect(r.left() + offset, 0, r.width(), height());
            option.text = view_->bandCaption(band);
            option.textAlignment = Qt::AlignCenter;
            option.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        }
    }

private:
    GridBandedTableView* view_;
};

GridBandedTableView::GridBandedTableView(QWidget* parent)
    : GridTableView(parent), bandHeader_(new BandHeader(this)) {
    auto repaint = [this] { bandHeader_->update(); };
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, repaint);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

int GridBandedTableView::addBand(const QString& caption) {
    bands_.push_back(caption);
    // The first band turns the row's height from 0 to that of the column headers, so the layout
    // has to be redone.
    updateGeometries();
    return bandCount() - 1;
}

void GridBandedTableView::setBandCaption(int band, const QString& caption) {
    bands_.at(static_cast<std::size_t>(band)) = caption;
    bandHeader_->update();
}

QString GridBandedTableView::bandCaption(int band) const { return bands_.at(static_cast<std::size_t>(band)); }

void GridBandedTableView::setColumnBand(int column, int band) {
    if (column < 0) return;
    // The list grows on demand, and columns skipped over get -1, no band. Setting column 3 on an
    // empty list leaves 0 to 2 at -1.
    if (static_cast<std::size_t>(column) >= columnBands_.size())
        columnBands_.resize(static_cast<std::size_t>(column) + 1, -1);
    columnBands_[static_cast<std::size_t>(column)] = band;
    bandHeader_->update();
}

int GridBandedTableView::columnBand(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= columnBands_.size()) return -1;
    return columnBands_[static_cast<std::size_t>(column)];
}

QRect GridBandedTableView::bandRect(int band) const {
    QRect span;
    if (model() == nullptr) return span;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (columnBand(column) != band || isColumnHidden(column)) continue;
        // The union grows to the outermost visible columns: one at 100 with width 50 and one at
        // 150 with width 30 give left 100, width 80. If a band's columns are moved apart, the span
        // also covers the columns between them.
        span |= QRect(columnViewportPosition(column), 0, columnWidth(column), 1);
    }
    return span;
}

// The band row takes the space above the column headers.
void GridBandedTableView::updateGeometries() {
    // The base class lays out its own headers first; the margin and header positions below then
    // replace its result.
    GridTableView::updateGeometries();
    const int height = bands_.empty() ? 0 : horizontalHeader()->height();
    QMargins margins = viewportMargins();
    const int headerHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    if (margins.top() != headerHeight + height) {
        // The top margin holds both rows: with headers 24 high and at least one band it is 48, the
        // band row starting 48 above the viewport and the column headers 24 above it.
        margins.setTop(headerHeight + height);
        setViewportMargins(margins);
    }
    // Read after the margins are set, because changing them moves the viewport that both rows are
    // placed against.
    const QRect area = viewport()->geometry();
    horizontalHeader()->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
    bandHeader_->setGeometry(area.left(), area.top() - headerHeight - height, area.width(), height);
    bandHeader_->setVisible(height > 0);
    bandHeader_->update();
}

}  // namespace kirva::ui
