/*
 * Keeps a single printer for the whole program in a function-local static, created empty on first
 * use and exchanged by swapping.
 */
#include "forms/entrygrid/ListingHook.h"

namespace kirva::forms {

namespace {
ListingPrinter& installed() {
    static ListingPrinter printer;
    return printer;
}
}  // namespace

ListingPrinter setListingPrinter(ListingPrinter printer) {
    std::swap(installed(), printer);
    return printer;
}

void printGridListing(const GridListing& listing) {
    if (installed()) installed()(listing);
}

}  // namespace kirva::forms
