// kirva-label end to end on both backends: the request file, the database
// URL, the summary and the exit codes.

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "../EngineTestSupport.h"
#include "LabelTool.h"
#include "schema/Schema.h"
#include "support/FakeTcpPrinter.h"
#include "support/ScratchFolder.h"
#include "support/TempFileFolders.h"

namespace kirva::tools {
namespace {

using nlohmann::json;

// kirva-label prints through the process-wide settings.
const auto* const kFileFolders = ::testing::AddGlobalTestEnvironment(new kirva::test::TempFileFolders);

// Runs the tool on the test's database and keeps what it wrote.
class ToolRun {
public:
    int run(const std::vector<std::string>& args, const std::shared_ptr<db::Connection>& fixtureConnection) {
        out.str("");
        err.str("");
        const int code = runLabelTool(args, out, err);
        // The tool registered its own session under the shared alias; give the fixture's back.
        db::ConnectionRegistry::instance().setAlias("Data_Base", fixtureConnection);
        return code;
    }
    int request(const std::string& url, const std::string& request,
                const std::shared_ptr<db::Connection>& fixtureConnection) {
        return run(
            {"run", "--database", url, "--request", folder.write("pedido.json", request), "--pause-ms", "0"},
            fixtureConnection);
    }
    json summary() const { return json::parse(out.str()); }

    kirva::test::ScratchFolder folder;
    std::ostringstream out, err;
};

class LabelToolTest : public engine::test::EngineDatabaseTest {
protected:
    int runTool(std::vector<std::string> args) { return tool.run(args, connection); }
    int runRequest(const std::string& request) { return tool.request(url, request, connection); }
    json summary() { return tool.summary(); }

    ToolRun tool;
    kirva::test::ScratchFolder& folder = tool.folder;
    std::ostringstream& out = tool.out;
    std::ostringstream& err = tool.err;
};

// On the demo plant (installed on the test's empty schema).
class LabelToolDemoTest : public kirva::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        schema::installDemoPlant(*connection);
        entriesBefore = scalar("select count(*) from kirva_pcp.lote_entrada").asDouble();
    }
    int runRequest(const std::string& request) { return tool.request(url, request, connection); }
    double newEntries() {
        return scalar("select count(*) from kirva_pcp.lote_entrada").asDouble() - entriesBefore;
    }

    ToolRun tool;
    double entriesBefore = 0;
};

TEST_P(LabelToolTest, ARunWithNumberingAndLotEntriesReportsWhatItDid) {
    setSequence("kirva_pcp.sq_numero_caixa", 41);
    ASSERT_EQ(runRequest(R"({"qtdEtiquetas": 2, "idLinhaProducao": 10, "sequencialProduto": 100,
                            "pesoLiquido": 12.5, "qtdPC": 4, "dataProducao": "2026-03-14 14:35:00",
                            "geraLoteEntrada": true, "nomeTerminal": "EST1"})"),
              0)
        << err.str();
    const json s = summary();
    EXPECT_EQ(s["iterations"], 2);
    EXPECT_EQ(s["boxNumbers"], json({"00000041", "00000042"}));
    ASSERT_EQ(s["lotEntryIds"].size(), 2u);
    EXPECT_EQ(s["finished"], true);
    EXPECT_EQ(s["aborted"], false);
    EXPECT_EQ(s["valid"], true);
    EXPECT_EQ(s["printed"], false);
    EXPECT_EQ(s["messages"], json::array());
    EXPECT_EQ(count("kirva_pcp.lote_entrada",
                    "numero_caixa = '00000042' and id_lote_entrada = " + s["lotEntryIds"][1].dump()),
              1);
}

TEST_P(LabelToolTest, AnAbortedRunExitsWithThreeAndListsTheMessages) {
    ASSERT_EQ(runRequest(R"({"numeroCaixa": "B1", "geraLoteEntrada": true, "tipoEmbalagem": "caixa"})"), 3);
    const json s = summary();
    EXPECT_EQ(s["aborted"], true);
    ASSERT_EQ(s["messages"].size(), 1u);
    EXPECT_EQ(s["messages"][0]["fontSize"], 12);
    EXPECT_EQ(s["messages"][0]["sound"], true);
    const std::string text = s["messages"][0]["text"];
    EXPECT_EQ(text.rfind("Problemas ao gerar Etiqueta Testeira! \r", 0), 0u);
    EXPECT_NE(err.str().find("Problemas ao gerar Etiqueta Testeira!"),
              std::string::npos);  // shown as it happened
}

