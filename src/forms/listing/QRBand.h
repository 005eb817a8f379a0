#pragma once
// A band of the report frame (page header, column header, detail, page
// footer): a height in units, an optional background and its elements, drawn
// in the order they were added.

#include <QColor>
#include <QObject>
#include <vector>

#include "forms/listing/QRElement.h"

namespace kirva::forms {

class QRBand : public QObject {
    Q_OBJECT
public:
    QRBand(QObject* parent, const QString& name, double bandHeight);

    double height;         // units
    QColor background;     // invalid: transparent
    bool topLine = false;  // a frame line along the band's top edge

    // Elements in drawing order (enabled or not).
    std::vector<QRElement*> elements() const;
    // The right-most edge of the band's elements, in units; 0 when it has none.
    double rightMostEdge() const;
    // Draws the enabled elements `top` mm below the band group's top.
    void draw(report::Band& out, ReportDrawContext context) const;
};

}  // namespace kirva::forms
