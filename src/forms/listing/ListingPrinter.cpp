/*
 * Builds a listing from the first grid pointer that is set, gives it its title and previews it
 * over that grid's window.
 */
#include "forms/listing/ListingPrinter.h"

#include <memory>

#include "forms/listing/TF_Listagem5.h"
#include "ui/DbGrid.h"
#include "ui/GridBandedTableView.h"
#include "ui/GridTableView.h"

namespace kirva::forms {

namespace {

// F_Listagem5 refers to the listing only while it lives.
struct BeingBuilt {
    explicit BeingBuilt(TF_Listagem5* listing) { F_Listagem5 = listing; }
    ~BeingBuilt() { F_Listagem5 = nullptr; }
};

}  // namespace

void printListing(const GridListing& listing) {
    QWidget* owner = nullptr;
    auto report = std::make_unique<TF_Listagem5>();
    // Declared after report and so destroyed before it: F_Listagem5 is null again by the time the
    // listing is freed, also on the early return or an exception.
    BeingBuilt reference(report.get());
    if (listing.grid != nullptr) {
        report->CriaRelatorio(listing.grid);
        owner = listing.grid->window();
    } else if (listing.tableView != nullptr) {
        report->CriaRelatorio(listing.tableView);
        owner = listing.tableView->window();
    } else if (listing.bandedView != nullptr) {
        report->CriaRelatorio(listing.bandedView);
        owner = listing.bandedView->window();
    } else {
        return;
    }
    report->QRLabel1->text = listing.title;
    report->Preview(owner);
}

}  // namespace kirva::forms
