#pragma once
// A label request with every validation switch on, on the demo plant: a pork
// loin box of the traced order, a return label of a traceable receipt item,
// every check of the order, the balances and the dates running and passing
// (a passing label runs them all). The validation benchmark and the load
// driver share it.

#include <memory>

#include "db/Connection.h"
#include "engine/TEtiqueta.h"

namespace kirva::bench {

// What the request needs besides the demo plant: the loin may go back as half
// carcasses, so the return balance has production orders to weigh. Once per database.
void prepareEverySwitchOn(const std::shared_ptr<db::Connection>& connection);

// The request, read from the demo plant (ids, the lot, the server's clock).
engine::TEtiqueta everySwitchOnRequest(const std::shared_ptr<db::Connection>& connection);

}  // namespace kirva::bench
