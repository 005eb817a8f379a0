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
    templateLayout(1, "select :NUMERO_CAIXA C from dual", "^XA<<C>>^XZ", 0.0);
    EXPECT_TRUE(print());
    EXPECT_EQ(printed(1), std::vector<std::string>{"^XA000555^XZ\r\n"});
    EXPECT_EQ(host.etiquetaImpressa, true);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(stamped(1));
    EXPECT_TRUE(labelFiles().empty());
}

// A plant's layout may fill a column with printer commands on purpose (a
// logo as a ZPL graphic): the bounds on a request's text do not reach it.
TEST_P(TemplatePathTest, LayoutColumnsFilledWithZplArePrintedAsTheyAre) {
    exec("create table t_logo (id numeric(4), zpl varchar(200))");
    exec("insert into t_logo values (1, '~DGR:LOGO.GRF,00004,002,FFFF0000^FO10,10^XGR:LOGO.GRF,1,1^FS')");
    templateLayout(1, "select zpl LOGO, :NUMERO_CAIXA C from t_logo where id = 1",
                   "^XA<<LOGO>>^FD<<C>>^FS^XZ");
    EXPECT_TRUE(print());
    EXPECT_EQ(printed(1),
              std::vector<std::string>{
                  "^XA~DGR:LOGO.GRF,00004,002,FFFF0000^FO10,10^XGR:LOGO.GRF,1,1^FS^FD000555^FS^XZ\r\n"});
    EXPECT_TRUE(host.messages.empty());
}

TEST_P(TemplatePathTest, FailuresAreShownAndUndoTheLabelWithReason03) {
    templateLayout(1, "select :NUMERO_CAIXA C from dual", "^XA<<C>>^XZ");
    FakeTcpPrinter refusingPrinter(FakeTcpPrinter::Mode::Refuse);
    struct Case {
        const char* name;
        std::string replacementSql;
        std::string port;
    };
    const std::vector<Case> cases = {
        {"a blank replacement statement is used as it is", "   ", printer->portString()},
        {"a replacement statement that fails", "select C from tabela_inexistente", printer->portString()},
        {"a printer that refuses", "", refusingPrinter.portString()},
        // A request's statement fetches the label's rows and never changes data.
        {"a replacement statement that writes", "delete from kirva_ven.layout_exp", printer->portString()},
        {"a second statement after the query", "select 'x' C from dual; delete from kirva_ven.layout_exp",
         printer->portString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        host.request.sqlFixaImpressao = c.replacementSql;
        host.request.portaImpressora = c.port;
        EXPECT_FALSE(print());
        EXPECT_EQ(host.etiquetaImpressa, false);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_FALSE(host.messages[0].text.empty());
        EXPECT_EQ(host.messages[0].font, 20);
        EXPECT_TRUE(host.messages[0].sound);
        ASSERT_FALSE(host.reasons.empty());
        EXPECT_EQ(host.reasons.back(), "03-" + host.messages[0].text);
    }
    EXPECT_TRUE(printed(0).empty());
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
        templateLayout(1, c.sql, "^XA<<C>>^XZ");
        host.messages.clear();
        host.reasons.clear();
        host.partlyOut = false;
        printer = std::make_unique<FakeTcpPrinter>();
        host.request.portaImpressora = printer->portString();
        EXPECT_EQ(print(), c.printed);
        EXPECT_EQ(printed(1), std::vector<std::string>{"^XA000555^XZ\r\n"});
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].text.find("falha injetada"), std::string::npos);
        EXPECT_EQ(host.partlyOut, !c.printed);
        // The engine records the reason and, with part of the label out, undoes nothing.
        EXPECT_EQ(host.reasons.size(), c.printed ? 0u : 1u);
    }
}

KIRVA_INSTANTIATE_BACKENDS(TemplatePathTest);

}  // namespace
}  // namespace kirva::engine::printjob_test
