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
using Texts = std::vector<std::string>;

// Start of the message for failures inside the job. The text of the error follows directly, and
// the same whole message, prefixed with "03-", becomes the reason for undoing the label.
const char* const kGeneral =
    "Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r1 - Caixa exportacao!\r\r";

// Prepares a request that prints to the test's port, with the slaughter mark switched on and a
// badge given, so that each test changes only what it is about. The tests add a layout, call
// print() and then compare the port, the host's messages and reasons, and the label folder.
class ExportPathTest : public PrintJobTest {
protected:
    void SetUp() override {
        PrintJobTest::SetUp();
        // A skip in the base SetUp doesn't end this one, so it has to return before it uses what
        // the base may not have set up.
        if (IsSkipped()) return;
        host.request.portaImpressora = port();
        host.request.pesoLiquido = 1234.5;
        host.request.setaImpressaoClassificacaoFinalRastreabilidade = true;
        host.request.cracha = "1234-A";
        // The job deletes its label file before it returns, so the bytes are read at the mark,
        // while the file still exists. A test that sets its own onMark replaces this one, and
        // filesAtMark then stays empty.
        host.onMark = [this] {
            for (const auto& name : labelFiles())
                filesAtMark.push_back(name + ":" + ScratchFolder::read(labelFolder() + name));
        };
    }

    // Record 1 fixed, record 2 variable, record 3 fixed.
    void boxLayout(const std::string& sql, const db::Value& active = 1.0) {
        // Each record is its number, 1 for fixed or 0 for variable, and its fields. "C" writes the
        // text itself and "V" the value of that column of the statement; the number after it is
        // the width to fill, and the last text a number mask. Record 2 gives no widths, so its
        // fields come out unpadded.
        exportLayout({1,
                      sql,
                      {{1, 1, {{"C", "^XA", 4.0}, {"V", "CAIXA", 10.0}, {"V", "PESO", 10.0, "9G990D00"}}},
                       {2, 0, {{"C", "^FD"}, {"V", "PRODUTO"}, {"C", "^FS"}}},
                       {3, 1, {{"C", "^XZ", 3.0}}}},
                      active});
    }
    // The column names must match the "V" fields of boxLayout. The accents in 'Ação' show the
    // conversion to one byte per letter, \xE7 and \xE3, in the file and at the port.
    static constexpr const char* kBoxSql = "select :NUMERO_CAIXA CAIXA, :PESO PESO, 'Ação' PRODUTO from dual";

    // Expects exactly one reason, so a test that prints more than once must clear host.reasons
    // between prints. Only the last message is compared, because a failure may show a message of
    // its own before the general one.
    void expectGeneralFailure(const std::string& error) {
        const std::string mensagem = kGeneral + error;
        ASSERT_FALSE(host.messages.empty());
        EXPECT_EQ(host.messages.back().text, mensagem);
        EXPECT_EQ(host.messages.back().font, 9);
        EXPECT_EQ(host.reasons, Texts{"03-" + mensagem});
        EXPECT_EQ(host.etiquetaImpressa, false);
        EXPECT_EQ(portOutput(), "<nada>");
    }

    // Grows with each print of a test; nothing here empties it.
    Texts filesAtMark;  // name:bytes of each label file when the slaughter record was marked
};

TEST_P(ExportPathTest, FixedAndVariableRecordsReachTheFileAndThePort) {
    boxLayout(kBoxSql);
    EXPECT_TRUE(print());
    // Each record ends its own line. "^XA" fills 4 places and "000555" fills 10, which leaves four
    // blanks before the weight; 1234.5 through the mask 9G990D00 gives "1.234,50", and the line
    // ends right after it.
    EXPECT_EQ(filesAtMark, Texts{"etiqueta_000555:^XA 000555    1.234,50\r\n^FDA\xE7\xE3o^FS\r\n^XZ\r\n"});
    // At the port the records are joined into one line, with a single line end after the last.
    EXPECT_EQ(portOutput(), "^XA 000555    1.234,50^FDA\xE7\xE3o^FS^XZ\r\n");
    EXPECT_EQ(host.etiquetaImpressa, true);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.reasons.empty());
    EXPECT_EQ(host.markedBadges, Texts{"1234-A"});
    EXPECT_TRUE(stamped(1));
    EXPECT_TRUE(labelFiles().empty());
}

