#include "schema/ScriptTransaction.h"

namespace kirva::schema {

ScriptTransaction::ScriptTransaction(db::Connection& connection)
    : connection_(connection), guard_(connection.lock()) {
    connection_.executeScript("BEGIN");
    open_ = true;
}

ScriptTransaction::~ScriptTransaction() {
    if (!open_) return;
    try {
        connection_.executeScript("ROLLBACK");
    } catch (...) {
        // The failure that brought us here is the one worth reporting.
    }
}

void ScriptTransaction::commit() {
    connection_.executeScript("COMMIT");
    open_ = false;
}

}  // namespace kirva::schema
