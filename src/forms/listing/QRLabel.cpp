/*
 * Draws the label's text with its own font and alignment.
 */
#include "forms/listing/QRLabel.h"

namespace kirva::forms {

void QRLabel::draw(report::Band& out, const ReportDrawContext& context) const {
    out.text(box(context), text, font, alignment);
}

}  // namespace kirva::forms
