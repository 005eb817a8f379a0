/*
 * Turns calls for texts, lines, pictures and fills into items in millimetres and keeps a running
 * height that starts at the constructor's minimum and only grows. Items are stored in call order,
 * which is later the drawing order. A stretching text is the one item whose content is measured;
 * the others take their box as given.
 */
#include "forms/report/Band.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>

namespace kirva::forms::report {

namespace {

constexpr double kMeasureDpi = 300.0;

// Fonts are measured on an image at a printer's resolution, so the layout
// does not depend on the screen.
const QImage& measureDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // Qt wants dots per metre: 300 / 0.0254 gives 11811 after truncation.
        const int dotsPerMeter = static_cast<int>(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

}  // namespace

double Band::textHeight(const QString& text, const QFont& font, double widthMm, bool wrap) {
    const QFontMetricsF metrics(font, &measureDevice());
    const double pxPerMm = kMeasureDpi / 25.4;
    if (!wrap) return metrics.height() / pxPerMm;
    // The 1e9 height leaves only the width to limit the text; 100 mm become about 1181 px.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, widthMm * pxPerMm, 1e9),
                                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    // An empty text still takes the height of one line.
    return std::max(bounds.height(), metrics.height()) / pxPerMm;
}

void Band::text(const QRectF& box, const QString& text, const QFont& font, Qt::Alignment alignment,
                bool stretch) {
    ReportItem item;
    item.rect = box;
    item.text = text;
    item.font = font;
    item.alignment = alignment;
    item.wrap = stretch;
    // The given height is a minimum: a 5 mm box whose text needs 12 mm becomes 12 mm, a 20 mm box
    // stays as it is.
    if (stretch) item.rect.setHeight(std::max(box.height(), textHeight(text, font, box.width(), true)));
    // The bottom edge counts, not the height: a box at y = 4 that is 12 mm high needs a band of 16
    // mm.
    height_ = std::max(height_, item.rect.bottom());
    items_.push_back(item);
}

void Band::line(double x, double y, double width) {
    ReportItem item;
    item.kind = ReportItem::Kind::Line;
    item.rect = QRectF(x, y, width, 0);
    height_ = std::max(height_, y);
    items_.push_back(item);
}

void Band::image(const QRectF& box, const QImage& picture) {
    ReportItem item;
    item.kind = ReportItem::Kind::Image;
    item.rect = box;
    item.image = picture;
    height_ = std::max(height_, box.bottom());
    items_.push_back(item);
}

void Band::fill(const QRectF& box, const QColor& color) {
    ReportItem item;
    item.kind = ReportItem::Kind::Fill;
    item.rect = box;
    item.color = color;
    height_ = std::max(height_, box.bottom());
    items_.push_back(item);
}

}  // namespace kirva::forms::report
