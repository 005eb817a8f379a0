/*
 * Draws the picture into the element's box, converted to millimetres.
 */
#include "forms/listing/QRImage.h"

namespace kirva::forms {

void QRImage::draw(report::Band& out, const ReportDrawContext& context) const {
    out.image(box(context), picture);
}

}  // namespace kirva::forms
