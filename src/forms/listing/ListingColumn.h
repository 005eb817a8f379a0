#pragma once
// What a listing needs of one grid column, whatever the grid: its caption,
// its width on screen (pixels, which are report units), the dataset field it
// shows, that field's type and whether the column is hidden on screen.

#include <QString>
#include <string>
#include <vector>

#include "db/Value.h"

class QTableView;

namespace kirva::db {
class Dataset;
}

namespace kirva::forms {

// The grid kinds a listing is made from; they differ in which columns are
// listed (a banded view lists only its visible ones) and in alignments.
enum class GridKind { Plain, TableView, BandedView };

struct ListingColumn {
    QString caption;
    double width = 0;
    std::string fieldName;  // empty: bound to no field of the dataset
    db::ColumnClass fieldType = db::ColumnClass::Other;
    bool hidden = false;
};

// Numbers right-aligned in every grid; texts and date-times too in the grid views.
bool listedRightAligned(GridKind kind, db::ColumnClass fieldType);

// The dataset behind a view's model (through any proxies); null when it shows none.
db::Dataset* datasetOfView(const QTableView& view);
// The view's columns in column order, hidden ones included. A hidden column's
// width is the header's default section size (Qt forgets a hidden section's width).
std::vector<ListingColumn> describeColumns(const QTableView& view, const db::Dataset* dataset);

}  // namespace kirva::forms
