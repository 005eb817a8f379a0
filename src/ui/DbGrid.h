#pragma once
// A plain data grid over a dataset: the view's current row is the dataset's
// current record. Enter in a single form selects its next column instead of
// moving the focus (see TF_Single_Form5). A click on a column title emits
// titleClick (the entry-grid form sorts by it with CliqueTitulo). Typing in
// an editable cell starts editing it; Space toggles a check-box cell.

#include <QTableView>

namespace kirva::ui {

class CurrentRowLink;

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The next column, wrapping from the last to the first.
    void selectNextColumn();
    // The field name bound to a column (header data under Qt::UserRole).
    QString fieldName(int column) const;

signals:
    void titleClick(int column);

private:
    CurrentRowLink* link_;
};

}  // namespace kirva::ui
