#pragma once
// The checks that weigh a label against what the production order and its raw
// material still allow. Each returns a rejection with the operator's message
// (or a silent one), or nothing when the label passes; each handles a failing
// statement as its comment says.

#include "engine/validation/Rejection.h"
#include "engine/validation/ValidationContext.h"

namespace kirva::engine::validation {

// Pieces the heads that entered production still allow for the product in this
// order. A failing statement refuses the label without a message.
Verdict checkTraceabilityBalance(const ValidationContext& context);

// What a generic order item may still receive: the label that takes the item
// past its target (plus tolerance) closes it; a raw-material return label is
// then refused. Any error lets the label pass.
Verdict checkGenericOrderQuantity(const ValidationContext& context);

// The production order has been started. Any error lets the label pass.
Verdict checkOrderStarted(const ValidationContext& context);

// The product's family has a raw material that is itself a product. Any error
// lets the label pass.
Verdict checkYieldParameter(const ValidationContext& context);

// The traceable receipt item still has the weight to produce (balances kept in
// kilograms only). Errors of the balance read propagate and end the run.
Verdict checkOriginBalance(const ValidationContext& context);

// The order's boning input still covers the raw material a return label gives
// back. Any error lets the label pass.
Verdict checkReturnBalance(const ValidationContext& context);

}  // namespace kirva::engine::validation
