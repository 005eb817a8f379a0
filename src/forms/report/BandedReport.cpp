/*
 * Fills pages from top to bottom with the bands the callbacks return, shifting their items from
 * band to paper coordinates. The loop tests its condition last, so a report without records still
 * gets one page with whatever header and footer are set.
 */
#include "forms/report/BandedReport.h"

namespace kirva::forms::report {

namespace {

void place(ReportPage& page, const Band& band, double left, double top) {
    for (ReportItem item : band.items()) {
        item.rect.translate(left, top);
        page.items.push_back(item);
    }
}

}  // namespace

ReportDocument BandedReport::layout() const {
    if (beforePrint) beforePrint();
    ReportDocument document;
    document.setup = setup;
    const double pageBottom = setup.paper.height() - setup.bottom;
    // Counted once, after beforePrint, so records that callback prepares are included.
    const std::size_t records = recordCount ? recordCount() : 0;

    std::size_t record = 0;
    do {
        ReportPage page;
        const int pageNumber = static_cast<int>(document.pages.size()) + 1;
        // Built before the details because its height decides where they stop: on the default
        // paper 297 - 19.05 = 277.95, and a 10 mm footer leaves 267.95.
        const Band footerBand = footer ? footer(pageNumber) : Band();
        const double detailBottom = pageBottom - footerBand.height();
        double y = setup.top;
        if (header) {
            const Band headerBand = header();
            place(page, headerBand, setup.left, y);
            y += headerBand.height();
        }
        bool placedOne = false;
        while (record < records && detail) {
            // A band that does not fit is discarded and requested again for the next page, so
            // detail can run twice for one record.
            const Band band = detail(record);
            // A band taller than a whole page still goes on a page of its own.
            if (y + band.height() > detailBottom && placedOne) break;
            place(page, band, setup.left, y);
            y += band.height();
            placedOne = true;
            ++record;
        }
        place(page, footerBand, setup.left, detailBottom);
        document.pages.push_back(std::move(page));
    } while (record < records);
    return document;
}

}  // namespace kirva::forms::report
