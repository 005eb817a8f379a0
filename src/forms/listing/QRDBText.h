#pragma once
// A data field of the detail band: the text of one field of the report's
// dataset in the record being printed.

#include <string>

#include "forms/listing/QRElement.h"

namespace kirva::forms {

class QRDBText : public QRElement {
    Q_OBJECT
public:
    QRDBText(QRBand* band, const QString& name, std::string fieldName)
        : QRElement(band, name), DataField(std::move(fieldName)) {}

    std::string DataField;

    void draw(report::Band& out, const ReportDrawContext& context) const override;
    // The field's text in the context's record; empty without a dataset or such a field.
    QString valueText(const ReportDrawContext& context) const;
};

}  // namespace kirva::forms
