/*
 * Prints a byte stream as plain lines of text. Opening checks the printer and starts the document;
 * writing collects bytes until a line end and then draws the line, moving to a new page when the
 * current one is full. The document is finished only by `close`, and destroying an open stream
 * aborts it.
 */
#include "platform/QtTextPrinter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>

#include "platform/PortError.h"

namespace kirva::platform {

namespace {

class TextDocument : public OutputStream {
public:
    explicit TextDocument(const std::string& printerName) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
            throw PortOpenError("the printer text device needs a GUI application");
        // Qt quietly turns an unknown printer into PDF output: check first.
        QPrinterInfo info = printerName.empty()
                                ? QPrinterInfo::defaultPrinter()
                                : QPrinterInfo::printerInfo(QString::fromStdString(printerName));
        if (info.isNull()) throw PortOpenError("printer not found: " + printerName);
        printer_.setPrinterName(info.printerName());
        if (!printer_.isValid() || printer_.outputFormat() != QPrinter::NativeFormat)
            throw PortOpenError("printer not usable: " + printerName);
        printer_.setDocName(QStringLiteral("Kirva"));
        if (!painter_.begin(&printer_)) throw PortOpenError("the printer refused the document");
        // Measured against the printer, so the line height is in the same units as the page
        // height.
        QFontMetricsF metrics(painter_.font(), &printer_);
        lineHeight_ = metrics.lineSpacing();
        ascent_ = metrics.ascent();
    }

    ~TextDocument() override {
        if (!painter_.isActive()) return;
        // Has to come before end(), which would otherwise finish the partial document as a normal
        // one.
        printer_.abort();
        painter_.end();
    }

    void write(std::string_view bytes) override {
        if (!painter_.isActive()) throw PortWriteError("the document is closed");
        for (char byte : bytes) take(byte);
    }

    void close() override {
        if (!painter_.isActive()) return;
        // Text after the last line end is still waiting here and would be lost without this.
        if (!pending_.empty()) drawLine();
        if (!painter_.end()) throw PortCloseError("the document could not be finished");
    }

private:
    void take(char byte) {
        // Clears the mark whatever the byte is, so only an LF directly after a CR is skipped. The
        // mark is a member, so a CR LF split across two writes still counts as one line end.
        bool afterCr = std::exchange(pendingCr_, false);
        if (byte == '\n' && afterCr) return;  // the LF of a CR LF
        if (byte == '\n' || byte == '\r') {
            drawLine();
            pendingCr_ = byte == '\r';
            return;
        }
        pending_.push_back(byte);
    }

    void drawLine() {
        // With a page height of 100 and lines of 30, the lines start at 0, 30 and 60; the fourth
        // would end at 120 and opens a new page. The y_ > 0 test stops a line taller than the page
        // from leaving a blank page before it.
        if (y_ + lineHeight_ > printer_.height() && y_ > 0) {
            if (!printer_.newPage()) throw PortWriteError("the printer refused a new page");
            y_ = 0;
        }
        // drawText places the baseline, so the ascent is added to keep the top of the text at y_.
        painter_.drawText(QPointF(0, y_ + ascent_),
                          QString::fromUtf8(pending_.data(), qsizetype(pending_.size())));
        y_ += lineHeight_;
        pending_.clear();
    }

    // Declared before the painter, so it is destroyed after it; a painter must not outlive its
    // device.
    QPrinter printer_;
    QPainter painter_;
    // Bytes of the current line, decoded only when drawn, so a UTF-8 character split across writes
    // stays whole.
    std::string pending_;
    bool pendingCr_ = false;
    qreal lineHeight_ = 0;
    qreal ascent_ = 0;
    qreal y_ = 0;
};

}  // namespace

std::unique_ptr<OutputStream> QtTextPrinter::open(const std::string& printer) {
    return std::make_unique<TextDocument>(printer);
}

}  // namespace kirva::platform
