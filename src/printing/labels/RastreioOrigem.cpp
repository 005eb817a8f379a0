/*
 * Reads the weight balance of one traceable receipt item with a single aggregate query and copies
 * the row into a TRastreioOrigem. The statement puts each lot entry of the item under received
 * weight, produced weight or neither, and the subtraction is done by the database too. Nothing is
 * cached, so each call runs the query again.
 */
#include "printing/labels/RastreioOrigem.h"

#include "db/Query.h"

namespace kirva::printing {

namespace {

// Lot entries tied to a receipt item are the received weight; entries made by
// production (a PCP table, no receipt item) are the produced weight, except
// those that came back through a lot return.
const char* const kBalance = R"(select i.id_recepcao_item_rastreado,
       r.id_recepcao_produto id_ordemRecebimento,
       r.data_recepcao,
       pr.codigo_produto,
       substr(pr.descricao, 1, 40) descricao,
       pr.codigo_unidade_medida,
       i.sif,
       nvl(i.tipo_documento, r.tipo_certificado) tipo_documento,
       nvl(i.numero_documento, r.numero_certificado) numero_documento,
       i.data_producao,
       i.data_validade,
       i.lote,
       nvl(sum(case when l.id_item_recepcao_produto is not null then l.peso else 0 end), 0) Recepcionado,
       nvl(sum(case when l.id_item_recepcao_produto is null and l.id_tabela_pcp is not null
                     and l.id_item_lote_devolucao is null then l.peso else 0 end), 0) Produzido,
       nvl(sum(case when l.id_item_recepcao_produto is not null then l.peso else 0 end), 0)
     - nvl(sum(case when l.id_item_recepcao_produto is null and l.id_tabela_pcp is not null
                     and l.id_item_lote_devolucao is null then l.peso else 0 end), 0) Saldo
  from kirva_pcp.recepcao_item_rastreado i,
       kirva_ven.recepcao_produto r,
       kirva_ven.produto pr,
       kirva_pcp.lote_entrada l
 where r.id_recepcao_produto = i.id_recepcao_produto
   and pr.sequencial_produto = i.sequencial_produto
   and l.id_rastreio_origem = i.id_recepcao_item_rastreado
   and nvl(i.ignorar_recepcao, 0) = 0
   and i.id_recepcao_item_rastreado = :id_recepcao_item_rastreado
 group by i.id_recepcao_item_rastreado, r.id_recepcao_produto, r.data_recepcao, pr.codigo_produto,
          pr.descricao, pr.codigo_unidade_medida, i.sif, i.tipo_documento, r.tipo_certificado,
          i.numero_documento, r.numero_certificado, i.data_producao, i.data_validade, i.lote)";

}  // namespace

TRastreioOrigem lerSaldoRastreioOrigem(double idRecepcaoItemRastreado) {
    db::Query q("Data_Base");
    // With lot entries of 100 tied to the receipt, 30 made by production and 5 that came back
    // through a lot return, the row reads Recepcionado 100, Produzido 30 and Saldo 70; the 5 count
    // in neither sum.
    q.setSql(kBalance);
    q.bindFloat("id_recepcao_item_rastreado", idRecepcaoItemRastreado);
    q.open();
    TRastreioOrigem balance;
    // The lot entries are joined by an inner join and the statement groups, so an item without
    // entries gives no row at all rather than a row of zeros; the struct's default values are
    // returned then.
    if (q.eof()) return balance;
    balance.idOrdemRecebimento = q.field("id_ordemRecebimento").asDouble();
    balance.idRastreioOrigem = q.field("id_recepcao_item_rastreado").asDouble();
    balance.dataRecebimento = q.field("data_recepcao").asDateTime();
    balance.pesoRecepcionado = q.field("Recepcionado").asDouble();
    balance.pesoProduzido = q.field("Produzido").asDouble();
    // Negative when more was produced than received; it is not clamped here.
    balance.saldoProduzir = q.field("Saldo").asDouble();
    balance.unidadeMedida = q.field("codigo_unidade_medida").asString();
    return balance;
}

}  // namespace kirva::printing
