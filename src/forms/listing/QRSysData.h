#pragma once
// A system value of the page footer: the emission date and time, or the page number.

#include "forms/listing/QRElement.h"

namespace kirva::forms {

class QRSysData : public QRElement {
    Q_OBJECT
public:
    enum class Data { DateTime, PageNumber };
    QRSysData(QRBand* band, const QString& name, Data shown) : QRElement(band, name), data(shown) {}

    Data data;

    void draw(report::Band& out, const ReportDrawContext& context) const override;
};

}  // namespace kirva::forms
