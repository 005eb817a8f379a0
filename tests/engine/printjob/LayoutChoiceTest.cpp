// Which layout a print job uses and what it does when there is none: the
// secondary layout below 1 succeeds at once, an unknown layout ends the run,
// a layout without NOVO_LAYOUT is export-style.

#include <gtest/gtest.h>

#include "engine/printjob/PrintJobFixture.h"

namespace kirva::engine::printjob_test {
namespace {

class LayoutChoiceTest : public PrintJobTest {};

TEST_P(LayoutChoiceTest, SecondaryLayoutBelowOneSucceedsWithoutTouchingAnything) {
    for (double secundaria : {0.9, 0.0, -2.0}) {
        host.request.idLayoutImpressaoSecundaria = secundaria;
        EXPECT_TRUE(imprimir(true)) << secundaria;
    }
    EXPECT_FALSE(host.etiquetaImpressa.has_value());
    EXPECT_TRUE(host.mensagens.empty());
    EXPECT_TRUE(impressos(0).empty());
}

TEST_P(LayoutChoiceTest, SecondaryCallPrintsTheSecondaryLayout) {
    layoutModelo(1, "select 1 X from dual", "primario");
    layoutModelo(2, "select 1 X from dual", "secundario");
    host.request.idLayoutImpressaoSecundaria = 2;
    EXPECT_TRUE(imprimir(true));
    EXPECT_EQ(impressos(1), std::vector<std::string>{"secundario\r\n"});
    EXPECT_EQ(host.etiquetaImpressa, true);
}

TEST_P(LayoutChoiceTest, UnknownLayoutShowsItsNumberAndAbortsTheRun) {
    struct Case {
        double primario, secundario;
        bool secundaria;
        std::string mensagem;
    };
    for (const Case& c : {Case{77, 0, false, "Verifique a existência do Layout Informado(77)!"},
                          Case{1, 12.5, true, "Verifique a existência do Layout Informado(12.5)!"}}) {
        host.mensagens.clear();
        host.request.idLayoutImpressao = c.primario;
        host.request.idLayoutImpressaoSecundaria = c.secundario;
        EXPECT_THROW(imprimir(c.secundaria), EngineAbort);
        ASSERT_EQ(host.mensagens.size(), 1u);
        EXPECT_EQ(host.mensagens[0].texto, c.mensagem);
        EXPECT_EQ(host.mensagens[0].fonte, 20);
        EXPECT_TRUE(host.mensagens[0].som);
    }
    EXPECT_TRUE(host.motivos.empty());  // the label's recording stays
    EXPECT_FALSE(host.etiquetaImpressa.has_value());
}

TEST_P(LayoutChoiceTest, LayoutWithoutNovoLayoutIsExportStyle) {
    layoutExportacao({1, "select 'X' A from dual", {{1, 0, {{"V", "A"}}}}, 1.0, db::Value::null()});
    host.request.portaImpressora = porta();
    EXPECT_TRUE(imprimir());
    EXPECT_EQ(saidaPorta(), "X\r\n");
    EXPECT_TRUE(arquivosEtiqueta().empty());
}

KIRVA_INSTANTIATE_BACKENDS(LayoutChoiceTest);

}  // namespace
}  // namespace kirva::engine::printjob_test
