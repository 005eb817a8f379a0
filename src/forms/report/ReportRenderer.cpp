/*
 * Draws report pages by scaling millimetres to device pixels, with one factor per target, so the
 * same item code serves printers, PDF files, the preview and plain images. Items are painted in
 * stored order, later ones over earlier ones. writePdf and preview both go through render, while
 * pageImage paints on a QImage without a printer.
 */
#include "forms/report/ReportRenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <stdexcept>

#include "ui/Prompter.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::forms::report {

namespace {

// A paper wider than high is the portrait paper turned (A4 landscape stays A4 for the printer).
void preparePrinter(const ReportDocument& document, QPrinter& printer) {
    // Puts the origin at the paper's corner, where item coordinates start, instead of at the
    // corner of the printable area.
    printer.setFullPage(true);
    const QSizeF paper = document.setup.paper;
    const bool landscape = paper.width() > paper.height();
    // A paper of 297 x 210 mm is passed on as 210 x 297 with the Landscape orientation.
    const QSizeF portrait = landscape ? paper.transposed() : paper;
    printer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void drawItem(QPainter& painter, const ReportItem& item, double pxPerMm) {
    const QRectF rect(item.rect.left() * pxPerMm, item.rect.top() * pxPerMm, item.rect.width() * pxPerMm,
                      item.rect.height() * pxPerMm);
    if (item.kind == ReportItem::Kind::Fill) {
        painter.fillRect(rect, item.color);
        return;
    }
    if (item.kind == ReportItem::Kind::Image) {
        if (!item.image.isNull()) painter.drawImage(rect, item.image);
        return;
    }
    if (item.kind == ReportItem::Kind::Line) {
        // The pen is 0.25 mm wide at any resolution, about 3 px at 300 dpi.
        painter.setPen(QPen(Qt::black, 0.25 * pxPerMm));
        painter.drawLine(rect.topLeft(), rect.topRight());
        return;
    }
    painter.setPen(Qt::black);
    painter.setFont(item.font);
    const int flags = static_cast<int>(item.alignment) | (item.wrap ? Qt::TextWordWrap : 0);
    painter.drawText(rect, flags, item.text);
}

}  // namespace

void ReportRenderer::render(const ReportDocument& document, QPrinter& printer) {
    // The page layout has to be set before the painter begins, so that the first page already has
    // it.
    preparePrinter(document, printer);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível iniciar a impressão do relatório");
    const double pxPerMm = printer.resolution() / 25.4;
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        // The printer already stands on its first page after begin; a call before page 0 would put
        // out a blank sheet.
        if (i > 0) printer.newPage();
        for (const ReportItem& item : document.pages[i].items) drawItem(painter, item, pxPerMm);
    }
    painter.end();
}

QImage ReportRenderer::pageImage(const ReportDocument& document, std::size_t page, double dotsPerInch) {
    const double pxPerMm = dotsPerInch / 25.4;
    // A4 at 96 dpi gives 793 x 1122 px, fractions cut off.
    QImage image(static_cast<int>(document.setup.paper.width() * pxPerMm),
                 static_cast<int>(document.setup.paper.height() * pxPerMm), QImage::Format_RGB32);
    // Point-sized fonts scale with the image's own resolution, so it has to agree with pxPerMm or
    // texts would not match their boxes.
    const int dotsPerMeter = static_cast<int>(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    // An index past the last page yields a blank white page, not an error.
    if (page >= document.pages.size()) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ReportItem& item : document.pages[page].items) drawItem(painter, item, pxPerMm);
    return image;
}

void ReportRenderer::writePdf(const ReportDocument& document, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    render(document, printer);
}

void ReportRenderer::preview(const ReportDocument& document, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog is built so that it opens with the document's paper; render sets it
    // again at each repaint.
    preparePrinter(document, printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName("ReportPreview");
    // The lambda keeps a reference to the document. That holds because the dialog is local and the
    // connection ends with it, before this method returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     ui::guarded([&document](QPrinter* target) { render(document, *target); }));
    ui::prompter().exec(dialog);
}

}  // namespace kirva::forms::report
