// kirva-label end to end on both backends: the request file, the database
// URL, the summary and the exit codes.

#include <nlohmann/json.hpp>
#include <sstream>

#include "../EngineTestSupport.h"
#include "LabelTool.h"
#include "support/ScratchFolder.h"

namespace kirva::tools {
namespace {

using nlohmann::json;

class LabelToolTest : public engine::test::EngineDatabaseTest {
protected:
    int runTool(std::vector<std::string> args) {
        out.str("");
        err.str("");
        const int code = runLabelTool(args, out, err);
        // The tool registered its own session under the shared alias; give the fixture's back.
        db::ConnectionRegistry::instance().setAlias("Data_Base", connection);
        return code;
    }
    int runRequest(const std::string& request) {
        return runTool({"run", "--database", url, "--request", folder.write("pedido.json", request), "--pause-ms", "0"});
    }
    json summary() { return json::parse(out.str()); }

    kirva::test::ScratchFolder folder;
    std::ostringstream out, err;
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
    EXPECT_EQ(count("kirva_pcp.lote_entrada", "numero_caixa = '00000042' and id_lote_entrada = " +
                                                  s["lotEntryIds"][1].dump()),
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
    EXPECT_NE(err.str().find("Problemas ao gerar Etiqueta Testeira!"), std::string::npos);  // shown as it happened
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
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 0);
}

KIRVA_INSTANTIATE_BACKENDS(LabelToolTest);

}  // namespace
}  // namespace kirva::tools
