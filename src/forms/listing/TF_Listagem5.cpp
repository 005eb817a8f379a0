/*
 * Fills the inherited page frame with the columns of a grid. The grid overloads of CriaRelatorio
 * find the dataset, describe the columns and pass both to the core overload, which places them one
 * by one through AdicionaColuna. The bands themselves are the only record of what has been placed:
 * the next column's position and the lists of captions and fields are read back from them.
 */
#include "forms/listing/TF_Listagem5.h"

#include "db/Dataset.h"
#include "ui/DbGrid.h"
#include "ui/GridBandedTableView.h"
#include "ui/GridTableView.h"

namespace kirva::forms {

TF_Listagem5* F_Listagem5 = nullptr;

namespace {

constexpr double kColumnGap = 10;

}  // namespace

TF_Listagem5::TF_Listagem5(QObject* parent) : TF_Relatorio_Default5(parent) {
    setObjectName("F_Listagem5");
    // The base constructor has already created these elements, so they are only adjusted here. The
    // logo ends at 2 + 61 = 63, inside the 66 units of the band.
    QRBand2->height = 66;
    QRLabel1->top = 40;
    QRImage1->top = 2;
    QRImage1->height = 61;
    QRShape2->enabled = false;
    // The band's own top line stands in for ShapeRodape, which is disabled below.
    QRBand4->topLine = true;
    ShapeRodape->enabled = false;
    for (QRElement* text : {static_cast<QRElement*>(QRLabel4), static_cast<QRElement*>(QRLabel5),
                            static_cast<QRElement*>(QRSysData1), static_cast<QRElement*>(QRLabel6),
                            static_cast<QRElement*>(QRSysData2)})
        text->top = 4;
    QRLabel5->left = 393;
    QRSysData1->left = 451;
    ColumnHeaderBand1 = new QRBand(this, "ColumnHeaderBand1", 20);
    ColumnHeaderBand1->background = QColor(192, 192, 192);  // silver
    DetailBand1 = new QRBand(this, "DetailBand1", 17);
    DetailBand1->background = Qt::white;
}

void TF_Listagem5::CriaRelatorio(ui::DbGrid* Grid) {
    // A null grid, or one that shows no dataset, gives a null dataset, and the columns are then
    // not described.
    const db::Dataset* dataset = Grid != nullptr ? datasetOfView(*Grid) : nullptr;
    CriaRelatorio(dataset,
                  dataset != nullptr ? describeColumns(*Grid, dataset) : std::vector<ListingColumn>{},
                  GridKind::Plain);
}

void TF_Listagem5::CriaRelatorio(ui::GridTableView* cxGridTV) {
    const db::Dataset* dataset = cxGridTV != nullptr ? datasetOfView(*cxGridTV) : nullptr;
    CriaRelatorio(dataset,
                  dataset != nullptr ? describeColumns(*cxGridTV, dataset) : std::vector<ListingColumn>{},
                  GridKind::TableView);
}

// Only the visible columns of a banded view are listed (CriaRelatorio's core skips the hidden ones).
void TF_Listagem5::CriaRelatorio(ui::GridBandedTableView* cxGridBDTV) {
    const db::Dataset* dataset = cxGridBDTV != nullptr ? datasetOfView(*cxGridBDTV) : nullptr;
    CriaRelatorio(dataset,
                  dataset != nullptr ? describeColumns(*cxGridBDTV, dataset) : std::vector<ListingColumn>{},
                  GridKind::BandedView);
}

void TF_Listagem5::CriaRelatorio(const db::Dataset* dataset, const std::vector<ListingColumn>& columns,
                                 GridKind kind) {
    // Assigned before the null check, so that a null dataset also leaves the report without detail
    // records.
    DataSet = dataset;
    if (dataset == nullptr) return;
    for (const ListingColumn& column : columns) {
        // Hidden columns of the other grid kinds are still listed, with the default section size
        // as their width.
        if (kind == GridKind::BandedView && column.hidden) continue;
        AdicionaColuna(column, kind);
    }
}

// A column bound to no field of the dataset has nothing to list and is left out.
void TF_Listagem5::AdicionaColuna(const ListingColumn& column, GridKind kind) {
    if (column.fieldName.empty()) return;
    const Qt::Alignment alignment =
        (listedRightAligned(kind, column.fieldType) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const bool first = ColumnHeaderBand1->elements().empty();
    // The first column needs its own case, since an empty band has its edge at 0 and the gap would
    // push the column to 10. Columns 100 and 50 wide start at 0 and 110, and the next one at 170.
    const double left = first ? 0 : ColumnHeaderBand1->rightMostEdge() + kColumnGap;

    auto* caption = new QRLabel(ColumnHeaderBand1, QString(), column.caption);
    caption->left = left, caption->top = 2, caption->width = column.width, caption->height = 17;
    caption->font.setBold(true);
    caption->alignment = alignment;
    caption->transparent = true;

    auto* field = new QRDBText(DetailBand1, QString(), column.fieldName);
    field->left = caption->left, field->top = 0, field->width = caption->width, field->height = 17;
    field->alignment = alignment;

    // bandWidth() is read again after the turn. A field ending at 900 is beyond 718, turns the
    // page and then fits within 1046; one ending at 1100 is removed.
    if (field->right() > bandWidth() && !landscape()) turnToLandscape();
    if (field->right() > bandWidth()) {
        // Deleting an element also takes it out of its band, so rightMostEdge() no longer counts
        // it and the next column is tried from the same left.
        delete caption;
        delete field;
    }
}

// Must run only while the page is portrait, as AdicionaColuna ensures, because each call shifts
// the texts again. QRLabel5 goes from 393 to 721, while QRLabel4 stays at the left edge.
void TF_Listagem5::turnToLandscape() {
    setLandscape(true);
    for (QRElement* text : {static_cast<QRElement*>(QRLabel5), static_cast<QRElement*>(QRSysData1),
                            static_cast<QRElement*>(QRLabel6), static_cast<QRElement*>(QRSysData2)})
        text->left += kLandscapeShift;
}

std::vector<QRLabel*> TF_Listagem5::columnCaptions() const {
    std::vector<QRLabel*> out;
    for (QRElement* element : ColumnHeaderBand1->elements())
        if (auto* label = qobject_cast<QRLabel*>(element)) out.push_back(label);
    return out;
}

std::vector<QRDBText*> TF_Listagem5::columnFields() const {
    std::vector<QRDBText*> out;
    for (QRElement* element : DetailBand1->elements())
        if (auto* field = qobject_cast<QRDBText*>(element)) out.push_back(field);
    return out;
}

}  // namespace kirva::forms
