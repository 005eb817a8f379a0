#pragma once
// The order of label validation: which checks run for a request, which of them
// only while the label is still valid (guarded), and the alternatives of the
// plant-code check and the order-data group. The first rejection of a guarded
// check skips the guarded checks after it; unguarded checks run regardless
// and may reject again. Each rejection is handed to the engine, which refuses
// the label and shows the message.

#include <functional>
#include <string>

#include "db/Value.h"
#include "engine/TEtiqueta.h"
#include "engine/validation/Rejection.h"
#include "engine/validation/ValidationContext.h"

namespace kirva::engine::validation {

class TesteiraValidation {
public:
    using OnRejection = std::function<void(const Rejection&)>;

    TesteiraValidation(const TEtiqueta& etiqueta, std::string alias, OnRejection onRejection);
    TesteiraValidation(const TesteiraValidation&) = delete;  // the context refers to this object's alias
    TesteiraValidation& operator=(const TesteiraValidation&) = delete;

    // Runs every check that applies, against the server time read for this
    // label; returns whether the label is still valid.
    bool run(db::TDateTime serverTime);

private:
    using Check = Verdict (*)(const ValidationContext&);

    void unguarded(const Verdict& verdict);
    void guarded(Check check);
    void orderDataGroup();
    void balanceRows();

    const TEtiqueta& etiqueta_;
    const std::string alias_;
    OnRejection onRejection_;
    ValidationContext context_;
    bool valid_ = true;
};

}  // namespace kirva::engine::validation
