#pragma once
// A grid table view over a dataset, keyboard first: arrows and Tab move
// between cells, typing in an editable cell starts editing it, Enter commits
// (and, when enterMovesToNextCell, goes on to the next cell, wrapping to the
// next row), Space toggles a check-box cell. The view's current row is the
// dataset's current record. A footer row shows a summary (the row count)
// under one column, as "Total:" followed by the count with thousands
// separators. A click on a column header emits columnHeaderClick and then
// toggles the header's sort indicator (ascending first); the view itself never
// reorders rows: the screen re-queries (CliqueTituloCxGrid).

#include <QLabel>
#include <QTableView>

namespace kirva::ui {

class CurrentRowLink;

class GridTableView : public QTableView {
    Q_OBJECT
public:
    explicit GridTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The column under which the footer shows its count.
    void setFooterColumn(int column);
    void setFooterPrefix(const QString& prefix);
    void setFooterVisible(bool visible);
    QString footerText() const { return footer_->text(); }
    QLabel* footer() const { return footer_; }

    void setEnterMovesToNextCell(bool on) { enterMovesToNextCell_ = on; }
    // Down on the last row appends a row to the dataset (as a data grid does).
    void setAppendFromLastRow(bool on) { appendFromLastRow_ = on; }

    // The field name bound to a column (header data under Qt::UserRole).
    QString fieldName(int column) const;
    // Whether the column's header shows ascending sort.
    bool sortedAscending(int column) const;

    // "Total:" + 1.234 (the display format "Total:,0").
    static QString countText(const QString& prefix, long long count);

signals:
    void columnHeaderClick(int column);

protected:
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // The bottom margin the footer takes (0 when hidden).
    int footerHeight() const;

private:
    void refreshFooter();
    void headerClicked(int column);
    void moveToNextCell();
    QLabel* footer_;
    CurrentRowLink* link_;
    int footerColumn_ = 0;
    QString prefix_ = "Total:";
    bool footerVisible_ = true;
    bool enterMovesToNextCell_ = false;
    bool appendFromLastRow_ = false;
    int sortColumn_ = -1;  // the view's sort as shown by the header's indicator
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace kirva::ui
