/*
 * Lays out reports built from a few lambdas and checks the pages that come out: header first,
 * footer last, details between them and clear of the footer. The helper fills in the record count
 * and the band callbacks, and layout() turns them into pages whose items the assertions reach by
 * position. The last case hands such a document to the renderer and compares the page count of the
 * written PDF with the layout's.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "forms/report/BandedReport.h"
#include "forms/report/ReportRenderer.h"

namespace kirva::forms::report {
namespace {

// The lambdas capture by value because layout() calls them after this function has returned.
BandedReport reportOf(std::size_t records, const QString& detailText = "linha") {
    BandedReport report;
    QFont font("Arial", 9);
    report.header = [font] {
        Band band;
        band.text(QRectF(0, 0, 100, 6), "Cabeçalho", font);
        return band;
    };
    report.recordCount = [records] { return records; };
    report.detail = [font, detailText](std::size_t i) {
        Band band;
        band.text(QRectF(0, 0, 40, 4), QString::number(i), font);
        band.text(QRectF(50, 0, 60, 4), detailText, font, Qt::AlignLeft, true);
        return band;
    };
    report.footer = [font](int page) {
        Band band;
        band.text(QRectF(0, 1, 60, 5), "Pag.: " + QString::number(page), font);
        return band;
    };
    return report;
}

TEST(BandedReport, AnEmptyReportStillHasOnePageWithHeaderAndFooter) {
    const ReportDocument document = reportOf(0).layout();
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(document.pages[0].texts(), QStringList({"Cabeçalho", "Pag.: 1"}));
}

TEST(BandedReport, DetailsFlowOverPagesWithoutReachingTheFooter) {
    const ReportDocument document = reportOf(200).layout();
    ASSERT_GT(document.pages.size(), 2u);
    std::size_t details = 0;
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        const ReportPage& page = document.pages[p];
        EXPECT_EQ(page.texts().first(), "Cabeçalho");
        EXPECT_EQ(page.texts().last(), "Pag.: " + QString::number(p + 1));
        // The footer text sits 1 below the top of its band, so taking 1 off gives the band's top.
        const double footerTop = page.items.back().rect.top() - 1;
        for (std::size_t i = 1; i + 1 < page.items.size(); ++i) {
            EXPECT_LE(page.items[i].rect.bottom(), footerTop + 0.01);
            // A record adds two items, its number and the text; counting the text alone gives 200
            // for 200 records, not 400.
            details += page.items[i].text == "linha" ? 1 : 0;
        }
    }
    EXPECT_EQ(details, 200u);
}

TEST(BandedReport, AStretchingTextGrowsItsBand) {
    const QString longText = QString("palavra ").repeated(200);
    Band shortBand, longBand;
    shortBand.text(QRectF(0, 0, 60, 4), "curto", QFont("Arial", 8), Qt::AlignLeft, true);
    longBand.text(QRectF(0, 0, 60, 4), longText, QFont("Arial", 8), Qt::AlignLeft, true);
    EXPECT_DOUBLE_EQ(shortBand.height(), 4);
    EXPECT_GT(longBand.height(), 40);
}

TEST(ReportRenderer, WritesAPdfWithOnePagePerReportPage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("relatorio.pdf");
    const ReportDocument document = reportOf(200).layout();
    ReportRenderer::writePdf(document, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // [^s] keeps the /Type /Pages tree node from counting as a page.
    const auto pages = QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]"));
    EXPECT_EQ(pages, static_cast<qsizetype>(document.pages.size()));
}

}  // namespace
}  // namespace kirva::forms::report
