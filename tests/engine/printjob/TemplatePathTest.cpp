// Template layouts through the print job: printed whatever ATIVO says, the
// replacement statement handed on as it is, and every failure shown and
// undone with its reason code, since nothing of the label came out.

#include <gtest/gtest.h>

#include "engine/printjob/PrintJobFixture.h"

namespace kirva::engine::printjob_test {
namespace {

using kirva::test::FakeTcpPrinter;

class TemplatePathTest : public PrintJobTest {};

TEST_P(TemplatePathTest, InactiveTemplateIsPrintedAndStamped) {
    layoutModelo(1, "select :NUMERO_CAIXA C from dual", "^XA<<C>>^XZ", 0.0);
    EXPECT_TRUE(imprimir());
    EXPECT_EQ(impressos(1), std::vector<std::string>{"^XA000555^XZ\r\n"});
    EXPECT_EQ(host.etiquetaImpressa, true);
    EXPECT_TRUE(host.mensagens.empty());
    EXPECT_TRUE(carimbado(1));
    EXPECT_TRUE(arquivosEtiqueta().empty());
}

// A plant's layout may fill a column with printer commands on purpose (a
// logo as a ZPL graphic): the bounds on a request's text do not reach it.
TEST_P(TemplatePathTest, LayoutColumnsFilledWithZplArePrintedAsTheyAre) {
    exec("create table t_logo (id numeric(4), zpl varchar(200))");
    exec("insert into t_logo values (1, '~DGR:LOGO.GRF,00004,002,FFFF0000^FO10,10^XGR:LOGO.GRF,1,1^FS')");
    layoutModelo(1, "select zpl LOGO, :NUMERO_CAIXA C from t_logo where id = 1", "^XA<<LOGO>>^FD<<C>>^FS^XZ");
    EXPECT_TRUE(imprimir());
    EXPECT_EQ(impressos(1),
              std::vector<std::string>{
                  "^XA~DGR:LOGO.GRF,00004,002,FFFF0000^FO10,10^XGR:LOGO.GRF,1,1^FS^FD000555^FS^XZ\r\n"});
    EXPECT_TRUE(host.mensagens.empty());
}

TEST_P(TemplatePathTest, FailuresAreShownAndUndoTheLabelWithReason03) {
    layoutModelo(1, "select :NUMERO_CAIXA C from dual", "^XA<<C>>^XZ");
    FakeTcpPrinter recusando(FakeTcpPrinter::Mode::Refuse);
    struct Case {
        const char* nome;
        std::string sqlFixa;
        std::string porta;
    };
    const std::vector<Case> cases = {
        {"a blank replacement statement is used as it is", "   ", printer->portString()},
        {"a replacement statement that fails", "select C from tabela_inexistente", printer->portString()},
        {"a printer that refuses", "", recusando.portString()},
        // A request's statement fetches the label's rows and never changes data.
        {"a replacement statement that writes", "delete from kirva_ven.layout_exp", printer->portString()},
        {"a second statement after the query", "select 'x' C from dual; delete from kirva_ven.layout_exp",
         printer->portString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        host.mensagens.clear();
        host.request.sqlFixaImpressao = c.sqlFixa;
        host.request.portaImpressora = c.porta;
        EXPECT_FALSE(imprimir());
        EXPECT_EQ(host.etiquetaImpressa, false);
        ASSERT_EQ(host.mensagens.size(), 1u);
        EXPECT_FALSE(host.mensagens[0].texto.empty());
        EXPECT_EQ(host.mensagens[0].fonte, 20);
        EXPECT_TRUE(host.mensagens[0].som);
        ASSERT_FALSE(host.motivos.empty());
        EXPECT_EQ(host.motivos.back(), "03-" + host.mensagens[0].texto);
    }
    EXPECT_TRUE(impressos(0).empty());
    EXPECT_EQ(scalar("select count(*) from kirva_ven.layout_exp").asInteger(), 1);
}

// The layout's use stamp fails (the database refuses the update) after a row
// went out: a label that is out keeps its records. With one row the label is
// printed; with two, the second never went out: the failure is reported and
// the engine told that part of the label is out, so it undoes nothing.
TEST_P(TemplatePathTest, AFailureAfterARowWentOutKeepsTheLabel) {
    if (backend() == db::Backend::Sqlite) {
        connection->executeScript(
            "CREATE TRIGGER stamp_fails BEFORE UPDATE ON kirva_ven__layout_exp "
            "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END;");
    } else {
        connection->executeScript(
            "CREATE FUNCTION public.stamp_fails() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'falha injetada'; END $$;"
            "CREATE TRIGGER stamp_fails BEFORE UPDATE ON kirva_ven.layout_exp "
            "FOR EACH ROW EXECUTE FUNCTION public.stamp_fails();");
    }
    struct Case {
        const char* name;
        const char* sql;
        bool printed;
    };
    for (const Case& c :
         {Case{"one row", "select :NUMERO_CAIXA C from dual", true},
          Case{"two rows", "select :NUMERO_CAIXA C from dual union all select 'B' C from dual", false}}) {
        SCOPED_TRACE(c.name);
        exec("delete from kirva_ven.layout_exp");
        layoutModelo(1, c.sql, "^XA<<C>>^XZ");
        host.mensagens.clear();
        host.motivos.clear();
        host.partlyOut = false;
        printer = std::make_unique<FakeTcpPrinter>();
        host.request.portaImpressora = printer->portString();
        EXPECT_EQ(imprimir(), c.printed);
        EXPECT_EQ(impressos(1), std::vector<std::string>{"^XA000555^XZ\r\n"});
        ASSERT_EQ(host.mensagens.size(), 1u);
        EXPECT_NE(host.mensagens[0].texto.find("falha injetada"), std::string::npos);
        EXPECT_EQ(host.partlyOut, !c.printed);
        // The engine records the reason and, with part of the label out, undoes nothing.
        EXPECT_EQ(host.motivos.size(), c.printed ? 0u : 1u);
    }
}

KIRVA_INSTANTIATE_BACKENDS(TemplatePathTest);

}  // namespace
}  // namespace kirva::engine::printjob_test