TEST_P(ExportPathTest, SlaughterRecordIsMarkedOnlyWithTheSwitchAndABadge) {
    boxLayout(kBoxSql);
    struct Case {
        bool mark;
        const char* cracha;
        bool marked;
    };
    // A badge of blanks counts as no badge. The label prints in all three cases, so a missing mark
    // is not a failure.
    for (const Case& c : {Case{true, "  ", false}, Case{false, "1234-A", false}, Case{true, "77", true}}) {
        host.markedBadges.clear();
        host.request.setaImpressaoClassificacaoFinalRastreabilidade = c.mark;
        host.request.cracha = c.cracha;
        EXPECT_TRUE(print());
        EXPECT_EQ(host.markedBadges.size(), c.marked ? 1u : 0u) << "[" << c.cracha << "]";
    }
}

TEST_P(ExportPathTest, NoDataRowUndoesTheLabelListingTheParameters) {
    boxLayout("select :NUMERO_CAIXA CAIXA, :PESO PESO, 'x' PRODUTO from dual where 1 = 0");
    EXPECT_FALSE(print());
    // Parameters are listed with their bound values, so the weight shows as 1234.5 and not as the
    // mask would print it. They are separated by \r and followed by their count.
    const std::string mensagem =
        "Etiqueta não impressa, faça a pesagem novamente.Layout (1) ! Parametros: NUMERO_CAIXA = 000555\r"
        "PESO = 1234.5\rTotal parametros: 2";
    EXPECT_EQ(host.reasons, Texts{"02-" + mensagem});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, mensagem);
    EXPECT_EQ(host.messages[0].font, 20);
    EXPECT_EQ(host.etiquetaImpressa, false);
    EXPECT_EQ(portOutput(), "<nada>");
    // The layout is stamped although no label came out of it.
    EXPECT_TRUE(stamped(1));
    EXPECT_TRUE(labelFiles().empty());
}

TEST_P(ExportPathTest, InactiveLayoutIsUndoneAsAFailure) {
    // Zero and null both count as inactive.
    for (const db::Value& active : {db::Value(0.0), db::Value::null()}) {
        // boxLayout adds layout 1 on each pass, so the one from the pass before has to go first.
        exec("delete from KIRVA_VEN.LAYOUT_EXP");
        boxLayout(kBoxSql, active);
        host.messages.clear();
        host.reasons.clear();
        EXPECT_FALSE(print());
        // The operator sees two messages: the one about the inactive layout, then the general one
        // for the abort that follows it. Only the second goes into the reason.
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[0].text, "O Layout Informado(1) encontra-se inativo! Por favor, verifique!");
        EXPECT_EQ(host.messages[0].font, 20);
        expectGeneralFailure("Operation aborted");
        EXPECT_TRUE(labelFiles().empty());
    }
}

TEST_P(ExportPathTest, DatabaseErrorIsUndoneAsAFailure) {
    boxLayout("select CAIXA, PESO, PRODUTO from tabela_inexistente");
    EXPECT_FALSE(print());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind(kGeneral, 0), 0u) << host.messages[0].text;
    EXPECT_GT(host.messages[0].text.size(), std::string(kGeneral).size());  // the database's own text
    // The database's wording differs between backends, so the error text is cut from the message
    // shown and used to check that the reason carries the same text.
    expectGeneralFailure(host.messages[0].text.substr(std::string(kGeneral).size()));
    EXPECT_TRUE(stamped(1));
    EXPECT_TRUE(labelFiles().empty());
}

TEST_P(ExportPathTest, FailingPrinterUndoesTheLabelAndTheFileIsDeleted) {
    boxLayout(kBoxSql);
    FakeTcpPrinter refusingPrinter(FakeTcpPrinter::Mode::Refuse);
    host.request.portaImpressora = refusingPrinter.portString();
    EXPECT_FALSE(print());
    // A failure to send has reason 04 and no general message; 03 is for failures before the label
    // is sent.
    EXPECT_EQ(host.reasons, Texts{"04-Falha na impressão"});
    ASSERT_EQ(host.messages.size(), 1u);  // the port's own message
    EXPECT_NE(host.messages[0].text.find(refusingPrinter.portString()), std::string::npos)
        << host.messages[0].text;
    EXPECT_EQ(host.etiquetaImpressa, false);
    EXPECT_EQ(filesAtMark.size(), 1u);  // written, then refused
    EXPECT_TRUE(stamped(1));
    EXPECT_TRUE(labelFiles().empty());
}

