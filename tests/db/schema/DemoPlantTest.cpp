// The demo plant: installs on an empty schema and holds what the screens and
// the label engine need, with dates relative to today.

#include <gmock/gmock.h>

#include <regex>
#include <set>

#include "db/DbError.h"
#include "schema/Schema.h"
#include "support/DatabaseFixture.h"

using kirva::db::DbError;
using kirva::db::Query;
using kirva::test::DatabaseTest;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

class DemoPlant : public DatabaseTest {
protected:
    // Each test gets its own installation. A skip raised in the base SetUp only returns from that
    // function, so it is checked here before the connection is used.
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        kirva::schema::installDemoPlant(*connection);
    }
    double count(const std::string& sql) { return scalar(sql).asDouble(); }

    // The overview screen's line list.
    Query userLines() {
        // The mode flags go through nvl so that callers can add them up, while the two layout ids
        // stay raw so that a missing layout is still visible as null. A line appears only if it is
        // active, automated, assigned to the session's user and owned by a permitted company.
        auto q = query(
            "select l.id_linha_producao, l.descricao, nvl(l.UTILIZA_PRE_ETQ_QUANTIDADE, 0) "
            "UTILIZA_PRE_ETQ_QUANTIDADE,\n"
            "       nvl(l.PRE_ETIQUETA_QTD_PRODUTOS, 0) PRE_ETIQUETA_QTD_PRODUTOS,\n"
            "       nvl(l.PRE_ETIQUETA_IDALFANUMERICO, 0) PRE_ETIQUETA_IDALFANUMERICO,\n"
            "       nvl(l.PRE_ETIQUETA_ID_TABELA_PCP, 0) PRE_ETIQUETA_ID_TABELA_PCP,\n"
            "       l.ID_LAYOUT_PRE_ETQ_PRODUTO, l.ID_LAYOUT_PRE_ETQ_QUANTIDADE\n"
            "  from kirva_pcp.linha_producao l, kirva_fis.empresa e, kirva_pcp.usuario_linha_producao u\n"
            " where l.codigo_empresa = e.codigo_empresa\n"
            "   and e.codigo_empresa in (SELECT x.codigo_empresa FROM kirva.empresas_permitidas x)\n"
            "   and l.ativa = 1 and l.UTILIZA_ESTEIRA_AUTOMATIZADA = 1\n"
            "   and l.Id_Linha_Producao = u.Id_Linha_Producao and u.usuario = TRIM(USER)\n"
            " order by descricao");
        q.open();
        return q;
    }

    // Runs a template layout's statement for a demo pre-label and checks that every
    // placeholder of its three templates names a column of the result.
    void checkTemplate(double layout, const std::string& numeroCaixa) {
        auto l = query(
            "select sql, layout_etiqueta, LAYOUT_ETIQUETA_300dpi, LAYOUT_ETIQUETA_600dpi, novo_layout "
            "from kirva_ven.layout_exp where id_layout_exp = :id");
        l.bindFloat("id", layout).open();
        // A fatal assertion leaves only this helper, so the calling test still goes on to its next
        // layout.
        ASSERT_FALSE(l.eof()) << layout;
        EXPECT_EQ(l.field("NOVO_LAYOUT").asDouble(), 1);
        // The layout row stores the statement that feeds it, so that text is run as a query of its
        // own and its parameters are found by asking the query for them.
        auto data = query(l.field("SQL").asString());
        for (auto& p : data.params()) {
            if (p.name == "numero_caixa")
                data.bindString(p.name, numeroCaixa);
            else
                data.bindFloat(p.name, 1);  // the company parameters
        }
        data.open();
        // Exactly one row: a join that repeats the pre-label would fail here.
        ASSERT_EQ(data.recordCount(), 1u) << layout;
        std::set<std::string> labels;
        for (std::size_t i = 0; i < data.fieldCount(); ++i) labels.insert(data.fieldLabel(i));
        // Captures the name between the brackets, so <<BARRAS_GS1>> yields BARRAS_GS1, which must
        // be among the result's labels.
        const std::regex placeholder("<<([A-Z_0-9]+)>>");
        for (const char* column : {"LAYOUT_ETIQUETA", "LAYOUT_ETIQUETA_300DPI", "LAYOUT_ETIQUETA_600DPI"}) {
            // Kept in a named string because the regex iterator below points into it.
            const std::string zpl = l.field(column).asString();
            // ^XA opens a ZPL label and ^CI28 switches it to UTF-8, which has to come before any
            // accented text.
            EXPECT_THAT(zpl, StartsWith("^XA\n^CI28")) << column;
            int found = 0;
            for (std::sregex_iterator it(zpl.begin(), zpl.end(), placeholder), end; it != end; ++it, ++found)
                EXPECT_TRUE(labels.count((*it)[1])) << layout << " " << column << ": " << (*it)[1];
            // Without this, a template with no placeholder at all would pass the loop unchecked.
            EXPECT_GT(found, 0) << column;
        }
    }
};

