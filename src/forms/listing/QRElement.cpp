/*
 * Ties an element to its band, which owns it, and works out its box in millimetres.
 */
#include "forms/listing/QRElement.h"

#include "forms/listing/QRBand.h"

namespace kirva::forms {

QRElement::QRElement(QRBand* band, const QString& name) : QObject(band) { setObjectName(name); }

QRectF QRElement::box(const ReportDrawContext& context) const {
    // With alignToBand, an element 518 wide in a band of 1046 starts at 528.
    const double x = alignToBand ? context.bandWidth - width : left;
    return QRectF(x * kMmPerUnit, context.top + top * kMmPerUnit, width * kMmPerUnit, height * kMmPerUnit);
}

}  // namespace kirva::forms
