// Which layout a print job uses and what it does when there is none: the
// secondary layout below 1 succeeds at once, an unknown layout ends the run,
// a layout without NOVO_LAYOUT is export-style.

#include <gtest/gtest.h>

#include "engine/printjob/PrintJobFixture.h"

namespace kirva::engine::printjob_test {
namespace {

// Every case drives print() through the fixture and reads the choice back from three places: the
// bytes that came out, the messages shown, and etiquetaImpressa, which stays without a value until
// the job calls setLabelPrinted.
class LayoutChoiceTest : public PrintJobTest {};

TEST_P(LayoutChoiceTest, SecondaryLayoutBelowOneSucceedsWithoutTouchingAnything) {
    // 0.9 shows that the limit is 1 and not 0. No layout is written here, so falling back to
    // primary layout 1 would throw EngineAbort instead of returning true.
    for (double secondary : {0.9, 0.0, -2.0}) {
        host.request.idLayoutImpressaoSecundaria = secondary;
        EXPECT_TRUE(print(true)) << secondary;
    }
    EXPECT_FALSE(host.etiquetaImpressa.has_value());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(printed(0).empty());
}

TEST_P(LayoutChoiceTest, SecondaryCallPrintsTheSecondaryLayout) {
    // Both layouts exist and SetUp leaves the primary at 1, so only the printed text tells which
    // one was taken.
    templateLayout(1, "select 1 X from dual", "primario");
    templateLayout(2, "select 1 X from dual", "secundario");
    host.request.idLayoutImpressaoSecundaria = 2;
    EXPECT_TRUE(print(true));
    EXPECT_EQ(printed(1), std::vector<std::string>{"secundario\r\n"});
    EXPECT_EQ(host.etiquetaImpressa, true);
}

TEST_P(LayoutChoiceTest, UnknownLayoutShowsItsNumberAndAbortsTheRun) {
    struct Case {
        double primaryLayout, secondaryLayout;
        bool secondary;
        std::string message;
    };
    // The second case gives both numbers, and 12.5 in the message proves that the secondary one
    // was looked up, with its fraction kept.
    for (const Case& c : {Case{77, 0, false, "Verifique a existência do Layout Informado(77)!"},
                          Case{1, 12.5, true, "Verifique a existência do Layout Informado(12.5)!"}}) {
        host.messages.clear();
        host.request.idLayoutImpressao = c.primaryLayout;
        host.request.idLayoutImpressaoSecundaria = c.secondaryLayout;
        EXPECT_THROW(print(c.secondary), EngineAbort);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].font, 20);
        EXPECT_TRUE(host.messages[0].sound);
    }
    // Reasons are not cleared between cases, so this one check covers both runs.
    EXPECT_TRUE(host.reasons.empty());  // the label's recording stays
    EXPECT_FALSE(host.etiquetaImpressa.has_value());
}

TEST_P(LayoutChoiceTest, LayoutWithoutNovoLayoutIsExportStyle) {
    exportLayout({1, "select 'X' A from dual", {{1, 0, {{"V", "A"}}}}, 1.0, db::Value::null()});
    host.request.portaImpressora = port();
    EXPECT_TRUE(print());
    EXPECT_EQ(portOutput(), "X\r\n");
    EXPECT_TRUE(labelFiles().empty());
}

KIRVA_INSTANTIATE_BACKENDS(LayoutChoiceTest);

}  // namespace
}  // namespace kirva::engine::printjob_test
