#pragma once
// The checks of label validation that weigh the request against its own
// switches and limits, the order and lot it names and the server's calendar.
// Each returns a rejection with the operator's message, or nothing when the
// label passes; a check never throws unless it says so.

#include "db/Value.h"
#include "engine/validation/Rejection.h"
#include "engine/validation/ValidationContext.h"

namespace kirva::engine::validation {

// Plant code present, when the barcode carries it.
Verdict checkPlantCode(const ValidationContext& context);

// The production order and the lot of the request, looked up by key; null
// when not found, and also when the lookup fails.
db::Value lookUpOrder(const ValidationContext& context);
db::Value lookUpLot(const ValidationContext& context);
Verdict checkOrderPresent(const db::Value& order);
Verdict checkLotPresent(const db::Value& lot);

// The request's own contents: product, pieces, tare, weight and piece limits.
Verdict checkProduct(const ValidationContext& context);
Verdict checkPieces(const ValidationContext& context);
Verdict checkTare(const ValidationContext& context);
Verdict checkWeight(const ValidationContext& context);
Verdict checkMinimumPieces(const ValidationContext& context);
Verdict checkMaximumPieces(const ValidationContext& context);
// Net weight within the request's limits, both inclusive.
Verdict checkWeightRange(const ValidationContext& context);

// The order item is neither paused nor concluded, and has no manual
// production; a failing statement rejects with its own text.
Verdict checkOrderItemState(const ValidationContext& context);

// The product has a description in the label language; a failing lookup rejects.
Verdict checkProductLanguage(const ValidationContext& context);

// The production date is not beyond the stock horizon of the product's
// warehouse company; passes when there is no parameter or the statement fails.
Verdict checkStockHorizon(const ValidationContext& context);

// The expiry date (date and time) is not earlier than the server time.
Verdict checkExpiry(const ValidationContext& context);

}  // namespace kirva::engine::validation
