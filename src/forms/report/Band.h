#pragma once
// One band of a banded report under construction: items placed relative to
// the band's top, in millimetres. A stretching text grows the band to fit.

#include <vector>

#include "forms/report/ReportDocument.h"

namespace kirva::forms::report {

class Band {
public:
    explicit Band(double minimumHeight = 0) : height_(minimumHeight) {}

    // A text in a fixed box; with `stretch` the box grows downwards to hold the wrapped text.
    void text(const QRectF& box, const QString& text, const QFont& font,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop, bool stretch = false);
    void line(double x, double y, double width);
    // A picture stretched to its box; a null image draws nothing.
    void image(const QRectF& box, const QImage& picture);
    // A filled background; add it before the items it lies under.
    void fill(const QRectF& box, const QColor& color);

    double height() const { return height_; }
    const std::vector<ReportItem>& items() const { return items_; }

    // The height in mm that a text needs in the given width.
    static double textHeight(const QString& text, const QFont& font, double widthMm, bool wrap);

private:
    std::vector<ReportItem> items_;
    double height_;
};

}  // namespace kirva::forms::report
