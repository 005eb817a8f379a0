/*
 * Draws the page number or the emission text, both taken from the drawing context.
 */
#include "forms/listing/QRSysData.h"

namespace kirva::forms {

void QRSysData::draw(report::Band& out, const ReportDrawContext& context) const {
    const QString text = data == Data::PageNumber ? QString::number(context.pageNumber) : context.emission;
    out.text(box(context), text, font, alignment);
}

}  // namespace kirva::forms
