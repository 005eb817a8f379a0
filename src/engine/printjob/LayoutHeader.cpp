#include "engine/printjob/LayoutHeader.h"

#include "db/Query.h"

namespace kirva::engine {

namespace {

// PREFIXO, EXTENSAO, TIPO and ID_IDIOMA belong to the header and are not used by the print job.
const char* const kHeaderSql =
    "SELECT L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, L.ID_IDIOMA, L.SQL, L.ATIVO,\n"
    "       NVL(L.NOVO_LAYOUT, 0) NOVO_LAYOUT\n"
    "  FROM KIRVA_VEN.LAYOUT_EXP L\n"
    " WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT";

}  // namespace

std::optional<LayoutHeader> readLayoutHeader(const std::string& alias, double layoutId) {
    db::Query q(alias);
    q.setSql(kHeaderSql);
    q.bindFloat("ID_LAYOUT", layoutId);
    q.open();
    if (q.eof()) return std::nullopt;
    return LayoutHeader{q.field("ID_LAYOUT_EXP"), q.field("DESCRICAO").asString(), q.field("SQL").asString(),
                        q.field("ATIVO"), q.field("NOVO_LAYOUT").asDouble()};
}

}  // namespace kirva::engine
