// The preview of a product's pre-label: the label filled exactly as the print
// job would fill it for the next pre-label of the current product, with
// nothing left behind. The pre-label row the layout's statement reads is
// written inside a transaction that is rolled back; the transaction holds the
// connection's lock for those few statements, so no engine run sees the row.

#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/printjob/LabelParameters.h"
#include "engine/printjob/LayoutHeader.h"
#include "prelabel/core/ProductPreLabels.h"
#include "prelabel/core/ProductStatements.h"
#include "printing/labels/EtiquetaZPL.h"
#include "printing/labels/LabelLayout.h"

namespace kirva::prelabel {

namespace {

// The box number of a previewed label: no pre-label has it (the sequence starts at 1).
constexpr double kPreviewId = 0;

}  // namespace

std::string ProductPreLabels::previewKey() const {
    if (!MainTable.active() || MainTable.isEmpty()) return {};
    return std::to_string(lineId_) + "|" + MainTable.value("SEQUENCIAL_PRODUTO").asString() + "|" +
           MainTable.value("ID_FAMILIA").asString() + "|" + (orderMode() ? orderKey.asString() : "") + "|" +
           currentPieces().asString();
}

ProductPreLabels::LabelPreview ProductPreLabels::previewLabel() {
    using Problem = LabelPreview::Problem;
    LabelPreview preview;
    const auto fails = [&preview](Problem problem) {
        preview.zpl.clear();
        preview.problem = problem;
        return preview;
    };
    if (!MainTable.active() || MainTable.isEmpty()) return fails(Problem::NoProduct);
    try {
        const db::Value layoutId = context_.currentLine().idLayoutPreEtqProduto;
        if (layoutId.isNull()) return fails(Problem::NoLayout);
        const auto header = engine::readLayoutHeader(alias_, layoutId.asDouble());
        if (!header) return fails(Problem::NoLayout);
        if (header->isInactive()) return fails(Problem::InactiveLayout);
        if (!header->isTemplate()) return fails(Problem::NotATemplate);

        db::Query language(alias_);
        language.setSql(statements::layout());
        language.bindFloat("id_layout_exp", layoutId.asDouble());
        language.open();
        engine::TEtiqueta request =
            baseRequest(layoutId, language.eof() ? db::Value::null() : language.field("ID_IDIOMA"));
        request.numeroCaixa = "0";
        const db::Value pieces = currentPieces();
        request.qtdPC = pieces.isNull() ? 0 : static_cast<std::int32_t>(pieces.asDouble());
        preview.resolution = printing::workstationPrinterResolution();

        db::Transaction transaction(alias_);
        // Inside another transaction of this thread the row would outlive the rollback.
        if (transaction.joined()) return fails(Problem::Busy);
        recordPreLabel(kPreviewId);
        const std::vector<std::string> labels =
            printing::fillLabelTemplate(engine::templateParameterList(alias_, header->sql, request, 0),
                                        request.sqlFixaImpressao, preview.resolution, layoutId.asDouble());
        transaction.rollback();
        if (labels.empty()) return fails(Problem::NoRow);
        preview.zpl = labels.front();
    } catch (const std::exception& e) {
        preview.error = e.what();
        return fails(Problem::Failed);
    }
    return preview;
}

}  // namespace kirva::prelabel
