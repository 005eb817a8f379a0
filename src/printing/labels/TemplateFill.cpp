/*
 * Chooses the way of filling once per template and falls back for single rows that the one-pass
 * plan refuses.
 */
#include "printing/labels/TemplateFill.h"

namespace kirva::printing {

// onePass_ is built from template_ and labels_, so both must stay declared before it in the class.
TemplateFill::TemplateFill(std::string_view templateText, std::vector<std::string> labels)
    : template_(templateText),
      labels_(std::move(labels)),
      onePass_(OnePassFill::prepare(template_, labels_)) {
    // From here exactly one plan is set, so fill() can dereference onePass_ when general_ is
    // empty.
    if (!onePass_) general_.emplace(template_, labels_);
}

std::string TemplateFill::fill(const std::vector<db::Value>& row) const {
    if (general_) return general_->fill(row);
    if (auto subject = onePass_->fill(row)) return std::move(*subject);
    return ColumnByColumnFill(template_, labels_).fill(row);  // this row's values bring a "<"
}

}  // namespace kirva::printing