TEST_P(ExportPathTest, SpooledLabelFileGoesToTheCurrentPrinter) {
    boxLayout(kBoxSql);
    host.request.usaSpoolImpressora = true;
    EXPECT_TRUE(print());
    // The spooler gets the file as it was written, one line per record, while a port gets the
    // records joined. "Zebra" is the current printer's name in the test.
    EXPECT_EQ(spooler.jobs, Texts{"Zebra:^XA 000555    1.234,50\r\n^FDA\xE7\xE3o^FS\r\n^XZ\r\n"});
    EXPECT_EQ(portOutput(), "<nada>");

    // The spooler now fails while adding the job. The first print left no reasons or messages, so
    // those checked below belong to this one.
    spooler.result = {platform::SpoolResult::Step::AddJob, 5};
    EXPECT_FALSE(print());
    EXPECT_EQ(host.reasons, Texts{"04-Falha na impressão"});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].font, 9);
    EXPECT_TRUE(labelFiles().empty());
}

TEST_P(ExportPathTest, ExistingFileGivesWayToATimestampedName) {
    boxLayout(kBoxSql);
    createLabelFolder();
    folder.write(relativeLabelFolder() + "etiqueta_000555", "antigo");
    EXPECT_TRUE(print());
    ASSERT_EQ(filesAtMark.size(), 2u);
    // The order of a folder listing is not fixed. After sorting, the timestamped name comes first,
    // because its next character '1' sorts before the ':' that ends the plain name.
    std::sort(filesAtMark.begin(), filesAtMark.end());
    // The suffix is day, month and year, then the time: 14 March 2026, 09:30:15.
    EXPECT_EQ(filesAtMark[0].substr(0, filesAtMark[0].find(':')), "etiqueta_000555140326_09_30_15");
    EXPECT_EQ(filesAtMark[1], "etiqueta_000555:antigo");
    // The job removes only the file it made itself; the one that held the name stays with its old
    // content.
    EXPECT_EQ(labelFiles(), Texts{"etiqueta_000555"});
    EXPECT_EQ(ScratchFolder::read(labelFolder() + "etiqueta_000555"), "antigo");
}

TEST_P(ExportPathTest, TwelveNamesTakenAbortTheLabel) {
    boxLayout(kBoxSql);
    createLabelFolder();
    folder.write(relativeLabelFolder() + "etiqueta_000555", "antigo");
    // With the plain name and the timestamped one both taken, the job aborts instead of writing
    // over either file.
    folder.write(relativeLabelFolder() + "etiqueta_000555140326_09_30_15", "antigo também");
    EXPECT_FALSE(print());
    ASSERT_EQ(host.messages.size(), 1u);
    expectGeneralFailure("Operation aborted");
    EXPECT_EQ(labelFiles().size(), 2u);  // neither was touched
    EXPECT_EQ(ScratchFolder::read(labelFolder() + "etiqueta_000555"), "antigo");
}

