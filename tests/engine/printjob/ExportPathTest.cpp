// Export-style labels through the whole print job: the label file byte for
// byte (caught at the slaughter mark, the last step before it is sent), what
// reaches the port, the spooler or a network printer, the reason codes of each
// failure, the layout stamp, and a label file that never outlives the job.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "engine/printjob/PrintJobFixture.h"

namespace kirva::engine::printjob_test {
namespace {

using kirva::test::FakeTcpPrinter;
using kirva::test::ScratchFolder;
using Textos = std::vector<std::string>;

const char* const kGeral =
    "Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r1 - Caixa exportacao!\r\r";

class ExportPathTest : public PrintJobTest {
protected:
    void SetUp() override {
        PrintJobTest::SetUp();
        if (IsSkipped()) return;
        host.request.portaImpressora = porta();
        host.request.pesoLiquido = 1234.5;
        host.request.setaImpressaoClassificacaoFinalRastreabilidade = true;
        host.request.cracha = "1234-A";
        host.onMarcar = [this] {
            for (const auto& nome : arquivosEtiqueta())
                arquivosNaMarca.push_back(nome + ":" + ScratchFolder::read(pastaEtiquetas() + nome));
        };
    }

    // Record 1 fixed, record 2 variable, record 3 fixed.
    void layoutCaixa(const std::string& sql, const db::Value& ativo = 1.0) {
        layoutExportacao({1,
                          sql,
                          {{1, 1, {{"C", "^XA", 4.0}, {"V", "CAIXA", 10.0}, {"V", "PESO", 10.0, "9G990D00"}}},
                           {2, 0, {{"C", "^FD"}, {"V", "PRODUTO"}, {"C", "^FS"}}},
                           {3, 1, {{"C", "^XZ", 3.0}}}},
                          ativo});
    }
    static constexpr const char* kSqlCaixa =
        "select :NUMERO_CAIXA CAIXA, :PESO PESO, 'Ação' PRODUTO from dual";

    void esperarFalhaGeral(const std::string& erro) {
        const std::string mensagem = kGeral + erro;
        ASSERT_FALSE(host.mensagens.empty());
        EXPECT_EQ(host.mensagens.back().texto, mensagem);
        EXPECT_EQ(host.mensagens.back().fonte, 9);
        EXPECT_EQ(host.motivos, Textos{"03-" + mensagem});
        EXPECT_EQ(host.etiquetaImpressa, false);
        EXPECT_EQ(saidaPorta(), "<nada>");
    }

