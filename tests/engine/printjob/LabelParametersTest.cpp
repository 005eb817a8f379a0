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

using kirva::test::ExportFieldDef;

const double kTemplate = 1, kExport = 2;

class LabelParametersTest : public PrintJobTest {
protected:
    // The same statement as a template layout and as an export-style layout
    // that writes the named columns trimmed, separated by "/", each with its
    // format model (whole numbers when none is given).
    void layouts(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& columns) {
        std::string zpl;
        std::vector<ExportFieldDef> fields;
        for (const auto& [column, format] : columns) {
            if (!zpl.empty()) {
                zpl += "/";
                fields.push_back({"C", "/"});
            }
            zpl += "<<" + column + ">>";
            fields.push_back({"V", column, db::Value::null(), format.empty() ? "FM99990" : format, 1});
        }
        templateLayout(kTemplate, sql, zpl);
        exportLayout({kExport, sql, {{1, 0, fields}}});
    }

    // What one label of the layout sent to the port, without the final line end.
    std::string runLabel(double layout) {
        std::filesystem::remove(port());
        host.request.idLayoutImpressao = layout;
        host.request.portaImpressora = port();
        host.messages.clear();
        host.reasons.clear();
        if (!print()) return "<não impressa>";
        std::string output = portOutput();
        if (output.size() >= 2 && output.compare(output.size() - 2, 2, "\r\n") == 0)
            output.resize(output.size() - 2);
        return output;
    }
};

TEST_P(LabelParametersTest, NamedParametersAreSuppliedIgnoringCase) {
    layouts("select :numero_caixa CAIXA, :Peso PESO, :QUANTIDADE Q, :codigo_produto P from dual",
            {{"CAIXA", ""}, {"PESO", "FM99990D00"}, {"Q", ""}, {"P", ""}});
    EXPECT_EQ(runLabel(kTemplate), "000555/12.5/4/P100");
    EXPECT_EQ(runLabel(kExport), "000555/12,50/4/P100");
}

TEST_P(LabelParametersTest, ParameterOutsideTheTableFailsAndUndoesTheTemplateLabel) {
    templateLayout(kTemplate, "select :LOTE_CLIENTE L from dual", "<<L>>");
    EXPECT_EQ(runLabel(kTemplate), "<não impressa>");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Parâmetro (LOTE_CLIENTE) informado no SQL do Layout de Etiqueta (1) não previsto na Rotina de "
              "Impressão");
    EXPECT_EQ(host.messages[0].font, 20);
    EXPECT_EQ(host.reasons, std::vector<std::string>{"03-" + host.messages[0].text});
    EXPECT_EQ(host.etiquetaImpressa, false);
}

TEST_P(LabelParametersTest, CompanyComesFromTheLineOnTemplatesAndFallsBackOnExports) {
    layouts("select :CODIGO_EMPRESA CE, :EMPRESA EM from dual", {{"CE", ""}, {"EM", ""}});
    struct Case {
        long double line;
        const char* templateOut;
        const char* exportOut;
    };
    // Line 10 belongs to company 3, line 11 has no company, line 99 does not exist; the request says 7.
    for (const Case& c :
         {Case{10, "3/3", "3/3"}, Case{0, "7/7", "7/7"}, Case{11, "/", "7/7"}, Case{99, "/", "7/7"}}) {
        host.request.idLinhaProducao = c.line;
        EXPECT_EQ(runLabel(kTemplate), c.templateOut) << "line " << static_cast<double>(c.line);
        EXPECT_EQ(runLabel(kExport), c.exportOut) << "line " << static_cast<double>(c.line);
    }
}

TEST_P(LabelParametersTest, MachineIsNullOnTemplatesAndEmptyTextOnExports) {
    const std::string sql = "select nvl(:MAQUINA, 'nulo') M from dual";
    templateLayout(kTemplate, sql, "<<M>>");
    exportLayout({kExport, sql, {{1, 0, {{"C", "["}, {"V", "M"}, {"C", "]"}}}}});
    EXPECT_EQ(runLabel(kTemplate), "nulo");
    EXPECT_EQ(runLabel(kExport), "[]");

    scaleRow(42);  // stored in lower case; found through upper(ESTACAO)
    EXPECT_EQ(runLabel(kTemplate), "42");
    EXPECT_EQ(runLabel(kExport), "[42]");
}

TEST_P(LabelParametersTest, ValidityDateKeepsItsTimeOnTemplatesOnly) {
    layouts("select :DATA_VALIDADE DV from dual", {{"DV", "DD/MM/YYYY HH24:MI:SS"}});
    EXPECT_EQ(runLabel(kTemplate), "14/04/2026 10:30:00");
    EXPECT_EQ(runLabel(kExport), "14/04/2026 00:00:00");
}

TEST_P(LabelParametersTest, InternalLabelsGetTheirOwnTemplateParameters) {
    host.request.etiquetaInterna = true;
    host.request.codigoBarrasEtiquetaInterna = "789000";
    host.request.idLinhaProducao = 10;
    host.internalCount = 5;
    layouts("select :EMPRESA EM, :REPRESENTANTE R, :QUANTIDADE_ETIQUETAS QE, :CODIGO_BARRA CB from dual",
            {{"EM", ""}, {"R", ""}, {"QE", ""}, {"CB", ""}});
    EXPECT_EQ(runLabel(kTemplate), "P100/5/5/789000");  // EMPRESA holds the product code

    exportLayout({3, "select :EMPRESA EM from dual", {{1, 0, {{"V", "EM", {}, "FM99990", 1}}}}});
    EXPECT_EQ(runLabel(3), "3");  // the line's company, internal or not
}

TEST_P(LabelParametersTest, TemplateOnlyParametersAreNotSuppliedToExports) {
    for (const char* name : {"DATA", "RASTREABILIDADE", "ID_TABELA_PCP", "REPRESENTANTE", "CODIGO_BARRA"}) {
        SCOPED_TRACE(name);
        exec("delete from KIRVA_VEN.LAYOUT_EXP where ID_LAYOUT_EXP = 2");
        exportLayout({kExport, std::string("select :") + name + " X from dual", {{1, 0, {{"V", "X"}}}}});
        EXPECT_EQ(runLabel(kExport), "<não impressa>");
        ASSERT_EQ(host.reasons.size(), 1u);
        EXPECT_EQ(host.reasons[0].substr(0, 3), "03-");
    }
}

TEST_P(LabelParametersTest, ExtraParametersFollowTheBuiltInOnes) {
    auto extras = std::make_shared<db::Dataset>("Data_Base");
    extras->query().setSql(
        "select 'LOTE_CLIENTE' PARAMETRO, 'L-9' VALOR from dual union all "
        "select 'numero_caixa' PARAMETRO, 'outro' VALOR from dual");
    extras->open();
    host.request.Q_ParametrosAdicionais = extras;
    templateLayout(kTemplate, "select :LOTE_CLIENTE L, :NUMERO_CAIXA C from dual", "<<L>>/<<C>>");
    EXPECT_EQ(runLabel(kTemplate), "L-9/000555");  // the built-in NUMERO_CAIXA wins
}

KIRVA_INSTANTIATE_BACKENDS(LabelParametersTest);

}  // namespace
}  // namespace kirva::engine::printjob_test
