#pragma once
// The entry-grid form's listing: a TF_Listagem5 made from the assigned grid,
// titled, previewed (modal) and freed, also when building or previewing it
// fails. F_Listagem5 points at it meanwhile. The library installs it as the
// form's listing printer at load.

#include "forms/entrygrid/ListingHook.h"

namespace kirva::forms {

void printListing(const GridListing& listing);

}  // namespace kirva::forms
