#pragma once
// The criteria-row layout shared by the filter dialog (Q_Criterio) and the
// entry-grid form's saved set (Q_Criterio_Filtro2): a statement that selects
// no row and defines the five text fields CONECTOR, CAMPO, OPERADOR, VALOR1,
// VALOR2; apply statements that are comments only, so rows are added,
// changed and removed in memory and nothing reaches the database.
// The SQL markers of the framework's list statements live here too.

#include "db/Dataset.h"

namespace kirva::forms {

inline constexpr const char* kCriteriaSelect =
    "select  rpad(' ',2) conector, \n"
    "           rpad(' ',30) campo,\n"
    "           rpad(' ',15) operador,\n"
    "           rpad(' ',40) valor1,\n"
    "           rpad(' ',40) valor2\n"
    "    from dual\n"
    "where 1 = 0";

inline constexpr const char* kWhereMarker = "/* Clausula WHERE */";
inline constexpr const char* kOrderByMarker = "/* Clausula ORDER BY */";

// Sets up a dataset as a criteria list (statement, cached updates, comment-only apply statements).
void prepareCriteriaDataset(db::Dataset& dataset);

}  // namespace kirva::forms
