/*
 * Draws a horizontal line whose length follows the band's width, not the element's own width.
 */
#include "forms/listing/QRShape.h"

namespace kirva::forms {

void QRShape::draw(report::Band& out, const ReportDrawContext& context) const {
    const QRectF area = box(context);
    out.line(area.left(), area.top() + area.height() / 2, (context.bandWidth - left) * kMmPerUnit);
}

}  // namespace kirva::forms
