#include "engine/validation/TesteiraValidation.h"

#include "engine/validation/BalanceChecks.h"
#include "engine/validation/LabelChecks.h"

namespace kirva::engine::validation {

TesteiraValidation::TesteiraValidation(const TEtiqueta& etiqueta, std::string alias, OnRejection onRejection)
    : etiqueta_(etiqueta),
      alias_(std::move(alias)),
      onRejection_(std::move(onRejection)),
      context_{etiqueta, alias_, {}} {}

bool TesteiraValidation::run(db::TDateTime serverTime) {
    context_.serverTime = serverTime;
    valid_ = true;
    const TEtiqueta& e = etiqueta_;
    if (e.validaPcPrdRastreabilidade) unguarded(checkTraceabilityBalance(context_));
    if (e.origemProcessoLinha == "T")
        guarded(checkPlantCode);
    else if (e.operacaoProcessoTela != "RE" && e.operacaoProcessoTela != "RP")
        orderDataGroup();
    if (e.validarDataValidade) guarded(checkStockHorizon);
    guarded(checkExpiry);
    balanceRows();
    return valid_;
}

void TesteiraValidation::unguarded(const Verdict& verdict) {
    if (!verdict) return;
    valid_ = false;
    onRejection_(*verdict);
}

void TesteiraValidation::guarded(Check check) {
    if (valid_) unguarded(check(context_));
}

// The order, the lot, the request's contents and the order item. The two
// lookups run whatever happened before; the checks only while the label is valid.
void TesteiraValidation::orderDataGroup() {
    const db::Value order = lookUpOrder(context_);
    const db::Value lot = lookUpLot(context_);
    if (valid_) unguarded(checkOrderPresent(order));
    if (valid_) unguarded(checkLotPresent(lot));
    guarded(checkProduct);
    guarded(checkPieces);
    guarded(checkTare);
    guarded(checkWeight);
    guarded(checkMinimumPieces);
    guarded(checkMaximumPieces);
    guarded(checkOrderItemState);
    if (etiqueta_.OrdemProducaoGenerica) guarded(checkGenericOrderQuantity);
    guarded(checkProductLanguage);
    guarded(checkWeightRange);
}

// Order started, yield parameter, traceable origin, and for a raw-material
// return label the order started and its return balance. The order-started
// check asks the database once per label: when the boning rows ran it and
// the label is still valid, the order was started, and the return label's
// check would ask the same question again.
void TesteiraValidation::balanceRows() {
    const TEtiqueta& e = etiqueta_;
    const bool boning = e.utilizaRendimento && e.origemProcessoLinha == "D";
    bool orderStartedAsked = false;
    if (boning && e.operacaoProcessoTela != "RE") {
        guarded(checkOrderStarted);
        orderStartedAsked = true;
    }
    if (boning && e.producao == 1) guarded(checkYieldParameter);
    if (!e.idRastreioOrigem.isNull()) guarded(checkOriginBalance);
    if (e.etiquetaRetornoMateriaPrima) {
        if (!orderStartedAsked) guarded(checkOrderStarted);
        unguarded(checkReturnBalance(context_));
    }
}

}  // namespace kirva::engine::validation
