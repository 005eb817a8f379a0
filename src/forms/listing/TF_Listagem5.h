#pragma once
// TF_Listagem5 (U_Listagem5): a listing made at run time from the columns of
// a grid on screen, on the house page frame: one bold caption per column in
// the column header band (ColumnHeaderBand1) and one data field per column in
// the detail band (DetailBand1), placed left to right 10 units apart. When a
// column ends beyond the portrait page the page turns to landscape (once) and
// the footer texts move right by the 328 units gained; a column that fits in
// neither is left out, and a later, narrower one still gets its place.
//
// The caller creates it, fills it once with CriaRelatorio, sets the title
// (QRLabel1), previews it and frees it.

#include "forms/listing/ListingColumn.h"
#include "forms/listing/QRDBText.h"
#include "forms/listing/TF_Relatorio_Default5.h"

namespace kirva::ui {
class DbGrid;
class GridTableView;
class GridBandedTableView;
}  // namespace kirva::ui

namespace kirva::forms {

class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    static constexpr double kLandscapeShift = kLandscapeWidth - kPortraitWidth;  // 328

    explicit TF_Listagem5(QObject* parent = nullptr);

    QRBand* ColumnHeaderBand1;
    QRBand* DetailBand1;

    // One overload per grid kind; each describes the grid's columns and
    // dataset and fills the report from that description.
    void CriaRelatorio(ui::DbGrid* Grid);
    void CriaRelatorio(ui::GridTableView* cxGridTV);
    void CriaRelatorio(ui::GridBandedTableView* cxGridBDTV);
    // The core: a null dataset leaves the listing empty (header and footer only).
    void CriaRelatorio(const db::Dataset* dataset, const std::vector<ListingColumn>& columns, GridKind kind);
    void AdicionaColuna(const ListingColumn& column, GridKind kind);

    // The listed columns' captions and data elements, in order.
    std::vector<QRLabel*> columnCaptions() const;
    std::vector<QRDBText*> columnFields() const;

protected:
    std::vector<const QRBand*> headerBands() const override { return {QRBand2, ColumnHeaderBand1}; }
    const QRBand* detailBand() const override { return DetailBand1; }

private:
    void turnToLandscape();
};

// The listing being built, while the entry-grid form prints one; null otherwise.
extern TF_Listagem5* F_Listagem5;

}  // namespace kirva::forms