TEST_P(LabelToolTest, UnusableRequestsDatabasesAndCommandLinesAreRefused) {
    EXPECT_EQ(runRequest("{ not json"), 1);
    EXPECT_EQ(runRequest(R"({"qtdEtiquetas": "dois"})"), 1);
    EXPECT_EQ(runTool({"run", "--database", url, "--request", folder.file("missing.json")}), 1);
    const std::string good = folder.write("ok.json", "{}");
    EXPECT_EQ(runTool({"run", "--database", "postgresql://nobody@127.0.0.1:1/none", "--request", good}), 1);
    EXPECT_EQ(runTool({"run", "--request", good}), 2);
    EXPECT_EQ(runTool({"print", "--database", url, "--request", good}), 2);
    EXPECT_EQ(runTool({"run", "--database", url, "--request", good, "--pause-ms", "x"}), 2);
    // A pause beyond a minute (one that would wrap to none included) is refused.
    for (const char* pause : {"-1", "60001", "18446744073709551616", "9223372036854775807"})
        EXPECT_EQ(runTool({"run", "--database", url, "--request", good, "--pause-ms", pause}), 2) << pause;
    // Text that would inject printer commands or does not fit its column; counts beyond the bound.
    for (const char* request :
         {R"({"numeroCaixa": "12^XZ^XA"})", R"({"nomeTerminal": "a\u0000b"})",
          R"({"codigoSif": "123456789012345678901"})", R"({"qtdEtiquetas": 1000000000})"}) {
        EXPECT_EQ(runRequest(request), 1) << request;
        EXPECT_THAT(err.str(), ::testing::HasSubstr("Campo ")) << request;
    }
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 0);
}

// The demo plant's quantity template (layout 2) on line 1, printed by the real print job.
std::string demoRequest(const std::string& port) {
    return R"({"qtdEtiquetas": 2, "idLinhaProducao": 1, "sequencialProduto": 5, "codigoProduto": "1001",
               "pesoLiquido": 12.5, "qtdPC": 4, "dataProducao": "2026-03-14 14:35:00",
               "geraLoteEntrada": true, "imprimeTesteira": true, "idLayoutImpressao": 2,
               "nomeTerminal": "EST1", "portaImpressora": ")" +
           port + "\"}";
}

TEST_P(LabelToolDemoTest, PrintsTheDemoPlantsLabelsToATcpPrinterAndToAFile) {
    kirva::test::FakeTcpPrinter printer;
    ASSERT_EQ(runRequest(demoRequest(printer.portString())), 0) << tool.err.str();
    json s = tool.summary();
    EXPECT_EQ(s["printed"], true);
    EXPECT_EQ(s["messages"], json::array()) << tool.err.str();
    const auto jobs = printer.waitForJobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    for (int label = 0; label < 2; ++label) {
        const std::string box = s["boxNumbers"][label];
        EXPECT_NE(jobs[static_cast<std::size_t>(label)].find("^FD" + box + " peças^FS"), std::string::npos)
            << jobs[static_cast<std::size_t>(label)];
    }

    const std::string file = tool.folder.file("etiquetas.zpl");
    ASSERT_EQ(runRequest(demoRequest(file)), 0) << tool.err.str();
    s = tool.summary();
    EXPECT_EQ(s["printed"], true);
    const std::string last = s["boxNumbers"][1];
    EXPECT_NE(kirva::test::ScratchFolder::read(file).find("^FD" + last + " peças^FS"), std::string::npos);
    EXPECT_EQ(newEntries(), 4);
}

// Nothing came out: both labels are undone with their reason, listed one by
// one, and the tool says so in its exit code.
TEST_P(LabelToolDemoTest, APrinterThatRefusesUndoesEachLabelAndExitsWithFour) {
    kirva::test::FakeTcpPrinter printer(kirva::test::FakeTcpPrinter::Mode::Refuse);
    ASSERT_EQ(runRequest(demoRequest(printer.portString())), 4) << tool.err.str();
    const json s = tool.summary();
    EXPECT_EQ(s["printed"], false);
    EXPECT_EQ(s["valid"], false);
    EXPECT_EQ(s["printedLabels"], 0);
    EXPECT_EQ(s["failedLabels"], 2);
    ASSERT_EQ(s["messages"].size(), 2u);  // the port message, once per label
    EXPECT_EQ(s["messages"][0]["fontSize"], 20);
    EXPECT_EQ(newEntries(), 0);
    ASSERT_EQ(s["labels"].size(), 2u);
    for (const json& label : s["labels"]) {
        EXPECT_EQ(label["printed"], false);
        EXPECT_EQ(label["undone"], true);
        EXPECT_TRUE(label["lotEntryId"].is_number());  // it had committed before the print
        EXPECT_EQ(label["reason"].get<std::string>().rfind("03-", 0), 0u) << label.dump();
    }
    EXPECT_EQ(
        scalar("select count(*) from kirva_pcp.lote_entrada_cancelado where codigo_motivo = '03'").asDouble(),
        2);
}

