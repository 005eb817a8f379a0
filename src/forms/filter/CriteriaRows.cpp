/*
 * Only configures the dataset: the caller attaches its handlers and opens it afterwards, with
 * statement and update mode already in place.
 */
#include "forms/filter/CriteriaRows.h"

namespace kirva::forms {

void prepareCriteriaDataset(db::Dataset& dataset) {
    dataset.query().setSql(kCriteriaSelect);
    dataset.setCachedUpdates(true);
    dataset.setApplyStatements({"/* inserido para permitir inserir */",
                                "/* inserido para permitir alterar */",
                                "/* inserido para permitir excluir */"});
}

}  // namespace kirva::forms
