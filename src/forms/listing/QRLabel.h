#pragma once
// A fixed text of a band (titles, captions, footer texts).

#include <QString>

#include "forms/listing/QRElement.h"

namespace kirva::forms {

class QRLabel : public QRElement {
    Q_OBJECT
public:
    QRLabel(QRBand* band, const QString& name, const QString& caption = QString())
        : QRElement(band, name), text(caption) {}

    QString text;
    bool transparent = true;

    void draw(report::Band& out, const ReportDrawContext& context) const override;
};

}  // namespace kirva::forms
