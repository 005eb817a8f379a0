/*
 * Finds a band's elements among its QObject children and draws them into a report band.
 */
#include "forms/listing/QRBand.h"

#include <algorithm>

namespace kirva::forms {

QRBand::QRBand(QObject* parent, const QString& name, double bandHeight)
    : QObject(parent), height(bandHeight) {
    setObjectName(name);
}

std::vector<QRElement*> QRBand::elements() const {
    std::vector<QRElement*> out;
    // Qt keeps children in the order they were added and drops a deleted one, so no separate list
    // has to be kept in step.
    for (QObject* child : children())
        if (auto* element = qobject_cast<QRElement*>(child)) out.push_back(element);
    return out;
}

double QRBand::rightMostEdge() const {
    double edge = 0;
    for (const QRElement* element : elements()) edge = std::max(edge, element->right());
    return edge;
}

void QRBand::draw(report::Band& out, ReportDrawContext context) const {
    // context.top is already in millimetres, while the width and height are units: a height of 20
    // becomes 20 * 25.4 / 96, about 5.29 mm.
    const QRectF area(0, context.top, context.bandWidth * kMmPerUnit, height * kMmPerUnit);
    if (background.isValid()) out.fill(area, background);
    if (topLine) out.line(0, context.top, area.width());
    for (const QRElement* element : elements())
        if (element->enabled) element->draw(out, context);
    // An empty strip keeps the band's full height even when its elements end above it.
    out.fill(QRectF(0, area.bottom(), 0, 0), Qt::transparent);
}

}  // namespace kirva::forms