TEST_P(DemoPlant, RefusesASecondInstall) {
    // SetUp has already installed the plant, so this call is the second one. The company count
    // afterwards shows that the refused call added none.
    EXPECT_THROW(kirva::schema::installDemoPlant(*connection), DbError);
    EXPECT_EQ(count("select count(*) from kirva_fis.empresa"), 2);
}

TEST_P(DemoPlant, CompanyHasANameAndABitmapLogo) {
    auto q = query(
        "SELECT RAZAO_SOCIAL NOME, LOGOTIPO FROM KIRVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = "
        "KIRVA.PKG_KIRVA.GET_EMPRESA");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field("NOME").asString(), "Frigorífico Kirva Demonstração Ltda");
    const auto& logo = q.field("LOGOTIPO").asBlob();
    // A BMP's file header takes 14 bytes and the usual info header 40, so more than 54 means there
    // is pixel data too. Being fatal, it also guards the indexing below.
    ASSERT_GT(logo.size(), 54u);
    EXPECT_EQ(logo[0], 'B');
    EXPECT_EQ(logo[1], 'M');
    // BMP stores its file size little-endian at offset 2: bytes 36 01 00 00 in hex give 54 + 256 =
    // 310. The top byte is widened first, since shifting it as an int could reach the sign bit.
    const std::size_t declared =
        logo[2] | logo[3] << 8 | logo[4] << 16 | static_cast<std::size_t>(logo[5]) << 24;
    EXPECT_EQ(declared, logo.size());
}

TEST_P(DemoPlant, TheUserSeesOneLinePerPreLabelModeOfThePermittedCompanyOnly) {
    auto lines = userLines();
    ASSERT_EQ(lines.recordCount(), 4u);
    // The flags are summed over the four lines; with flags of 0 or 1, a total of 1 means exactly
    // one line uses that mode, and a second such line would make it 2.
    int pieces = 0, orders = 0, alpha = 0, quantity = 0;
    for (; !lines.eof(); lines.next()) {
        pieces += lines.field("PRE_ETIQUETA_QTD_PRODUTOS").asInteger();
        orders += lines.field("PRE_ETIQUETA_ID_TABELA_PCP").asInteger();
        alpha += lines.field("PRE_ETIQUETA_IDALFANUMERICO").asInteger();
        quantity += lines.field("UTILIZA_PRE_ETQ_QUANTIDADE").asInteger();
        EXPECT_FALSE(lines.field("ID_LAYOUT_PRE_ETQ_PRODUTO").isNull());
        EXPECT_THAT(lines.field("DESCRICAO").asString(), Not(HasSubstr("Filial")));
    }
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(orders, 1);
    EXPECT_EQ(alpha, 1);
    EXPECT_EQ(quantity, 1);
}

