#pragma once
// The statements of the pre-label overview, in the system's Oracle dialect.

namespace kirva::prelabel {

// Line list Q_Empresa: the user's active automated lines of his permitted
// companies, by description; the four pre-label flags with NULL read as 0.
extern const char* const kLinhasSql;

// Main list MainTable (parameter id_linha_producao, float): per product,
// family and production-order text, the pre-labels left over from earlier
// days and not consumed, those made today, the consumed ones among them, the
// total and the balance.
//
// Every pre-label counts once. The two branches are joined with UNION ALL (a
// set union would merge two pre-labels of the same product and day into one),
// and consumption is the pre-label's mark kirva_pcp.pre_etiqueta.consumida,
// which the database's triggers keep equal to "an automatic-production row
// with a lot entry names it": a pre-label with several such rows, or with
// failed reads beside its box, is still one pre-label, consumed or not.
// Each branch counts per product, family and order over the pre-labels alone
// and the names are joined to those few groups; the left-over branch reads the
// line's unconsumed pre-labels through their own covering index (the line's
// consumed history is never walked). The creation day is compared with
// trunc(sysdate) directly (the same meaning as trunc() on both sides).
extern const char* const kPreEtiquetasSql;

}  // namespace kirva::prelabel
