// With yield control on, a product can be labelled only when its family names a
// raw material that is itself a product: the yield is worked out against it.

#include "db/Query.h"
#include "db/Swallowed.h"
#include "engine/validation/BalanceChecks.h"
#include "engine/validation/MessageText.h"
#include "text/Text.h"

namespace kirva::engine::validation {

namespace {

const char* const kYieldParameter =
    "select 1\n"
    "  from kirva_ven.produto p, kirva_pcp.grupo g, kirva_pcp.familia f,\n"
    "       kirva_pcp.familia_materia_prima mp, kirva_mat.material m, kirva_ven.produto pmp\n"
    " where p.sequencial_produto = :sequencial_produto\n"
    "   and p.id_grupo = g.id_grupo\n"
    "   and g.id_familia = f.id_familia\n"
    "   and f.id_familia = mp.id_familia\n"
    "   and mp.codigo_material = m.codigo_material\n"
    "   and m.codigo_material = pmp.codigo_material";

}  // namespace

Verdict checkYieldParameter(const ValidationContext& context) {
    bool found = false;
    try {
        db::Query q(context.alias);
        q.setSql(kYieldParameter);
        q.bindFloat("sequencial_produto", context.etiqueta.sequencialProduto);
        q.open();
        found = !q.eof();
    } catch (const std::exception& error) {
        db::reportSwallowed("yield parameter", error);
        return std::nullopt;
    }
    if (found) return std::nullopt;
    return reject("Rendimento ativado!!!\rProduto " + text::trimmed(context.etiqueta.codigoProduto) +
                      " não possui \"parâmetro de rendimento\" cadastrado." + "\r" + "Processo abortado!",
                  25);
}

}  // namespace kirva::engine::validation
