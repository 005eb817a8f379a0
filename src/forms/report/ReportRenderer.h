#pragma once
// Draws a laid-out report on a printer (a real one, the preview's or a PDF
// file), one printer page per report page.

#include <QImage>
#include <QString>

#include "forms/report/ReportDocument.h"

class QPrinter;
class QWidget;

namespace kirva::forms::report {

class ReportRenderer {
public:
    // Paper size and margins of the printer follow the document; throws
    // std::runtime_error when the printer cannot start.
    static void render(const ReportDocument& document, QPrinter& printer);
    static void writePdf(const ReportDocument& document, const QString& path);
    // One page on a white image at the given resolution (screenshots, checks of the drawing).
    static QImage pageImage(const ReportDocument& document, std::size_t page, double dotsPerInch);
    // The preview dialog (from which the user prints), shown through the prompter.
    static void preview(const ReportDocument& document, QWidget* parent);
};

}  // namespace kirva::forms::report
