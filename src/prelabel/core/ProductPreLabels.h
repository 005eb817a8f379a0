#pragma once
// The widget-free half of the product pre-label screen: its lists (products
// programmed for a line and day, production orders, pieces table) with the
// rules that keep them consistent, and the generation of pre-labels with their
// hand-over to the label engine. The screen binds its boxes and grids to this
// object and runs these steps from its handlers; tests drive it directly.

#include <functional>
#include <memory>
#include <string>

#include "db/Dataset.h"
#include "db/Value.h"
#include "engine/EngineServices.h"
#include "engine/TEtiqueta.h"
#include "prelabel/PreLabelContext.h"

namespace kirva::prelabel {

class ProductPreLabels {
public:
    explicit ProductPreLabels(PreLabelContext& context, const std::string& databaseAlias = "Data_Base");
    // On a screen's own main list (the base form's MainTable), which this object configures.
    ProductPreLabels(PreLabelContext& context, db::Dataset& mainTable,
                     const std::string& databaseAlias = "Data_Base");
    ProductPreLabels(const ProductPreLabels&) = delete;
    ProductPreLabels& operator=(const ProductPreLabels&) = delete;

private:
    ProductPreLabels(PreLabelContext& context, std::unique_ptr<db::Dataset> own,
                     const std::string& databaseAlias, db::Dataset* mainTable = nullptr);
    std::unique_ptr<db::Dataset> ownMainTable_;

public:
    db::Dataset& MainTable;   // products of the line and day (a working copy, never written back)
    db::Dataset Q_OP;         // open production orders of the date
    db::Dataset Q_QtdePecas;  // pieces rows of the current product; every change written at once

    // The line the overview hands over before each showing.
    void setLinhaProducao(double idLinhaProducao) { lineId_ = idLinhaProducao; }
    double linhaProducao() const { return lineId_; }
    // The modes, from the chosen line's settings.
    bool piecesMode() const;
    bool orderMode() const;
    bool alphanumericMode() const;

    // The screen's boxes: programming date (date box) and chosen order (order box's key).
    db::TDateTime programmingDate;
    db::Value orderKey = 0.0;
    // While true, moving to another product reloads its pieces rows.
    bool vAtualiza = true;

    // Reopens the order list for the date and chooses its first order (0 when none).
    void openOrders();
    // Reopens the product list with this margin (percent), then the first product's pieces.
    void atualizarProdutos(double margin);
    // The pieces rows of the current product (copied forward when it has none for the date).
    void carregarPecas();
    // "Gerar" of the current product := the sum of its pieces rows' label counts.
    void totalizarEtiquetas();
    // A new date in pieces mode: both lists are closed until the next refresh.
    void closeLists();

    // Printing. Sends every checked product in list order; false when an
    // inactive layout stopped it (the warning has been given).
    bool sendChecked();
    // The labels of the current product; false after the inactive-layout warning.
    bool enviarImpressao();
    // Records one pre-label of the current product (and pieces row) and returns its id.
    double gerarEtiqueta();

    // Preview. The label the current product would print, filled from its
    // layout as the print job fills it, with nothing recorded: the pre-label
    // row the statement reads exists only inside a transaction that is rolled
    // back, and its box number is 0. `problem` says why there is no label.
    struct LabelPreview {
        enum class Problem { None, NoProduct, NoLayout, InactiveLayout, NotATemplate, NoRow, Busy, Failed };
        std::string zpl;         // the first label, empty when there is none
        std::string resolution;  // "1" 203 dpi, "2" 300 dpi, "3" 600 dpi
        Problem problem = Problem::None;
        std::string error;  // the failure's own text (Failed)
    };
    LabelPreview previewLabel();
    // What the current product's preview depends on besides the database: the
    // line, product, family, order and pieces.
    std::string previewKey() const;

    // The warning for an inactive or missing layout; the screen shows it.
    std::function<void(const std::string&)> warn;
    // Hands a request to the engine; by default CriarEtq with `engineServices`.
    std::function<void(const engine::TEtiqueta&)> handOver;
    engine::EngineServices engineServices;  // empty: the engine's process-wide defaults

private:
    void openPieces();
    void refuseZeroWeight();
    void setUpPieces();
    engine::TEtiqueta baseRequest(const db::Value& idLayout, const db::Value& idIdioma) const;
    void handOverRequest(engine::TEtiqueta pedido, double id, double pecas);
    // Writes the pre-label row `id` of the current product (and pieces row).
    void recordPreLabel(double id);
    // The pieces of the current pieces row; null outside pieces mode or without one.
    db::Value currentPieces() const;

    PreLabelContext& context_;
    std::string alias_;
    double lineId_ = 0;
};

// The margin box's text as a number: blanks around it allowed, "," or "." as
// the decimal separator; anything else fails with a conversion error.
double marginFromText(const std::string& text);

}  // namespace kirva::prelabel
