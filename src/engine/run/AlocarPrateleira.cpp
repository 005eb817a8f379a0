// Shelf placement: the box goes to a free position on the shelves of its kind
// ("P": the product's shelves, "A": loose shelves). While some shelf is full
// the gaps are filled first; otherwise the next position in sequence is taken.
// Workstations share the shelves: a position is taken only if it is still
// free, and a position lost to another station sends the box to the next one.

#include "db/Query.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "engine/run/RecordingFailure.h"

namespace kirva::engine {

namespace {

// The shelves of the kind, for the alias given.
std::string ofSpecies(const std::string& p) {
    return "((:tipo_prateleira = 'P' and " + p +
           ".sequencial_produto = :sequencial_produto) or (:tipo_prateleira = 'A' and " + p +
           ".sequencial_produto is null))";
}

// Some shelf number's last position (highest id) is occupied.
bool anyShelfFull(const std::string& alias, const std::string& tipo, double produto) {
    db::Query q(alias);
    q.setSql(
        "select count(*) cheias\n"
        "  from kirva_pcp.item_prateleira i, kirva_pcp.prateleira pr\n"
        " where i.Id_Prateleira = pr.Id_Prateleira and " +
        ofSpecies("pr") +
        "\n"
        "   and i.Id_Lote_Entrada is not null\n"
        "   and i.id_item_prateleira = (select max(i2.id_item_prateleira)\n"
        "                                 from kirva_pcp.item_prateleira i2, kirva_pcp.prateleira p2\n"
        "                                where i2.Id_Prateleira = p2.Id_Prateleira and " +
        ofSpecies("p2") +
        "\n"
        "                                  and p2.numero_prateleira = pr.numero_prateleira)");
    q.bindString("tipo_prateleira", tipo);
    q.bindFloat("sequencial_produto", produto);
    q.open();
    return q.field("cheias").asDouble() > 0;
}

// The first free position that fills a gap: per shelf number its lowest free order.
const char* const kFillGap =
    "   and i.ordem = (select min(i2.ordem)\n"
    "                    from kirva_pcp.item_prateleira i2, kirva_pcp.prateleira p2\n"
    "                   where i2.Id_Prateleira = p2.Id_Prateleira and {P2}\n"
    "                     and p2.numero_prateleira = pr.numero_prateleira\n"
    "                     and i2.Id_Lote_Entrada is null)\n"
    " order by pr.corredor, pr.numero_prateleira, i.id_item_prateleira";

// The next position in sequence: one past the highest occupied order.
const char* const kInSequence =
    "   and i.ordem = (select nvl(max(i2.ordem), 0) + 1\n"
    "                    from kirva_pcp.item_prateleira i2, kirva_pcp.prateleira p2\n"
    "                   where i2.Id_Prateleira = p2.Id_Prateleira and {P2}\n"
    "                     and i2.Id_Lote_Entrada is not null)\n";

db::Value freePosition(const std::string& alias, const std::string& tipo, double produto, bool fillGap) {
    std::string condition = fillGap ? kFillGap : kInSequence;
    condition.replace(condition.find("{P2}"), 4, ofSpecies("p2"));
    if (!fillGap)
        condition += tipo == "P" ? " order by pr.corredor, pr.numero_prateleira, i.id_item_prateleira"
                                 : " order by i.id_item_prateleira";
    db::Query q(alias);
    q.setSql(
        "select i.id_item_prateleira\n"
        "  from kirva_pcp.item_prateleira i, kirva_pcp.prateleira pr\n"
        " where i.Id_Prateleira = pr.Id_Prateleira and " +
        ofSpecies("pr") +
        "\n"
        "   and i.Id_Lote_Entrada is null\n" +
        condition);
    q.bindString("tipo_prateleira", tipo);
    q.bindFloat("sequencial_produto", produto);
    q.open();
    return q.eof() ? db::Value::null() : q.field("id_item_prateleira");
}

// Takes the position only while it is still free; false when another
// workstation took it first.
bool takePosition(const std::string& alias, const db::Value& target, const db::Value& entryId) {
    db::Query take(alias);
    take.setSql(
        "update kirva_pcp.item_prateleira set id_lote_entrada = :id_lote_entrada\n"
        " where id_item_prateleira = :id_item_prateleira and id_lote_entrada is null");
    take.bind("id_lote_entrada", db::ParamType::Float, entryId);
    take.bind("id_item_prateleira", db::ParamType::Float, target);
    return take.execute() > 0;
}

// Positions lost to other workstations before the placement gives up.
constexpr int kAttempts = 5;

}  // namespace

bool TGeraEtiquetaTesteira::alocarPrateleira() {
    const std::string& tipo = etiqueta_.tipoPrateleira;
    // The box is the entry this label recorded: box numbers are not unique ("ISENTO").
    const db::Value& entryId = etiqueta_.idLoteEntradaGerado;
    if ((tipo != "P" && tipo != "A") || entryId.isNull()) return true;
    try {
        const double produto = etiqueta_.sequencialProduto;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const bool anyFull = anyShelfFull(dataBaseNameThread_, tipo, produto);
            const db::Value target = freePosition(dataBaseNameThread_, tipo, produto, anyFull);
            if (target.isNull()) return true;
            if (takePosition(dataBaseNameThread_, target, entryId)) return true;
        }
    } catch (const std::exception& error) {
        throw RecordingFailure("01-", error.what());
    }
    throw RecordingFailure("01-", "nenhuma posição livre da prateleira pôde ser ocupada");
}

}  // namespace kirva::engine
