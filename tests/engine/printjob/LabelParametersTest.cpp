// The built-in label parameters as each path binds them, read back from what
// reaches a file port: supplied only when the statement names them (in any
// letter case), the company and workstation rules that differ per path, the
// internal-label parameters and the request's extra parameters.

#include <gtest/gtest.h>

#include <filesystem>

#include "db/Dataset.h"
#include "engine/printjob/PrintJobFixture.h"

namespace kirva::engine::printjob_test {
namespace {

using kirva::test::CampoExportacaoDef;

const double kModelo = 1, kExportacao = 2;

class LabelParametersTest : public PrintJobTest {
protected:
    // The same statement as a template layout and as an export-style layout
    // that writes the named columns trimmed, separated by "/", each with its
    // format model (whole numbers when none is given).
    void layouts(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& colunas) {
        std::string zpl;
        std::vector<CampoExportacaoDef> campos;
        for (const auto& [coluna, formato] : colunas) {
            if (!zpl.empty()) {
                zpl += "/";
                campos.push_back({"C", "/"});
            }
            zpl += "<<" + coluna + ">>";
            campos.push_back({"V", coluna, db::Value::null(), formato.empty() ? "FM99990" : formato, 1});
        }
        layoutModelo(kModelo, sql, zpl);
        layoutExportacao({kExportacao, sql, {{1, 0, campos}}});
    }