    Textos arquivosNaMarca;  // name:bytes of each label file when the slaughter record was marked
};

TEST_P(ExportPathTest, FixedAndVariableRecordsReachTheFileAndThePort) {
    layoutCaixa(kSqlCaixa);
    EXPECT_TRUE(imprimir());
    EXPECT_EQ(arquivosNaMarca,
              Textos{"etiqueta_000555:^XA 000555    1.234,50\r\n^FDA\xE7\xE3o^FS\r\n^XZ\r\n"});
    EXPECT_EQ(saidaPorta(), "^XA 000555    1.234,50^FDA\xE7\xE3o^FS^XZ\r\n");
    EXPECT_EQ(host.etiquetaImpressa, true);
    EXPECT_TRUE(host.mensagens.empty());
    EXPECT_TRUE(host.motivos.empty());
    EXPECT_EQ(host.crachasMarcados, Textos{"1234-A"});
    EXPECT_TRUE(carimbado(1));
    EXPECT_TRUE(arquivosEtiqueta().empty());
}

TEST_P(ExportPathTest, SlaughterRecordIsMarkedOnlyWithTheSwitchAndABadge) {
    layoutCaixa(kSqlCaixa);
    struct Case {
        bool marcar;
        const char* cracha;
        bool marcado;
    };
    for (const Case& c : {Case{true, "  ", false}, Case{false, "1234-A", false}, Case{true, "77", true}}) {
        host.crachasMarcados.clear();
        host.request.setaImpressaoClassificacaoFinalRastreabilidade = c.marcar;
        host.request.cracha = c.cracha;
        EXPECT_TRUE(imprimir());
        EXPECT_EQ(host.crachasMarcados.size(), c.marcado ? 1u : 0u) << "[" << c.cracha << "]";
    }
}

TEST_P(ExportPathTest, NoDataRowUndoesTheLabelListingTheParameters) {
    layoutCaixa("select :NUMERO_CAIXA CAIXA, :PESO PESO, 'x' PRODUTO from dual where 1 = 0");
    EXPECT_FALSE(imprimir());
    const std::string mensagem =
        "Etiqueta não impressa, faça a pesagem novamente.Layout (1) ! Parametros: NUMERO_CAIXA = 000555\r"
        "PESO = 1234.5\rTotal parametros: 2";
    EXPECT_EQ(host.motivos, Textos{"02-" + mensagem});
    ASSERT_EQ(host.mensagens.size(), 1u);
    EXPECT_EQ(host.mensagens[0].texto, mensagem);
    EXPECT_EQ(host.mensagens[0].fonte, 20);
    EXPECT_EQ(host.etiquetaImpressa, false);
    EXPECT_EQ(saidaPorta(), "<nada>");
    EXPECT_TRUE(carimbado(1));
    EXPECT_TRUE(arquivosEtiqueta().empty());
}

TEST_P(ExportPathTest, InactiveLayoutIsUndoneAsAFailure) {
    for (const db::Value& ativo : {db::Value(0.0), db::Value::null()}) {
        exec("delete from KIRVA_VEN.LAYOUT_EXP");
        layoutCaixa(kSqlCaixa, ativo);
        host.mensagens.clear();
        host.motivos.clear();
        EXPECT_FALSE(imprimir());
        ASSERT_EQ(host.mensagens.size(), 2u);
        EXPECT_EQ(host.mensagens[0].texto,
                  "O Layout Informado(1) encontra-se inativo! Por favor, verifique!");
        EXPECT_EQ(host.mensagens[0].fonte, 20);
        esperarFalhaGeral("Operation aborted");
        EXPECT_TRUE(arquivosEtiqueta().empty());
    }
}

TEST_P(ExportPathTest, DatabaseErrorIsUndoneAsAFailure) {
    layoutCaixa("select CAIXA, PESO, PRODUTO from tabela_inexistente");
    EXPECT_FALSE(imprimir());
    ASSERT_EQ(host.mensagens.size(), 1u);
    EXPECT_EQ(host.mensagens[0].texto.rfind(kGeral, 0), 0u) << host.mensagens[0].texto;
    EXPECT_GT(host.mensagens[0].texto.size(), std::string(kGeral).size());  // the database's own text
    esperarFalhaGeral(host.mensagens[0].texto.substr(std::string(kGeral).size()));
    EXPECT_TRUE(carimbado(1));
    EXPECT_TRUE(arquivosEtiqueta().empty());
}

TEST_P(ExportPathTest, FailingPrinterUndoesTheLabelAndTheFileIsDeleted) {
    layoutCaixa(kSqlCaixa);
    FakeTcpPrinter recusando(FakeTcpPrinter::Mode::Refuse);
    host.request.portaImpressora = recusando.portString();
    EXPECT_FALSE(imprimir());
    EXPECT_EQ(host.motivos, Textos{"04-Falha na impressão"});
    ASSERT_EQ(host.mensagens.size(), 1u);  // the port's own message
    EXPECT_NE(host.mensagens[0].texto.find(recusando.portString()), std::string::npos)
        << host.mensagens[0].texto;
    EXPECT_EQ(host.etiquetaImpressa, false);
    EXPECT_EQ(arquivosNaMarca.size(), 1u);  // written, then refused
    EXPECT_TRUE(carimbado(1));
    EXPECT_TRUE(arquivosEtiqueta().empty());
}

TEST_P(ExportPathTest, SpooledLabelFileGoesToTheCurrentPrinter) {
    layoutCaixa(kSqlCaixa);
    host.request.usaSpoolImpressora = true;
    EXPECT_TRUE(imprimir());
    EXPECT_EQ(spooler.trabalhos, Textos{"Zebra:^XA 000555    1.234,50\r\n^FDA\xE7\xE3o^FS\r\n^XZ\r\n"});
    EXPECT_EQ(saidaPorta(), "<nada>");

    spooler.resultado = {platform::SpoolResult::Step::AddJob, 5};
    EXPECT_FALSE(imprimir());
    EXPECT_EQ(host.motivos, Textos{"04-Falha na impressão"});
    ASSERT_EQ(host.mensagens.size(), 1u);
    EXPECT_EQ(host.mensagens[0].fonte, 9);
    EXPECT_TRUE(arquivosEtiqueta().empty());
}

TEST_P(ExportPathTest, ExistingFileGivesWayToATimestampedName) {
    layoutCaixa(kSqlCaixa);
    criarPastaEtiquetas();
    folder.write(pastaRelativa() + "etiqueta_000555", "antigo");
    EXPECT_TRUE(imprimir());
    ASSERT_EQ(arquivosNaMarca.size(), 2u);
    std::sort(arquivosNaMarca.begin(), arquivosNaMarca.end());
    EXPECT_EQ(arquivosNaMarca[0].substr(0, arquivosNaMarca[0].find(':')), "etiqueta_000555140326_09_30_15");
    EXPECT_EQ(arquivosNaMarca[1], "etiqueta_000555:antigo");
    EXPECT_EQ(arquivosEtiqueta(), Textos{"etiqueta_000555"});
    EXPECT_EQ(ScratchFolder::read(pastaEtiquetas() + "etiqueta_000555"), "antigo");
}

TEST_P(ExportPathTest, TwelveNamesTakenAbortTheLabel) {
    layoutCaixa(kSqlCaixa);
    criarPastaEtiquetas();
    folder.write(pastaRelativa() + "etiqueta_000555", "antigo");
    folder.write(pastaRelativa() + "etiqueta_000555140326_09_30_15", "antigo também");
    EXPECT_FALSE(imprimir());
    ASSERT_EQ(host.mensagens.size(), 1u);
    esperarFalhaGeral("Operation aborted");
    EXPECT_EQ(arquivosEtiqueta().size(), 2u);  // neither was touched
    EXPECT_EQ(ScratchFolder::read(pastaEtiquetas() + "etiqueta_000555"), "antigo");
}

// The label files go only to a folder private to this user: one another user
// could read or replace, or a link planted in its place, fails the label.
TEST_P(ExportPathTest, ALabelFolderNotPrivateToTheUserFailsTheLabel) {
    layoutCaixa(kSqlCaixa);
    std::filesystem::create_directories(folder.file("tmp/outra"));
    struct Case {
        const char* nome;
        std::function<void()> preparar;
    };
    const std::vector<Case> cases = {
        {"readable by others",
         [&] {
             criarPastaEtiquetas();
             std::filesystem::permissions(pastaEtiquetas(), std::filesystem::perms::others_read,
                                          std::filesystem::perm_options::add);
         }},
        {"a link to another folder",
         [&] {
             std::filesystem::create_directory_symlink(
                 folder.file("tmp/outra"),
                 folder.file(pastaRelativa().substr(0, pastaRelativa().size() - 1)));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        std::filesystem::remove_all(folder.file(pastaRelativa().substr(0, pastaRelativa().size() - 1)));
        c.preparar();
        host.mensagens.clear();
        host.motivos.clear();
        EXPECT_FALSE(imprimir());
        ASSERT_EQ(host.motivos.size(), 1u);
        EXPECT_EQ(host.motivos[0].rfind("03-", 0), 0u);
        EXPECT_NE(host.motivos[0].find("pasta de arquivos de etiqueta"), std::string::npos)
            << host.motivos[0];
        EXPECT_TRUE(std::filesystem::is_empty(folder.file("tmp/outra")));
    }
}

// A box number names a file in the folder, never a path out of it.
TEST_P(ExportPathTest, ABoxNumberWithSlashesStaysInTheFolder) {
    layoutCaixa(kSqlCaixa);
    host.request.numeroCaixa = "../../x";
    imprimir();
    ASSERT_EQ(arquivosNaMarca.size(), 1u);
    EXPECT_EQ(arquivosNaMarca[0].substr(0, arquivosNaMarca[0].find(':')), "etiqueta_.._.._x");
    EXPECT_FALSE(std::filesystem::exists(folder.file("x")));
}

// The slaughter mark (or the layout stamp) failing after the file was rendered:
// the file is not sent and the label is undone with the layout reason; a label
// already sent directly stays printed.
TEST_P(ExportPathTest, AFailingSlaughterMarkAfterRenderingUndoesTheUnsentLabel) {
    layoutCaixa(kSqlCaixa);
    host.onMarcar = [] { throw std::runtime_error("registro de abate bloqueado"); };
    EXPECT_FALSE(imprimir());
    EXPECT_EQ(saidaPorta(), "<nada>");
    ASSERT_EQ(host.motivos.size(), 1u);
    EXPECT_EQ(host.motivos[0], "03-" + std::string(kGeral) + "registro de abate bloqueado");
    EXPECT_TRUE(arquivosEtiqueta().empty());
}

TEST_P(ExportPathTest, AFailingSlaughterMarkAfterADirectSendKeepsTheLabelPrinted) {
    host.onMarcar = [] { throw std::runtime_error("registro de abate bloqueado"); };
    layoutExportacao(
        {1,
         "select :NUMERO_CAIXA CAIXA, '4100' NOME from dual",
         {{1, 1, {{"C", "^XA", 3.0}, {"V", "CAIXA", 8.0}}}, {2, 0, {{"U", "NOME"}, {"C", "^XZ"}}}}});
    host.request.portaImpressora = printer->portString();
    EXPECT_TRUE(imprimir());  // sent before the mark failed
    EXPECT_EQ(impressos(1).size(), 1u);
    EXPECT_TRUE(host.motivos.empty());
}

TEST_P(ExportPathTest, UnicodeFieldSendsTheLabelDirectly) {
    // "Açã" as UTF-16 little-endian hexadecimal digits.
    layoutExportacao(
        {1,
         "select :NUMERO_CAIXA CAIXA, '4100E700E300' NOME from dual",
         {{1, 1, {{"C", "^XA", 3.0}, {"V", "CAIXA", 8.0}}}, {2, 0, {{"U", "NOME"}, {"C", "^XZ"}}}}});
    host.request.portaImpressora = printer->portString();
    EXPECT_TRUE(imprimir());
    EXPECT_EQ(impressos(1), Textos{"^XA000555  Açã^XZ\r\n"});
    EXPECT_EQ(host.directSendChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(arquivosNaMarca, Textos{"etiqueta_000555:"});  // the name is held, nothing written to it
    EXPECT_TRUE(host.motivos.empty());
    EXPECT_EQ(host.etiquetaImpressa, true);
    EXPECT_TRUE(carimbado(1));

    FakeTcpPrinter recusando(FakeTcpPrinter::Mode::Refuse);
    host.request.portaImpressora = recusando.portString();
    EXPECT_FALSE(imprimir());  // silently, but the label's records are undone
    EXPECT_TRUE(host.mensagens.empty());
    EXPECT_EQ(host.motivos, std::vector<std::string>{"04-Falha na impressão"});
    EXPECT_FALSE(host.directSend);
    EXPECT_TRUE(arquivosEtiqueta().empty());
}

// A printer that says it has no paper gets neither the label file nor a
// direct send; the label is undone as a failed print and the operator told why.
TEST_P(ExportPathTest, APrinterThatIsNotReadyUndoesTheLabelAndSaysWhy) {
    printer->setStatus(FakeTcpPrinter::Status::PaperOut);
    host.request.portaImpressora = printer->portString();
    const std::string porque = "A impressora da porta " + printer->portString() +
                               " não está pronta (sem papel): a etiqueta não foi impressa!";
    layoutCaixa(kSqlCaixa);
    layoutExportacao({2,
                      "select :NUMERO_CAIXA CAIXA, '4100' NOME from dual",
                      {{1, 1, {{"C", "^XA", 3.0}, {"V", "CAIXA", 8.0}}}, {2, 0, {{"U", "NOME"}}}}});
    struct Caso {
        const char* rota;
        double layout;
    };
    for (const Caso& caso : {Caso{"label file", 1}, Caso{"direct send", 2}}) {
        SCOPED_TRACE(caso.rota);
        host.mensagens.clear();
        host.motivos.clear();
        host.request.idLayoutImpressao = caso.layout;
        EXPECT_FALSE(imprimir());
        EXPECT_EQ(host.motivos, Textos{"04-Falha na impressão"});
        ASSERT_EQ(host.mensagens.size(), 1u);
        EXPECT_EQ(host.mensagens[0].texto, porque);
        EXPECT_EQ(host.mensagens[0].fonte, 20);
        EXPECT_EQ(host.etiquetaImpressa, false);
        EXPECT_TRUE(arquivosEtiqueta().empty());
    }
    EXPECT_EQ(printer->statusQueries(), 2u);
    EXPECT_TRUE(printer->jobs().empty());
}

TEST_P(ExportPathTest, BlankReplacementStatementLeavesTheLayoutsOwn) {
    layoutCaixa(kSqlCaixa);
    host.request.sqlFixaImpressao = "  \r\n ";
    EXPECT_TRUE(imprimir());
    EXPECT_EQ(saidaPorta(), "^XA 000555    1.234,50^FDA\xE7\xE3o^FS^XZ\r\n");

    host.request.sqlFixaImpressao = "  select 'OUTRO' CAIXA, 1 PESO, 'y' PRODUTO from dual  ";
    EXPECT_TRUE(imprimir());
    EXPECT_EQ(saidaPorta(), "^XA OUTRO     1,00^FDy^FS^XZ\r\n");
}

// A request's statement fetches the label's rows and never changes data: one
// that writes, or hides a second statement, fails the label with reason 03.
TEST_P(ExportPathTest, AReplacementStatementThatChangesDataNeverRuns) {
    layoutCaixa(kSqlCaixa);
    const auto layouts = scalar("select count(*) from kirva_ven.layout_exp").asInteger();
    for (const char* sql :
         {"delete from kirva_ven.layout_exp",
          "select 'x' CAIXA, 1 PESO, 'y' PRODUTO from dual; delete from kirva_ven.layout_exp"}) {
        SCOPED_TRACE(sql);
        host.mensagens.clear();
        host.motivos.clear();
        host.request.sqlFixaImpressao = sql;
        EXPECT_FALSE(imprimir());
        ASSERT_EQ(host.motivos.size(), 1u);
        EXPECT_EQ(host.motivos[0].rfind("03-", 0), 0u) << host.motivos[0];
        EXPECT_EQ(scalar("select count(*) from kirva_ven.layout_exp").asInteger(), layouts);
        EXPECT_TRUE(arquivosEtiqueta().empty());
    }
}

KIRVA_INSTANTIATE_BACKENDS(ExportPathTest);

}  // namespace
}  // namespace kirva::engine::printjob_test
