#pragma once
// A laid-out report: pages of positioned items, in millimetres from the
// paper's top-left corner. The banded layout produces it; the renderer draws
// it on any printer (preview, printer, PDF); tests read its texts.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

namespace kirva::forms::report {

struct ReportItem {
    enum class Kind { Text, Line, Image, Fill };
    Kind kind = Kind::Text;
    QRectF rect;  // mm; a line runs from the top-left to the top-right corner
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = false;
    QImage image;  // Image: stretched to the rectangle
    QColor color;  // Fill: the rectangle's background
};

struct ReportPage {
    std::vector<ReportItem> items;
    QStringList texts() const;  // the texts in drawing order
};

struct PageSetup {
    QSizeF paper{210.0, 297.0};  // A4 portrait
    double left = 6.35, right = 6.35, top = 6.35, bottom = 19.05;
    double contentWidth() const { return paper.width() - left - right; }
};

struct ReportDocument {
    PageSetup setup;
    std::vector<ReportPage> pages;
};

}  // namespace kirva::forms::report
