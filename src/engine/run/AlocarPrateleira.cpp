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
std::string daEspecie(const std::string& p) {
    return "((:tipo_prateleira = 'P' and " + p +
           ".sequencial_produto = :sequencial_produto) or (:tipo_prateleira = 'A' and " + p +
           ".sequencial_produto is null))";
}

// Some shelf number's last position (highest id) is occupied.
bool existePrateleiraCheia(const std::string& alias, const std::string& tipo, double produto) {
    db::Query q(alias);
    q.setSql(
        "select count(*) cheias\n"
        "  from kirva_pcp.item_prateleira i, kirva_pcp.prateleira pr\n"
        " where i.Id_Prateleira = pr.Id_Prateleira and " +
        daEspecie("pr") +
        "\n"
        "   and i.Id_Lote_Entrada is not null\n"
        "   and i.id_item_prateleira = (select max(i2.id_item_prateleira)\n"
        "                                 from kirva_pcp.item_prateleira i2, kirva_pcp.prateleira p2\n"
        "                                where i2.Id_Prateleira = p2.Id_Prateleira and " +
        daEspecie("p2") +
        "\n"
        "                                  and p2.numero_prateleira = pr.numero_prateleira)");
    q.bindString("tipo_prateleira", tipo);
    q.bindFloat("sequencial_produto", produto);
    q.open();
    return q.field("cheias").asDouble() > 0;
}

// The first free position that fills a gap: per shelf number its lowest free order.
const char* const kLacuna =
    "   and i.ordem = (select min(i2.ordem)\n"
    "                    from kirva_pcp.item_prateleira i2, kirva_pcp.prateleira p2\n"
    "                   where i2.Id_Prateleira = p2.Id_Prateleira and {P2}\n"
    "                     and p2.numero_prateleira = pr.numero_prateleira\n"
    "                     and i2.Id_Lote_Entrada is null)\n"
    " order by pr.corredor, pr.numero_prateleira, i.id_item_prateleira";

// The next position in sequence: one past the highest occupied order.
const char* const kSequencia =
    "   and i.ordem = (select nvl(max(i2.ordem), 0) + 1\n"
    "                    from kirva_pcp.item_prateleira i2, kirva_pcp.prateleira p2\n"
    "                   where i2.Id_Prateleira = p2.Id_Prateleira and {P2}\n"
    "                     and i2.Id_Lote_Entrada is not null)\n";

db::Value posicaoLivre(const std::string& alias, const std::string& tipo, double produto,
                       bool preencherLacuna) {
    std::string condicao = preencherLacuna ? kLacuna : kSequencia;
    condicao.replace(condicao.find("{P2}"), 4, daEspecie("p2"));
    if (!preencherLacuna)
        condicao += tipo == "P" ? " order by pr.corredor, pr.numero_prateleira, i.id_item_prateleira"
                                : " order by i.id_item_prateleira";
    db::Query q(alias);
    q.setSql(
        "select i.id_item_prateleira\n"
        "  from kirva_pcp.item_prateleira i, kirva_pcp.prateleira pr\n"
        " where i.Id_Prateleira = pr.Id_Prateleira and " +
        daEspecie("pr") +
        "\n"
        "   and i.Id_Lote_Entrada is null\n" +
        condicao);
    q.bindString("tipo_prateleira", tipo);
    q.bindFloat("sequencial_produto", produto);
    q.open();
    return q.eof() ? db::Value::null() : q.field("id_item_prateleira");
}

// Takes the position only while it is still free; false when another
// workstation took it first.
bool ocuparPosicao(const std::string& alias, const db::Value& alvo, const db::Value& lote) {
    db::Query ocupa(alias);
    ocupa.setSql(
        "update kirva_pcp.item_prateleira set id_lote_entrada = :id_lote_entrada\n"
        " where id_item_prateleira = :id_item_prateleira and id_lote_entrada is null");
    ocupa.bind("id_lote_entrada", db::ParamType::Float, lote);
    ocupa.bind("id_item_prateleira", db::ParamType::Float, alvo);
    return ocupa.execute() > 0;
}

// Positions lost to other workstations before the placement gives up.
constexpr int kTentativas = 5;

}  // namespace

bool TGeraEtiquetaTesteira::alocarPrateleira() {
    const std::string& tipo = etiqueta_.tipoPrateleira;
    // The box is the entry this label recorded: box numbers are not unique ("ISENTO").
    const db::Value& lote = etiqueta_.idLoteEntradaGerado;
    if ((tipo != "P" && tipo != "A") || lote.isNull()) return true;
    try {
        const double produto = etiqueta_.sequencialProduto;
        for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
            const bool cheia = existePrateleiraCheia(dataBaseNameThread_, tipo, produto);
            const db::Value alvo = posicaoLivre(dataBaseNameThread_, tipo, produto, cheia);
            if (alvo.isNull()) return true;
            if (ocuparPosicao(dataBaseNameThread_, alvo, lote)) return true;
        }
    } catch (const std::exception& error) {
        throw RecordingFailure("01-", error.what());
    }
    throw RecordingFailure("01-", "nenhuma posição livre da prateleira pôde ser ocupada");
}

}  // namespace kirva::engine
