#pragma once
// A horizontal line from its left to the band's right edge, through the middle
// of its box (the rules under the header and above the footer).

#include "forms/listing/QRElement.h"

namespace kirva::forms {

class QRShape : public QRElement {
    Q_OBJECT
public:
    using QRElement::QRElement;

    void draw(report::Band& out, const ReportDrawContext& context) const override;
};

}  // namespace kirva::forms
