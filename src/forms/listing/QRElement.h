#pragma once
// A printable element of a report band, placed in report units (1/96 inch,
// the units of a report designed on screen: A4 portrait with 10 mm margins is
// 718 units wide). Each element is a named child of its band, so tests and
// translations find it by objectName.

#include <QFont>
#include <QObject>
#include <QRectF>

#include "forms/report/Band.h"

namespace kirva::db {
class Dataset;
}

namespace kirva::forms {

class QRBand;

// What an element needs to draw itself in one band instance.
struct ReportDrawContext {
    double bandWidth = 0;  // units
    double top = 0;        // mm from the band group's top
    const db::Dataset* dataset = nullptr;
    std::size_t record = 0;
    int pageNumber = 1;
    QString emission;  // date and time the report was laid out
};

constexpr double kMmPerUnit = 25.4 / 96.0;

class QRElement : public QObject {
    Q_OBJECT
public:
    QRElement(QRBand* band, const QString& name);

    double left = 0, top = 0, width = 64, height = 17;  // units
    bool enabled = true;
    bool alignToBand = false;  // kept at the band's right edge, whatever its left
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QFont font = QFont("Arial", 10);

    double right() const { return left + width; }
    // The element's box in mm inside the band group, honouring alignToBand.
    QRectF box(const ReportDrawContext& context) const;
    virtual void draw(report::Band& out, const ReportDrawContext& context) const = 0;
};

}  // namespace kirva::forms
