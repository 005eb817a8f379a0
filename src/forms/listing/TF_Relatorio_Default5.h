#pragma once
// TF_Relatorio_Default5 (U_Relatorio_Default5): the house page frame of the
// framework's reports. A4 portrait with 10 mm margins, Arial 10; page header
// QRBand2 with the company logo (QRImage1), the title (QRLabel1) and a rule
// (QRShape2); page footer QRBand4 with the firm's name, the emission date and
// time and the page number. The logo is read once per report instance, before
// the report and before each page header prints; a missing or unreadable
// logo leaves its box empty and never fails the report.

#include <QObject>
#include <functional>
#include <optional>

#include "db/Value.h"
#include "forms/listing/QRBand.h"
#include "forms/listing/QRImage.h"
#include "forms/listing/QRLabel.h"
#include "forms/listing/QRShape.h"
#include "forms/listing/QRSysData.h"
#include "forms/report/ReportDocument.h"

class QWidget;

namespace kirva::db {
class Dataset;
}

namespace kirva::forms {

class TF_Relatorio_Default5 : public QObject {
    Q_OBJECT
public:
    static constexpr double kPortraitWidth = 718;    // units: 190 mm
    static constexpr double kLandscapeWidth = 1046;  // units: 277 mm

    explicit TF_Relatorio_Default5(QObject* parent = nullptr);
    ~TF_Relatorio_Default5() override;

    QRBand* QRBand2;
    QRImage* QRImage1;
    QRLabel* QRLabel1;
    QRShape* QRShape2;
    QRBand* QRBand4;
    QRLabel* QRLabel4;
    QRLabel* QRLabel5;
    QRSysData* QRSysData1;
    QRLabel* QRLabel6;
    QRSysData* QRSysData2;
    QRShape* ShapeRodape;

    QString ReportTitle;                   // the preview window's title
    const db::Dataset* DataSet = nullptr;  // one detail band per record; none: no details

    bool landscape() const { return landscape_; }
    void setLandscape(bool on) { landscape_ = on; }
    // The printable width of the page in units.
    double bandWidth() const { return landscape_ ? kLandscapeWidth : kPortraitWidth; }

    virtual void QuickRepBeforePrint();
    virtual void QRBand2BeforePrint();
    void CarregaLogotipo();
    // Where the logo comes from (the current company's, LogotipoEmpresa, by default).
    std::function<std::optional<db::Blob>()> logoSource;

    // The report laid out as it prints (runs the before-print events).
    report::ReportDocument document();
    // The preview, maximised and zoomed to the whole page; printing and PDF from there.
    void Preview(QWidget* parent = nullptr);
    void writePdf(const QString& path);

protected:
    // Bands printed at the top of every page, in order (the page header first).
    virtual std::vector<const QRBand*> headerBands() const { return {QRBand2}; }
    // The band printed once per record; none in the plain frame.
    virtual const QRBand* detailBand() const { return nullptr; }

private:
    report::Band stack(const std::vector<const QRBand*>& bands, const ReportDrawContext& context) const;
    bool landscape_ = false;
    bool logoLoaded_ = false;
};

}  // namespace kirva::forms