TEST_P(DemoPlant, TodaysProgrammeListsProductsForEveryLine) {
    EXPECT_GE(count("select count(*) from kirva_ven.produto"), 30);
    auto lines = userLines();
    // An empty list would pass this loop unchecked; the test above is what fixes the number of
    // lines.
    for (; !lines.eof(); lines.next()) {
        // The join also demands a family and a production order, so a programme lacking either
        // counts no items.
        auto q = query(
            "select count(*) itens from kirva_pcp.tabela_pcp t, kirva_pcp.item_tabela_pcp i, "
            "kirva_ven.produto pr,\n"
            "       kirva_pcp.familia f, kirva_pcp.ordem_producao op\n"
            " where f.id_familia = t.id_familia and i.sequencial_produto = pr.sequencial_produto\n"
            "   and t.id_tabela_pcp = i.id_tabela_pcp and op.id_tabela_pcp = t.id_tabela_pcp\n"
            "   and t.id_linha_producao = :id_linha_producao\n"
            "   and t.data_programacao   = trunc(:data_programacao)");
        q.bindFloat("id_linha_producao", lines.field("ID_LINHA_PRODUCAO").asDouble());
        // Today is taken from the database rather than the local clock, and trunc in the statement
        // drops its time of day.
        q.bindDateTime("data_programacao", scalar("select sysdate from dual").asDateTime());
        q.open();
        EXPECT_GE(q.field("ITENS").asDouble(), 2) << lines.field("DESCRICAO").asString();
    }
    // Counted over all lines, not just those the user sees.
    EXPECT_GE(
        count(
            "select count(*) from kirva_pcp.tabela_pcp t where t.data_programacao = trunc(sysdate) "
            "and kirva_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(t.id_tabela_pcp) = 'Iniciada'"),
        6);
}

TEST_P(DemoPlant, PreLabelsCoverLeftOversTodaysAndConsumedOnes) {
    EXPECT_GT(count("select count(*) from kirva_pcp.pre_etiqueta where trunc(data_criacao) < trunc(sysdate)"),
              0);
    EXPECT_GT(count("select count(*) from kirva_pcp.pre_etiqueta where trunc(data_criacao) = trunc(sysdate)"),
              0);
    EXPECT_GT(count("select count(*) from kirva_pcp.pre_etiqueta e, kirva_pcp.producao_automatica p "
                    "where p.id_pre_etiqueta = e.id_pre_etiqueta and p.id_lote_entrada is not null"),
              0);
    // Counts the violations: on a line in alphanumeric mode, every pre-label needs both its
    // alphanumeric id and its programme, so one missing either makes the result non-zero.
    EXPECT_EQ(count("select count(*) from kirva_pcp.pre_etiqueta e, kirva_pcp.linha_producao l "
                    "where l.id_linha_producao = e.id_linha_producao and l.PRE_ETIQUETA_IDALFANUMERICO = 1 "
                    "and (e.id_alfa is null or e.id_tabela_pcp is null)"),
              0);
}

TEST_P(DemoPlant, TemplateLayoutsFillEveryPlaceholderAtEveryResolution) {
    auto lines = userLines();
    const std::string preLabel =
        scalar("select to_char(min(id_pre_etiqueta)) from kirva_pcp.pre_etiqueta").asString();
    // A set, because lines share layouts: four quantity layouts and one product layout are
    // inserted, yet only two distinct ids may remain. A null quantity layout would enter as 0 and
    // upset that number.
    std::set<double> layouts;
    for (; !lines.eof(); lines.next()) {
        layouts.insert(lines.field("ID_LAYOUT_PRE_ETQ_QUANTIDADE").asDouble());
        // Only the line in pieces mode has its product layout checked as a template here.
        if (lines.field("PRE_ETIQUETA_QTD_PRODUTOS").asInteger() == 1)
            layouts.insert(lines.field("ID_LAYOUT_PRE_ETQ_PRODUTO").asDouble());
    }
    ASSERT_EQ(layouts.size(), 2u);
    for (double layout : layouts) checkTemplate(layout, preLabel);
}

