/*
 * Builds one label request from rows read out of the database, and adds the parameter row that
 * goes with it. The product is looked up by its code; its highest item id leads to the order,
 * while the lot and the production time are queried on their own. Quantities and weights are
 * constants picked to lie inside the limits set beside them. prepareEverySwitchOn inserts a row
 * with the fixed id 1, whereas everySwitchOnRequest only reads and can be called again on the same
 * database.
 */
#include "EverySwitchOn.h"

#include "db/Query.h"

namespace kirva::bench {

namespace {

const char* const kLoin = "3001";

// The parameter is bound as :p only when it is filled, so statements without a placeholder simply
// leave it out.
db::Value firstValue(const std::shared_ptr<db::Connection>& c, const std::string& sql,
                     const db::Value& parameter = db::Value()) {
    db::Query q(c);
    q.setSql(sql);
    if (!parameter.isEmpty()) q.bind("p", db::ParamType::Float, parameter);
    q.open();
    return q.field(std::size_t{0});
}

db::Value loinOf(const std::shared_ptr<db::Connection>& c) {
    db::Query q(c);
    q.setSql("select sequencial_produto from kirva_ven.produto where codigo_produto = :codigo");
    q.bindString("codigo", kLoin);
    q.open();
    return q.field(std::size_t{0});
}

}  // namespace

void prepareEverySwitchOn(const std::shared_ptr<db::Connection>& connection) {
    db::Query ppr(connection);
    ppr.setSql(
        "insert into kirva_pcp.parametros_produto_retorno (id_parametros, sequencial_produto, "
        "tipo_peca_retorno) values (1, :p, 'MCS')");
    ppr.bind("p", db::ParamType::Float, loinOf(connection)).execute();
}

engine::TEtiqueta everySwitchOnRequest(const std::shared_ptr<db::Connection>& c) {
    const db::Value loin = loinOf(c);
    const db::Value item = firstValue(
        c, "select max(id_item_tabela_pcp) from kirva_pcp.item_tabela_pcp where sequencial_produto = :p",
        loin);
    const db::Value order = firstValue(
        c, "select id_tabela_pcp from kirva_pcp.item_tabela_pcp where id_item_tabela_pcp = :p", item);
    const db::Value lot = firstValue(c, "select max(numero_lote) from kirva_pcp.parametro_lote");
    const db::TDateTime now = firstValue(c, "select sysdate from dual").asDateTime();

    engine::TEtiqueta e;
    e.validaTesteira = e.validaPcPrdRastreabilidade = e.utilizaRendimento = e.OrdemProducaoGenerica = true;
    e.validaQtdMinima = e.validaQtdMaxima = e.validaPesoMinimoMaximo = e.validaTara = e.validaPeso = true;
    e.validarDataValidade = e.validaIdiomaProduto = e.etiquetaRetornoMateriaPrima = true;
    e.origemProcessoLinha = "D";
    e.producao = 1;
    e.qtdEtiquetas = 1;
    e.idTabelaPcp = order;
    e.idItemTabelaPcp = item;
    e.numeroLote = lot.asDouble();
    e.sequencialProduto = loin.asDouble();
    e.codigoProduto = kLoin;
    e.unidadeMedidaProduto = "KG";
    // 2 pieces lie between the limits 1 and 4, and the net weight of 10 between 5 and 20.
    e.qtdPC = 2;
    e.qtdPcMinima = 1;
    e.qtdPcMaxima = 4;
    e.pesoLiquido = 10;
    e.pesoMinimo = 5;
    e.pesoMaximo = 20;
    e.tara = 0.9L;
    e.idIdioma = db::Value(1.0);
    e.idRastreioOrigem = db::Value(1.0);
    e.pesoRetornoMateriaPrima = 10;
    e.dataProducao = now;
    // Counted from the server's clock read above, so the distance to the production date does not
    // depend on this host's clock.
    e.dataValidade = db::TDateTime{now.days + 30};
    return e;
}

}  // namespace kirva::bench
