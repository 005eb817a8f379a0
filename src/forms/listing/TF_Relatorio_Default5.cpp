/*
 * Creates the fixed header and footer elements, lays the report out into pages and sends them to a
 * preview or a PDF file. document() hands BandedReport a set of callbacks, which complete a copy
 * of one shared context with the record or page number and draw their bands through stack. Derived
 * reports take part by overriding headerBands and detailBand. Preview and writePdf each lay the
 * report out anew, so the data must be ready before either is called.
 */
#include "forms/listing/TF_Relatorio_Default5.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "data/DateFormat.h"
#include "db/Dataset.h"
#include "db/Swallowed.h"
#include "forms/report/BandedReport.h"
#include "forms/report/ReportRenderer.h"
#include "routines/Kirva.h"
#include "ui/Prompter.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::forms {

namespace {

QString emissionText() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate day = now.date();
    const std::string date = data::dateToText(db::TDateTime::fromParts(day.year(), day.month(), day.day()));
    return QString::fromStdString(date) + " " + now.time().toString("hh:mm:ss");
}

}  // namespace

// The bands are children of the report and the elements children of their band, so Qt frees them
// all and the destructor has nothing to delete.
TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* parent)
    : QObject(parent), ReportTitle(tr("Visualização")), logoSource(&routines::LogotipoEmpresa) {
    setObjectName("F_Relatorio_Default5");
    QRBand2 = new QRBand(this, "QRBand2", 50);
    QRImage1 = new QRImage(QRBand2, "QRImage1");
    QRImage1->left = 0, QRImage1->top = 2, QRImage1->width = 120, QRImage1->height = 42;
    QRLabel1 = new QRLabel(QRBand2, "QRLabel1", tr("Título do Relatório"));
    QRLabel1->font = QFont("Arial", 14);
    QRLabel1->left = 200, QRLabel1->top = 14, QRLabel1->width = 518, QRLabel1->height = 24;
    // In portrait the title already ends at 200 + 518 = 718; this keeps it at the right edge when
    // the band widens to 1046.
    QRLabel1->alignToBand = true;
    QRLabel1->alignment = Qt::AlignRight | Qt::AlignVCenter;
    QRShape2 = new QRShape(QRBand2, "QRShape2");
    QRShape2->left = 0, QRShape2->top = 44, QRShape2->width = kLandscapeWidth, QRShape2->height = 6;

    QRBand4 = new QRBand(this, "QRBand4", 26);
    ShapeRodape = new QRShape(QRBand4, "ShapeRodape");
    ShapeRodape->left = 0, ShapeRodape->top = 0, ShapeRodape->width = kLandscapeWidth,
    ShapeRodape->height = 4;
    QRLabel4 = new QRLabel(QRBand4, "QRLabel4", " KIRVA - Sistemas Corporativos");
    QRLabel4->left = 0, QRLabel4->top = 6, QRLabel4->width = 260;
    QRLabel5 = new QRLabel(QRBand4, "QRLabel5", tr("Emissão:"));
    QRLabel5->left = 393, QRLabel5->top = 6, QRLabel5->width = 56;
    QRSysData1 = new QRSysData(QRBand4, "QRSysData1", QRSysData::Data::DateTime);
    QRSysData1->left = 451, QRSysData1->top = 6, QRSysData1->width = 140;
    QRLabel6 = new QRLabel(QRBand4, "QRLabel6", tr("Página:"));
    QRLabel6->left = 610, QRLabel6->top = 6, QRLabel6->width = 56;
    QRSysData2 = new QRSysData(QRBand4, "QRSysData2", QRSysData::Data::PageNumber);
    QRSysData2->left = 668, QRSysData2->top = 6, QRSysData2->width = 50;
    QRSysData2->alignToBand = true;
    QRSysData2->alignment = Qt::AlignRight | Qt::AlignVCenter;
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::QuickRepBeforePrint() { CarregaLogotipo(); }

void TF_Relatorio_Default5::QRBand2BeforePrint() { CarregaLogotipo(); }

// The mark goes first, so a logo that fails is not read again on every page.
void TF_Relatorio_Default5::CarregaLogotipo() {
    // A disabled image returns before the mark is set, so the logo can still load if the image is
    // enabled later.
    if (!QRImage1->enabled || logoLoaded_) return;
    logoLoaded_ = true;
    try {
        QImage picture;
        // An unset logoSource counts as having no logo, and bytes that Qt cannot decode give a
        // null picture.
        const std::optional<db::Blob> bytes = logoSource ? logoSource() : std::nullopt;
        if (bytes && !picture.loadFromData(bytes->data(), static_cast<int>(bytes->size())))
            picture = QImage();
        QRImage1->picture = picture;
    } catch (...) {
        db::reportSwallowed("report logo", std::current_exception());
        QRImage1->picture = QImage();  // a report without its logo still prints
    }
}

// Places the bands one below the other. After a first band 66 units high, the second starts 66 *
// 25.4 / 96, about 17.46 mm, lower. The offset grows in a copy, so the caller's context keeps its
// own top.
report::Band TF_Relatorio_Default5::stack(const std::vector<const QRBand*>& bands,
                                          const ReportDrawContext& context) const {
    report::Band out;
    ReportDrawContext at = context;
    for (const QRBand* band : bands) {
        band->draw(out, at);
        at.top += band->height * kMmPerUnit;
    }
    return out;
}

report::ReportDocument TF_Relatorio_Default5::document() {
    ReportDrawContext context;
    context.bandWidth = bandWidth();
    context.dataset = DataSet;
    // Taken once per layout, so that each page's footer shows the same date and time.
    context.emission = emissionText();

    report::BandedReport layout;
    // The width constants depend on this paper and these margins: 210 - 2 * 10 = 190 mm is about
    // 718 units, and 297 - 20 = 277 mm is about 1046. A change here needs the same change there.
    layout.setup.paper = landscape_ ? QSizeF(297, 210) : QSizeF(210, 297);
    layout.setup.left = layout.setup.right = layout.setup.top = layout.setup.bottom = 10;
    layout.beforePrint = [this] { QuickRepBeforePrint(); };
    layout.header = [this, context] {
        QRBand2BeforePrint();
        return stack(headerBands(), context);
    };
    // Besides covering a missing or closed dataset, the count of 0 keeps a null detailBand() away
    // from stack, which dereferences each band it gets.
    layout.recordCount = [this]() -> std::size_t {
        if (detailBand() == nullptr || DataSet == nullptr || !DataSet->active()) return 0;
        return DataSet->recordCount();
    };
    layout.detail = [this, context](std::size_t record) {
        ReportDrawContext at = context;
        at.record = record;
        return stack({detailBand()}, at);
    };
    layout.footer = [this, context](int page) {
        ReportDrawContext at = context;
        at.pageNumber = page;
        return stack({QRBand4}, at);
    };
    return layout.layout();
}

void TF_Relatorio_Default5::writePdf(const QString& path) {
    report::ReportRenderer::writePdf(document(), path);
}

void TF_Relatorio_Default5::Preview(QWidget* parent) {
    // Laid out once, before the dialog opens; repainting renders these same pages without reading
    // the dataset again. The paint handler holds a reference to laidOut and the dialog a pointer
    // to printer, so both are declared before the dialog and outlive it.
    const report::ReportDocument laidOut = document();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ReportTitle);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName("ReportPreview");
    dialog.setWindowTitle(ReportTitle);
    dialog.setWindowState(Qt::WindowMaximized);
    // The view is a child that the dialog creates itself; if none is found, only the zoom is
    // skipped.
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) view->fitInView();
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        ui::guarded([&laidOut](QPrinter* target) { report::ReportRenderer::render(laidOut, *target); }));
    ui::prompter().exec(dialog);
}

}  // namespace kirva::forms