TEST_P(DemoPlant, ProductLabelCarriesAGs1BarcodeWithUtf8Text) {
    const std::string preLabel =
        scalar("select to_char(min(id_pre_etiqueta)) from kirva_pcp.pre_etiqueta").asString();
    auto l = query(
        "select sql, layout_etiqueta from kirva_ven.layout_exp where descricao = 'Pré-etiqueta produto'");
    l.open();
    ASSERT_FALSE(l.eof());
    EXPECT_THAT(l.field("LAYOUT_ETIQUETA").asString(), HasSubstr("Peças por caixa"));
    // ^BC prints Code 128, and its last parameter, D, selects the GS1 mode, which accepts
    // application identifiers in parentheses as the statement delivers them.
    EXPECT_THAT(l.field("LAYOUT_ETIQUETA").asString(), HasSubstr("^BCN,100,Y,N,N,D^FD<<BARRAS_GS1>>"));
    auto data = query(l.field("SQL").asString());
    data.bindString("numero_caixa", preLabel).open();
    ASSERT_FALSE(data.eof());
    const std::string gs1 = data.field("BARRAS_GS1").asString();
    // The whole value must match: 01 is the 14-digit GTIN, 3102 a net weight in kilograms with two
    // decimals (18.00 kg reads 001800), 11 and 17 the production and expiry dates, and 10 the lot.
    // The lot has variable length, so it stands last, where no separator is needed.
    EXPECT_TRUE(
        std::regex_match(gs1, std::regex(R"(\(01\)\d{14}\(3102\)\d{6}\(11\)\d{6}\(17\)\d{6}\(10\)L\d{6})")))
        << gs1;
    // Skips the four characters of "(01)". With weights 3, 1, 3 and so on, the first 13 digits add
    // up to 80, already a multiple of ten, so the check digit is 0.
    EXPECT_EQ(gs1.substr(4, 14), "17891234510010");  // product 1001 with its GS1 check digit
    EXPECT_EQ(data.field("PESO_NOMINAL").asString(), "18,000");
    EXPECT_EQ(data.field("DESCRICAO").asString(), "Picanha Bovina Resfriada");
}

TEST_P(DemoPlant, ExportLayoutNamesColumnsOfItsStatement) {
    // nvl matters here: for a null novo_layout a bare comparison with 1 is neither true nor false,
    // and the row would be dropped.
    auto l =
        query("select l.id_layout_exp, l.sql from kirva_ven.layout_exp l where nvl(l.novo_layout, 0) <> 1");
    l.open();
    ASSERT_EQ(l.recordCount(), 1u);
    const std::string preLabel =
        scalar("select to_char(min(id_pre_etiqueta)) from kirva_pcp.pre_etiqueta").asString();
    auto data = query(l.field("SQL").asString());
    data.bindString("numero_caixa", preLabel).open();
    ASSERT_FALSE(data.eof());
    auto fields = query(
        "select r.ordem ordem_registro, l.ORDEM, l.TIPO, l.CONTEUDO, r.FIXO from "
        "kirva_ven.layout_exp_registro r, "
        "KIRVA_VEN.LAYOUT_EXP_CAMPO l where l.id_layout_exp_registro = r.id_layout_exp_registro "
        "and r.id_layout_exp = :id_layout_exp order by r.ordem, l.ordem");
    fields.bindFloat("id_layout_exp", l.field("ID_LAYOUT_EXP").asDouble()).open();
    EXPECT_GE(fields.recordCount(), 7u);
    for (; !fields.eof(); fields.next()) {
        // Only fields of type V are held to name a column; other types are passed over.
        if (fields.field("TIPO").asString() != "V") continue;
        EXPECT_GE(data.fieldIndex(fields.field("CONTEUDO").asString()), 0)
            << fields.field("CONTEUDO").asString();
    }
}

TEST_P(DemoPlant, StationNumberingShelvesAndLotAreReady) {
    // A distinct count ignores nulls and repeats, so three different resolutions must really be
    // configured.
    EXPECT_EQ(count("select count(distinct resolucao_impressora_zebra) from kirva_pcp.parametro_balanca"), 3);
    EXPECT_EQ(count("select count(*) from kirva_pcp.parametro_numero_etiqueta where codigo_empresa = 1"), 1);
    EXPECT_EQ(count("select count(*) from kirva_pcp.prateleira where sequencial_produto is null"), 2);
    EXPECT_EQ(count("select count(*) from kirva_pcp.prateleira where sequencial_produto is not null"), 2);
    EXPECT_EQ(count("select count(*) from kirva_pcp.item_prateleira where id_lote_entrada is null"), 20);
    EXPECT_EQ(count("select count(*) from kirva_pcp.parametro_lote where trunc(data_lote) = trunc(sysdate)"),
              1);
}

// TEST_P only defines the tests; this instantiation is what makes them run, with the backend as
// their parameter.
KIRVA_INSTANTIATE_BACKENDS(DemoPlant);

}  // namespace
