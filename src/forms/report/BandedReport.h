#pragma once
// A small banded report: a page header, one detail band per record (its height
// grows with its text) and a page footer, laid out on pages of a PageSetup.
// Bands are produced by callbacks, so the report reads its data when laid out.

#include <functional>

#include "forms/report/Band.h"
#include "forms/report/ReportDocument.h"

namespace kirva::forms::report {

class BandedReport {
public:
    PageSetup setup;
    std::function<void()> beforePrint;  // runs before every layout
    std::function<Band()> header;       // on every page
    std::function<std::size_t()> recordCount;
    std::function<Band(std::size_t record)> detail;
    std::function<Band(int pageNumber)> footer;  // at the bottom of every page

    ReportDocument layout() const;
};

}  // namespace kirva::forms::report
