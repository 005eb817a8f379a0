#pragma once
// The seam between the entry-grid form's print button and the listing
// report: the listing module installs the printer that creates the listing
// for one grid, sets its title, previews it (modal) and frees it.

#include <QString>
#include <functional>

namespace kirva::ui {
class DbGrid;
class GridTableView;
class GridBandedTableView;
}  // namespace kirva::ui

namespace kirva::forms {

// One of the three grids is set.
struct GridListing {
    ui::DbGrid* grid = nullptr;
    ui::GridTableView* tableView = nullptr;
    ui::GridBandedTableView* bandedView = nullptr;
    QString title;
};

using ListingPrinter = std::function<void(const GridListing&)>;

// Returns the previous printer (tests restore it).
ListingPrinter setListingPrinter(ListingPrinter printer);
// Runs the installed printer; nothing when none is installed.
void printGridListing(const GridListing& listing);

}  // namespace kirva::forms
