#pragma once
// A plain data grid: Enter in a single form selects its next column instead
// of moving the focus (see TF_Single_Form5). Grid table views (GridTableView)
// keep Enter for themselves.

#include <QTableView>

namespace kirva::ui {

class DbGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // The next column, wrapping from the last to the first.
    void selectNextColumn();
};

}  // namespace kirva::ui
