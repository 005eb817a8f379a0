#pragma once
// A picture stretched to its box (the company logo of the page header).

#include <QImage>

#include "forms/listing/QRElement.h"

namespace kirva::forms {

class QRImage : public QRElement {
    Q_OBJECT
public:
    using QRElement::QRElement;

    QImage picture;  // null: the box stays empty

    void draw(report::Band& out, const ReportDrawContext& context) const override;
};

}  // namespace kirva::forms
