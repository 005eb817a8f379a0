/*
 * Keeps a footer label and a sort record beside an ordinary table view, and routes Enter and Down
 * so that they can walk the cells and append records. Model resets and row changes lead to
 * refreshFooter, which rewrites the text, while updateGeometries places the label below the rows.
 * Enter reaches moveToNextCell by two paths: keyPressEvent when no editor is open, closeEditor
 * when one has just committed.
 */
#include "ui/GridTableView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>

#include "db/Dataset.h"
#include "ui/CurrentRowLink.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::ui {

GridTableView::GridTableView(QWidget* parent)
    : QTableView(parent), footer_(new QLabel(this)), link_(new CurrentRowLink(this)) {
    footer_->setObjectName("footer");
    footer_->setFrameShape(QFrame::Panel);
    footer_->setFrameShadow(QFrame::Sunken);
    footer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GridTableView::headerClicked);
    verticalHeader()->hide();
    // No model is set yet, so the footer starts as "Total:0".
    refreshFooter();
}

QString GridTableView::countText(const QString& prefix, long long count) {
    // The locale is fixed, so the separators follow neither the system nor the chosen interface
    // language. Nothing is put between the parts: "Total:" and 1234567 give "Total:1.234.567".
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
    // Must follow QTableView::setModel, which installs a new selection model; before it the view
    // would still hold the old one.
    link_->attach(this);
    refreshFooter();
}

QString GridTableView::fieldName(int column) const {
    return model() != nullptr ? model()->headerData(column, Qt::Horizontal, Qt::UserRole).toString()
                              : QString();
}

bool GridTableView::sortedAscending(int column) const {
    return sortColumn_ == column && sortOrder_ == Qt::AscendingOrder;
}

// Handlers see the sort as it was before the click (the header has already
// flipped its indicator by then, so the view keeps its own record).
void GridTableView::headerClicked(int column) {
    // With no sort yet, a click on column 2 reads false here and ends ascending; a second click
    // reads true and ends descending. A click on another column starts at ascending again.
    const bool ascending = sortedAscending(column);
    emit columnHeaderClick(column);
    sortColumn_ = column;
    sortOrder_ = ascending ? Qt::DescendingOrder : Qt::AscendingOrder;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, sortOrder_);
}

void GridTableView::setFooterColumn(int column) {
    footerColumn_ = column;
    updateGeometries();
}

void GridTableView::setFooterPrefix(const QString& prefix) {
    prefix_ = prefix;
    refreshFooter();
}

void GridTableView::setFooterVisible(bool visible) {
    // Kept apart from the label's own state because footerHeight needs the wish, and isVisible()
    // stays false until the window itself is shown.
    footerVisible_ = visible;
    footer_->setVisible(visible);
    updateGeometries();
}

void GridTableView::refreshFooter() {
    footer_->setText(countText(prefix_, model() != nullptr ? model()->rowCount() : 0));
}

int GridTableView::footerHeight() const { return footerVisible_ ? fontMetrics().height() + 8 : 0; }

// The footer sits in a margin below the rows, under its column. QTableView
// sets the top and left margins for its headers; only the bottom one is ours.
void GridTableView::updateGeometries() {
    QTableView::updateGeometries();
    const int height = footerHeight();
    // Read after the base call and changed only at the bottom, so the header margins just set
    // survive. An equal height skips the write and the new layout it would cause.
    QMargins margins = viewportMargins();
    if (margins.bottom() != height) {
        margins.setBottom(height);
        setViewportMargins(margins);
    }
    // Taken after the margin is in place. QRect::bottom() is the last row inside, so a viewport
    // with top 24 and height 200 ends at 223 and the footer starts at 224.
    const QRect area = viewport()->geometry();
    const int x = area.left() + columnViewportPosition(footerColumn_);
    const int width = columnWidth(footerColumn_);
    // A column of width 0, such as a hidden one, gives the footer the viewport's whole width.
    footer_->setGeometry(x, area.bottom() + 1, width > 0 ? width : area.width(), height);
}

void GridTableView::moveToNextCell() {
    if (model() == nullptr) return;
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : 0;
    // Without a current cell the walk starts before column 0, so the first step lands on the first
    // visible column of row 0.
    int column = current.isValid() ? current.column() : -1;
    const int columns = model()->columnCount();
    do {
        ++column;
    } while (column < columns && isColumnHidden(column));
    // Past the last visible column the walk wraps. With 4 columns and column 2 hidden, (5, 1) goes
    // to (5, 3), and (5, 3) goes to (6, 0).
    if (column >= columns) {
        column = 0;
        while (column < columns && isColumnHidden(column)) ++column;
        if (row + 1 >= model()->rowCount()) {
            if (!appendFromLastRow_) return;
            db::Dataset* dataset = datasetOf(this);
            if (dataset == nullptr) return;
            dataset->append();  // the link makes the new row current
            // Counted again because the append has changed the number of rows.
            row = model()->rowCount() - 1;
        } else {
            ++row;
        }
    }
    setCurrentIndex(model()->index(row, column));
}

void GridTableView::keyPressEvent(QKeyEvent* event) {
    // Appending or committing can throw, and the exception is dealt with here instead of passing
    // through Qt's event code.
    try {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // While an editor is open Enter belongs to it, and the move is made in closeEditor after
        // the commit.
        if (enter && enterMovesToNextCell_ && state() != EditingState &&
            event->modifiers() == Qt::NoModifier) {
            moveToNextCell();
            return;
        }
        if (event->key() == Qt::Key_Down && appendFromLastRow_ && model() != nullptr &&
            currentIndex().row() == model()->rowCount() - 1) {
            if (db::Dataset* dataset = datasetOf(this)) {
                // Saved before the append, which moves the current cell; the user stays in the
                // same column of the new row.
                const int column = currentIndex().column();
                dataset->append();
                setCurrentIndex(model()->index(model()->rowCount() - 1, column));
                return;
            }
        }
        QTableView::keyPressEvent(event);
    } catch (...) {
        handleException(std::current_exception());
    }
}

void GridTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (hint == QAbstractItemDelegate::SubmitModelCache && enterMovesToNextCell_) {
        // Qt's delegates send SubmitModelCache on Enter. NoHint closes the editor without the
        // model submit that the base class ties to that hint, and closing comes first because the
        // move changes the current cell.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        moveToNextCell();
        return;
    }
    QTableView::closeEditor(editor, hint);
}

}  // namespace kirva::ui
