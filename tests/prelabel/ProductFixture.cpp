/*
 * Builds a small plant by hand for tests of the product pre-labels: one line, two products in two
 * families, a programme for each and a print layout. SetUp fills the tables and a matching
 * overview record, and setModes changes both. The screen made from that record passes its labels
 * to the engine, which sends them to a fake printer, where tests can compare them with the text
 * that label() builds.
 */
#include "prelabel/ProductFixture.h"

#include <chrono>
#include <cstdlib>

#include "db/Query.h"
#include "engine/EngineRuns.h"
#include "engine/HeadlessScreen.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "routines/Kirva.h"

namespace kirva::prelabel::test {

namespace {

// The column names here fill the placeholders of the same name in the layout's text, so the two
// must change together. nvl prints "-" for a pre-label without an id_alfa or an order.
constexpr const char* kLayoutSql =
    "select e.id_pre_etiqueta numero_caixa, :quantidade quantidade, nvl(e.id_alfa, '-') id_alfa,\n"
    "       nvl(to_char(e.id_tabela_pcp), '-') ordem\n"
    "  from kirva_pcp.pre_etiqueta e where e.id_pre_etiqueta = :numero_caixa";

}  // namespace

void ProductFixture::SetUp() {
    DatabaseTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be checked again
    // before the database is used.
    if (IsSkipped()) return;
    setenv("ClientName", "ESTEIRA01", 1);
    exec("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(1); END;");
    exec(
        "insert into kirva_fis.empresa (codigo_empresa, razao_social, sif) values (1, 'Frigorífico', "
        "'1234')");
    exec("insert into kirva_pcp.familia (id_familia, codigo_familia, descricao) values (1, 10, 'Traseiro')");
    exec("insert into kirva_pcp.familia (id_familia, codigo_familia, descricao) values (2, 20, 'Dianteiro')");
    exec(
        "insert into kirva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido) "
        "values (5, 'P5', 'Picanha', 10)");
    exec(
        "insert into kirva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido) "
        "values (6, 'P6', 'Acém em caixa', 2)");
    exec(
        "insert into kirva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, "
        "id_layout_pre_etq_produto, ativa) values (10, 1, 'Linha 10', 1, 1)");
    db::Query layout = query(
        "insert into kirva_ven.layout_exp (id_layout_exp, descricao, id_idioma, sql, ativo, novo_layout, "
        "layout_etiqueta) values (1, 'Pré-etiqueta', 2, :sql, 1, 1, :zpl)");
    layout.bindString("sql", kLayoutSql);
    layout.bindString("zpl", "^XA<<NUMERO_CAIXA>>|<<QUANTIDADE>>|<<ID_ALFA>>|<<ORDEM>>^XZ");
    layout.execute();
    // Read once and used for both the programme rows and screen(), so a test that runs across
    // midnight still asks for the day it filled.
    today = routines::DataHoraServidor().datePart();
    struct Programme {
        double tabela, familia, produto, quantidade;
        const char* unidade;
    };
    // One number serves as the programme's id and priority and as the id of its item and its
    // order: 100 for P5 in family 1, 200 for P6 in family 2.
    for (const Programme& p : {Programme{100, 1, 5, 95, "P"}, Programme{200, 2, 6, 95, "C"}}) {
        db::Query t = query(
            "insert into kirva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, id_familia, "
            "data_programacao, prioridade) values (:t, 1, 10, :f, :d, :t)");
        t.bindFloat("t", p.tabela).bindFloat("f", p.familia).bindDateTime("d", today).execute();
        db::Query i = query(
            "insert into kirva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, "
            "quantidade_produzir, tipo_unidade_medida) values (:t, :t, :p, :q, :u)");
        i.bindFloat("t", p.tabela).bindFloat("p", p.produto).bindFloat("q", p.quantidade);
        i.bindString("u", p.unidade).execute();
        db::Query o = query(
            "insert into kirva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, sequencial_produto) "
            "values (:t, :t, :p)");
        o.bindFloat("t", p.tabela).bindFloat("p", p.produto).execute();
    }
    // Has to agree with the line row inserted above: id 10, company 1, layout 1.
    overview.linha.idLinhaProducao = 10;
    overview.linha.codigoEmpresa = 1;
    overview.linha.idLayoutPreEtqProduto = 1.0;
    // With blanks around it, the port reaches the printer only if they are trimmed on the way.
    overview.porta = "  " + printer.portString() + " ";
    services.screen = std::make_shared<engine::HeadlessScreen>();
    services.confirmationPause = std::chrono::milliseconds(0);
}

void ProductFixture::TearDown() {
    engine::EngineRuns::waitAll(std::chrono::seconds(20));
    unsetenv("ClientName");
    DatabaseTest::TearDown();
}

// Changes the record in memory and the table row together, so code reading either one sees the
// same modes; the flags are stored as 1 or 0.
void ProductFixture::setModes(bool pecas, bool ordens, bool alfanumerico) {
    overview.linha.preEtiquetaQtdProdutos = pecas;
    overview.linha.preEtiquetaIdTabelaPcp = ordens;
    overview.linha.preEtiquetaIdAlfanumerico = alfanumerico;
    db::Query q = query(
        "update kirva_pcp.linha_producao set pre_etiqueta_qtd_produtos = :p, pre_etiqueta_id_tabela_pcp = "
        ":o, "
        "pre_etiqueta_idalfanumerico = :a where id_linha_producao = 10");
    q.bindFloat("p", pecas).bindFloat("o", ordens).bindFloat("a", alfanumerico).execute();
}

std::unique_ptr<ProductPreLabels> ProductFixture::screen() {
    auto p = std::make_unique<ProductPreLabels>(overview);
    p->setLinhaProducao(overview.linha.idLinhaProducao);
    p->programmingDate = today;
    p->engineServices = services;
    // The request is noted before the engine is called, so it is kept even if that call throws.
    // The handler points back to the fixture, which has to outlive the screen.
    p->handOver = [this](const engine::TEtiqueta& e) {
        requests.push_back(e);
        engine::TGeraEtiquetaTesteira::CriarEtq(e, false, services);
    };
    return p;
}

// Leaves the table's cursor on the first row with this code, for the caller to work on. Without
// such a row the test is marked failed but goes on, with the cursor at the end.
void ProductFixture::goTo(ProductPreLabels& p, const std::string& codigo) {
    for (p.MainTable.first(); !p.MainTable.eof(); p.MainTable.next())
        if (p.MainTable.value("CODIGO_PRODUTO").asString() == codigo) return;
    ADD_FAILURE() << "no product row " << codigo;
}

void ProductFixture::addPieces(double produto, double pecas, double etiquetas, db::TDateTime data) {
    db::Query q = query(
        "insert into kirva_pcp.produto_pecas (id_produto_pecas, sequencial_produto, quantidade_pecas, "
        "quantidade_etiquetas, data_programacao) values (kirva_pcp.sq_produto_pecas.nextval, :p, :q, :e, "
        ":d)");
    q.bindFloat("p", produto).bindFloat("q", pecas).bindFloat("e", etiquetas).bindDateTime("d", data);
    q.execute();
}

// The caller chooses the id, unlike in addPieces, which draws it from a sequence. No order, pieces
// or id_alfa are given.
void ProductFixture::addPreLabel(double id, double produto, double familia, double linha,
                                 db::TDateTime criacao) {
    db::Query q = query(
        "insert into kirva_pcp.pre_etiqueta (id_pre_etiqueta, sequencial_produto, id_familia_rendimento, "
        "id_linha_producao, data_criacao) values (:id, :p, :f, :l, :d)");
    q.bindFloat("id", id).bindFloat("p", produto).bindFloat("f", familia).bindFloat("l", linha);
    q.bindDateTime("d", criacao).execute();
}

// For example "7", "10", "-" and "100" give ^XA7|10|-|100^XZ and a line end. That line end is not
// in the stored layout, yet it is expected in the job.
std::string ProductFixture::label(const std::string& id, const std::string& pecas, const std::string& alfa,
                                  const std::string& ordem) {
    return "^XA" + id + "|" + pecas + "|" + alfa + "|" + ordem + "^XZ\r\n";
}

std::vector<std::string> ProductFixture::printed(std::size_t expected) {
    auto jobs = printer.waitForJobs(expected);
    EXPECT_TRUE(engine::EngineRuns::waitAll(std::chrono::seconds(20)));
    // Read again after the engine has finished, so labels beyond the expected number are returned
    // too.
    return printer.jobs();
}

std::vector<std::vector<db::Value>> ProductFixture::rows(const std::string& sql) {
    db::Query q = query(sql);
    q.open();
    return q.rows();
}

}  // namespace kirva::prelabel::test