// One label of two refused (no box number): the other prints, the run finishes, the exit code says it.
TEST_P(LabelToolTest, ARunWithAFailedLabelExitsWithFourAndListsEachLabel) {
    setNumbering("000000", 1);
    exec("update kirva_pcp.linha_producao set codigo_fabrica = 'X'");
    ASSERT_EQ(runRequest(R"({"qtdEtiquetas": 2, "numeroCaixa": "B1", "idLinhaProducao": 10,
                            "sequencialProduto": 100, "geraLoteEntrada": true})"),
              4)
        << err.str();
    const json s = summary();
    EXPECT_EQ(s["aborted"], false);
    EXPECT_EQ(s["failedLabels"], 1);
    ASSERT_EQ(s["labels"].size(), 2u);
    EXPECT_EQ(s["labels"][0]["boxNumber"], "B1");
    EXPECT_TRUE(s["labels"][0]["lotEntryId"].is_number());
    EXPECT_EQ(s["labels"][0]["ok"], true);
    EXPECT_EQ(s["labels"][1]["boxNumber"], "");
    EXPECT_TRUE(s["labels"][1]["lotEntryId"].is_null());
    EXPECT_EQ(s["labels"][1]["ok"], false);
    EXPECT_NE(s["labels"][1]["reason"].get<std::string>().find("número da caixa"), std::string::npos);
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 1);
}

// SIGTERM (or SIGINT) while labels are being made: the label under way is
// finished, the run stops before the next one, and the summary is written.
TEST_P(LabelToolTest, AStopSignalEndsTheRunBetweenLabelsWithItsSummary) {
    for (int stop : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(stop);
        const std::string request =
            folder.write("muitas.json", R"({"qtdEtiquetas": 200, "numeroCaixa": "ISENTO",
            "geraLoteEntrada": true, "idLinhaProducao": 10, "sequencialProduto": 100, "pesoLiquido": 12.5,
            "qtdPC": 4, "dataProducao": "2026-03-14 14:35:00"})");
        const double before = count("kirva_pcp.lote_entrada");
        std::thread stopper([stop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            ::kill(::getpid(), stop);
        });
        const auto start = std::chrono::steady_clock::now();
        const int code = runTool({"run", "--database", url, "--request", request, "--pause-ms", "100"});
        stopper.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::seconds(10));  // 200 labels take 20 s
        EXPECT_EQ(code, 3) << err.str();
        const json s = summary();
        EXPECT_EQ(s["aborted"], true);
        const int made = s["iterations"];
        EXPECT_GE(made, 1);
        EXPECT_LT(made, 200);
        EXPECT_EQ(count("kirva_pcp.lote_entrada") - before, made);  // every label begun was completed
        EXPECT_THAT(err.str(), ::testing::HasSubstr("interrompido por sinal"));
    }
}

// A SQLite database that can no longer be written while labels are being made
// (a full or read-only disk): the run ends with its exit code and summary, and
// nothing crashes, closing included. In a child process, which alone loses
// the right to write files; its summary comes back through a pipe.
TEST_P(LabelToolTest, ADatabaseThatBecomesUnwritableMidRunEndsWithTheRunsCode) {
    if (backend() != db::Backend::Sqlite) GTEST_SKIP() << "a server's disk is the server's";
    const std::string request = folder.write("muitas.json", R"({"qtdEtiquetas": 200, "numeroCaixa": "ISENTO",
        "geraLoteEntrada": true, "idLinhaProducao": 10, "sequencialProduto": 100, "pesoLiquido": 12.5,
        "qtdPC": 4, "dataProducao": "2026-03-14 14:35:00"})");
    int summaryPipe[2];
    ASSERT_EQ(::pipe(summaryPipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(summaryPipe[0]);
        std::thread spoiler([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
        });
        const int code = runTool({"run", "--database", url, "--request", request, "--pause-ms", "20"});
        spoiler.join();
        const std::string written = out.str();
        if (::write(summaryPipe[1], written.data(), written.size()) < 0) ::_exit(100);
        ::_exit(code);
    }
    ::close(summaryPipe[1]);
    std::string written;
    char buffer[4096];
    for (ssize_t n; (n = ::read(summaryPipe[0], buffer, sizeof buffer)) > 0;) written.append(buffer, n);
    ::close(summaryPipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the run died of signal " << WTERMSIG(status);
    const int code = WEXITSTATUS(status);
    EXPECT_TRUE(code == 3 || code == 4) << code;
    const json s = json::parse(written);
    const int made = s["iterations"];
    EXPECT_LT(made, 200);
    EXPECT_EQ(s["valid"], false);
    // What was recorded is whole: every lot entry the summary lists, and no other.
    EXPECT_EQ(scalar("select count(*) from pragma_integrity_check where integrity_check <> 'ok'").asInteger(),
              0);
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), static_cast<double>(s["lotEntryIds"].size()));
}

KIRVA_INSTANTIATE_BACKENDS(LabelToolTest);
KIRVA_INSTANTIATE_BACKENDS(LabelToolDemoTest);

}  // namespace
}  // namespace kirva::tools