// The label files go only to a folder private to this user: one another user
// could read or replace, or a link planted in its place, fails the label.
TEST_P(ExportPathTest, ALabelFolderNotPrivateToTheUserFailsTheLabel) {
    boxLayout(kBoxSql);
    std::filesystem::create_directories(folder.file("tmp/outra"));
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const std::vector<Case> cases = {
        {"readable by others",
         [&] {
             createLabelFolder();
             std::filesystem::permissions(labelFolder(), std::filesystem::perms::others_read,
                                          std::filesystem::perm_options::add);
         }},
        {"a link to another folder",
         [&] {
             // The folder name ends in a slash, which is cut off so that the path names the link
             // itself.
             std::filesystem::create_directory_symlink(
                 folder.file("tmp/outra"),
                 folder.file(relativeLabelFolder().substr(0, relativeLabelFolder().size() - 1)));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left. For a link, remove_all deletes the link and not the
        // folder it points to.
        std::filesystem::remove_all(
            folder.file(relativeLabelFolder().substr(0, relativeLabelFolder().size() - 1)));
        c.prepare();
        host.messages.clear();
        host.reasons.clear();
        EXPECT_FALSE(print());
        ASSERT_EQ(host.reasons.size(), 1u);
        EXPECT_EQ(host.reasons[0].rfind("03-", 0), 0u);
        EXPECT_NE(host.reasons[0].find("pasta de arquivos de etiqueta"), std::string::npos)
            << host.reasons[0];
        // Nothing may be written through the link into its target.
        EXPECT_TRUE(std::filesystem::is_empty(folder.file("tmp/outra")));
    }
}

// A box number names a file in the folder, never a path out of it.
TEST_P(ExportPathTest, ABoxNumberWithSlashesStaysInTheFolder) {
    boxLayout(kBoxSql);
    host.request.numeroCaixa = "../../x";
    // The result is not checked, since only the file name matters here.
    print();
    ASSERT_EQ(filesAtMark.size(), 1u);
    // Each slash becomes an underscore, so "../../x" turns into ".._.._x".
    EXPECT_EQ(filesAtMark[0].substr(0, filesAtMark[0].find(':')), "etiqueta_.._.._x");
    EXPECT_FALSE(std::filesystem::exists(folder.file("x")));
}

// The slaughter mark (or the layout stamp) failing after the file was rendered:
// the file is not sent and the label is undone with the layout reason; a label
// already sent directly stays printed.
TEST_P(ExportPathTest, AFailingSlaughterMarkAfterRenderingUndoesTheUnsentLabel) {
    boxLayout(kBoxSql);
    host.onMark = [] { throw std::runtime_error("registro de abate bloqueado"); };
    EXPECT_FALSE(print());
    EXPECT_EQ(portOutput(), "<nada>");
    ASSERT_EQ(host.reasons.size(), 1u);
    EXPECT_EQ(host.reasons[0], "03-" + std::string(kGeneral) + "registro de abate bloqueado");
    EXPECT_TRUE(labelFiles().empty());
}

TEST_P(ExportPathTest, AFailingSlaughterMarkAfterADirectSendKeepsTheLabelPrinted) {
    host.onMark = [] { throw std::runtime_error("registro de abate bloqueado"); };
    // The "U" field makes the job send the label directly instead of through the file, so it is at
    // the printer before the mark is tried.
    exportLayout({1,
                  "select :NUMERO_CAIXA CAIXA, '4100' NOME from dual",
                  {{1, 1, {{"C", "^XA", 3.0}, {"V", "CAIXA", 8.0}}}, {2, 0, {{"U", "NOME"}, {"C", "^XZ"}}}}});
    host.request.portaImpressora = printer->portString();
    EXPECT_TRUE(print());  // sent before the mark failed
    EXPECT_EQ(printed(1).size(), 1u);
    EXPECT_TRUE(host.reasons.empty());
}

TEST_P(ExportPathTest, UnicodeFieldSendsTheLabelDirectly) {
    // "Açã" as UTF-16 little-endian hexadecimal digits.
    exportLayout({1,
                  "select :NUMERO_CAIXA CAIXA, '4100E700E300' NOME from dual",
                  {{1, 1, {{"C", "^XA", 3.0}, {"V", "CAIXA", 8.0}}}, {2, 0, {{"U", "NOME"}, {"C", "^XZ"}}}}});
    host.request.portaImpressora = printer->portString();
    EXPECT_TRUE(print());
    // 4100, E700 and E300 are the letters A, ç and ã with the low byte first. The direct send
    // carries them as UTF-8, and the box number keeps its two blanks of padding up to 8 places.
    EXPECT_EQ(printed(1), Texts{"^XA000555  Açã^XZ\r\n"});
    // Direct sending is switched on for this label and off again afterwards; the check of
    // directSendOn below shows that a refused send leaves it off too.
    EXPECT_EQ(host.directSendChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(filesAtMark, Texts{"etiqueta_000555:"});  // the name is held, nothing written to it
    EXPECT_TRUE(host.reasons.empty());
    EXPECT_EQ(host.etiquetaImpressa, true);
    EXPECT_TRUE(stamped(1));

    FakeTcpPrinter refusingPrinter(FakeTcpPrinter::Mode::Refuse);
    host.request.portaImpressora = refusingPrinter.portString();
    EXPECT_FALSE(print());  // silently, but the label's records are undone
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.reasons, std::vector<std::string>{"04-Falha na impressão"});
    EXPECT_FALSE(host.directSendOn);
    EXPECT_TRUE(labelFiles().empty());
}

// A printer that says it has no paper gets neither the label file nor a
// direct send; the label is undone as a failed print and the operator told why.
TEST_P(ExportPathTest, APrinterThatIsNotReadyUndoesTheLabelAndSaysWhy) {
    printer->setStatus(FakeTcpPrinter::Status::PaperOut);
    host.request.portaImpressora = printer->portString();
    const std::string because = "A impressora da porta " + printer->portString() +
                                " não está pronta (sem papel): a etiqueta não foi impressa!";
    boxLayout(kBoxSql);
    // Layout 2 has a "U" field and so takes the direct route, while layout 1 goes through the
    // label file. The loop picks the route by layout number.
    exportLayout({2,
                  "select :NUMERO_CAIXA CAIXA, '4100' NOME from dual",
                  {{1, 1, {{"C", "^XA", 3.0}, {"V", "CAIXA", 8.0}}}, {2, 0, {{"U", "NOME"}}}}});
    struct Caso {
        const char* route;
        double layout;
    };
    for (const Caso& testCase : {Caso{"label file", 1}, Caso{"direct send", 2}}) {
        SCOPED_TRACE(testCase.route);
        host.messages.clear();
        host.reasons.clear();
        host.request.idLayoutImpressao = testCase.layout;
        EXPECT_FALSE(print());
        EXPECT_EQ(host.reasons, Texts{"04-Falha na impressão"});
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, because);
        EXPECT_EQ(host.messages[0].font, 20);
        EXPECT_EQ(host.etiquetaImpressa, false);
        EXPECT_TRUE(labelFiles().empty());
    }
    // One query for each print: the status is asked on both routes, and the answer stops the label
    // before anything is sent.
    EXPECT_EQ(printer->statusQueries(), 2u);
    EXPECT_TRUE(printer->jobs().empty());
}

TEST_P(ExportPathTest, BlankReplacementStatementLeavesTheLayoutsOwn) {
    boxLayout(kBoxSql);
    // Blanks and line ends alone count as no replacement, so the output is that of the layout's
    // own statement.
    host.request.sqlFixaImpressao = "  \r\n ";
    EXPECT_TRUE(print());
    EXPECT_EQ(portOutput(), "^XA 000555    1.234,50^FDA\xE7\xE3o^FS^XZ\r\n");

    host.request.sqlFixaImpressao = "  select 'OUTRO' CAIXA, 1 PESO, 'y' PRODUTO from dual  ";
    EXPECT_TRUE(print());
    // The replacement changes only the rows; widths and mask still come from the layout. "OUTRO"
    // is filled to 10 places and the weight 1 becomes "1,00".
    EXPECT_EQ(portOutput(), "^XA OUTRO     1,00^FDy^FS^XZ\r\n");
}

// A request's statement fetches the label's rows and never changes data: one
// that writes, or hides a second statement, fails the label with reason 03.
TEST_P(ExportPathTest, AReplacementStatementThatChangesDataNeverRuns) {
    boxLayout(kBoxSql);
    // Both statements try to empty this table, so an unchanged count shows that neither delete
    // ran.
    const auto layouts = scalar("select count(*) from kirva_ven.layout_exp").asInteger();
    for (const char* sql :
         {"delete from kirva_ven.layout_exp",
          "select 'x' CAIXA, 1 PESO, 'y' PRODUTO from dual; delete from kirva_ven.layout_exp"}) {
        SCOPED_TRACE(sql);
        host.messages.clear();
        host.reasons.clear();
        host.request.sqlFixaImpressao = sql;
        EXPECT_FALSE(print());
        ASSERT_EQ(host.reasons.size(), 1u);
        EXPECT_EQ(host.reasons[0].rfind("03-", 0), 0u) << host.reasons[0];
        EXPECT_EQ(scalar("select count(*) from kirva_ven.layout_exp").asInteger(), layouts);
        EXPECT_TRUE(labelFiles().empty());
    }
}

// Gives the TEST_P tests above the backends to run on; without it they would have no parameter and
// none would run.
KIRVA_INSTANTIATE_BACKENDS(ExportPathTest);

}  // namespace
}  // namespace kirva::engine::printjob_test