    // What one label of the layout sent to the port, without the final line end.
    std::string rodar(double layout) {
        std::filesystem::remove(porta());
        host.request.idLayoutImpressao = layout;
        host.request.portaImpressora = porta();
        host.mensagens.clear();
        host.motivos.clear();
        if (!imprimir()) return "<não impressa>";
        std::string saida = saidaPorta();
        if (saida.size() >= 2 && saida.compare(saida.size() - 2, 2, "\r\n") == 0)
            saida.resize(saida.size() - 2);
        return saida;
    }
};

TEST_P(LabelParametersTest, NamedParametersAreSuppliedIgnoringCase) {
    layouts("select :numero_caixa CAIXA, :Peso PESO, :QUANTIDADE Q, :codigo_produto P from dual",
            {{"CAIXA", ""}, {"PESO", "FM99990D00"}, {"Q", ""}, {"P", ""}});
    EXPECT_EQ(rodar(kModelo), "000555/12.5/4/P100");
    EXPECT_EQ(rodar(kExportacao), "000555/12,50/4/P100");
}

TEST_P(LabelParametersTest, ParameterOutsideTheTableFailsAndUndoesTheTemplateLabel) {
    layoutModelo(kModelo, "select :LOTE_CLIENTE L from dual", "<<L>>");
    EXPECT_EQ(rodar(kModelo), "<não impressa>");
    ASSERT_EQ(host.mensagens.size(), 1u);
    EXPECT_EQ(host.mensagens[0].texto,
              "Parâmetro (LOTE_CLIENTE) informado no SQL do Layout de Etiqueta (1) não previsto na Rotina de "
              "Impressão");
    EXPECT_EQ(host.mensagens[0].fonte, 20);
    EXPECT_EQ(host.motivos, std::vector<std::string>{"03-" + host.mensagens[0].texto});
    EXPECT_EQ(host.etiquetaImpressa, false);
}

TEST_P(LabelParametersTest, CompanyComesFromTheLineOnTemplatesAndFallsBackOnExports) {
    layouts("select :CODIGO_EMPRESA CE, :EMPRESA EM from dual", {{"CE", ""}, {"EM", ""}});
    struct Case {
        long double linha;
        const char* modelo;
        const char* exportacao;
    };
    // Line 10 belongs to company 3, line 11 has no company, line 99 does not exist; the request says 7.
    for (const Case& c :
         {Case{10, "3/3", "3/3"}, Case{0, "7/7", "7/7"}, Case{11, "/", "7/7"}, Case{99, "/", "7/7"}}) {
        host.request.idLinhaProducao = c.linha;
        EXPECT_EQ(rodar(kModelo), c.modelo) << "line " << static_cast<double>(c.linha);
        EXPECT_EQ(rodar(kExportacao), c.exportacao) << "line " << static_cast<double>(c.linha);
    }
}

TEST_P(LabelParametersTest, MachineIsNullOnTemplatesAndEmptyTextOnExports) {
    const std::string sql = "select nvl(:MAQUINA, 'nulo') M from dual";
    layoutModelo(kModelo, sql, "<<M>>");
    layoutExportacao({kExportacao, sql, {{1, 0, {{"C", "["}, {"V", "M"}, {"C", "]"}}}}});
    EXPECT_EQ(rodar(kModelo), "nulo");
    EXPECT_EQ(rodar(kExportacao), "[]");

    linhaBalanca(42);  // stored in lower case; found through upper(ESTACAO)
    EXPECT_EQ(rodar(kModelo), "42");
    EXPECT_EQ(rodar(kExportacao), "[42]");
}

TEST_P(LabelParametersTest, ValidityDateKeepsItsTimeOnTemplatesOnly) {
    layouts("select :DATA_VALIDADE DV from dual", {{"DV", "DD/MM/YYYY HH24:MI:SS"}});
    EXPECT_EQ(rodar(kModelo), "14/04/2026 10:30:00");
    EXPECT_EQ(rodar(kExportacao), "14/04/2026 00:00:00");
}

TEST_P(LabelParametersTest, InternalLabelsGetTheirOwnTemplateParameters) {
    host.request.etiquetaInterna = true;
    host.request.codigoBarrasEtiquetaInterna = "789000";
    host.request.idLinhaProducao = 10;
    host.internas = 5;
    layouts("select :EMPRESA EM, :REPRESENTANTE R, :QUANTIDADE_ETIQUETAS QE, :CODIGO_BARRA CB from dual",
            {{"EM", ""}, {"R", ""}, {"QE", ""}, {"CB", ""}});
    EXPECT_EQ(rodar(kModelo), "P100/5/5/789000");  // EMPRESA holds the product code

    layoutExportacao({3, "select :EMPRESA EM from dual", {{1, 0, {{"V", "EM", {}, "FM99990", 1}}}}});
    EXPECT_EQ(rodar(3), "3");  // the line's company, internal or not
}

TEST_P(LabelParametersTest, TemplateOnlyParametersAreNotSuppliedToExports) {
    for (const char* nome : {"DATA", "RASTREABILIDADE", "ID_TABELA_PCP", "REPRESENTANTE", "CODIGO_BARRA"}) {
        SCOPED_TRACE(nome);
        exec("delete from KIRVA_VEN.LAYOUT_EXP where ID_LAYOUT_EXP = 2");
        layoutExportacao(
            {kExportacao, std::string("select :") + nome + " X from dual", {{1, 0, {{"V", "X"}}}}});
        EXPECT_EQ(rodar(kExportacao), "<não impressa>");
        ASSERT_EQ(host.motivos.size(), 1u);
        EXPECT_EQ(host.motivos[0].substr(0, 3), "03-");
    }
}

TEST_P(LabelParametersTest, ExtraParametersFollowTheBuiltInOnes) {
    auto extras = std::make_shared<db::Dataset>("Data_Base");
    extras->query().setSql(
        "select 'LOTE_CLIENTE' PARAMETRO, 'L-9' VALOR from dual union all "
        "select 'numero_caixa' PARAMETRO, 'outro' VALOR from dual");
    extras->open();
    host.request.Q_ParametrosAdicionais = extras;
    layoutModelo(kModelo, "select :LOTE_CLIENTE L, :NUMERO_CAIXA C from dual", "<<L>>/<<C>>");
    EXPECT_EQ(rodar(kModelo), "L-9/000555");  // the built-in NUMERO_CAIXA wins
}

KIRVA_INSTANTIATE_BACKENDS(LabelParametersTest);

}  // namespace
}  // namespace kirva::engine::printjob_test
