// A request's text and counts are held to their bounds before the engine
// touches the database or a printer, whoever filled the request.

#include <gmock/gmock.h>

#include "EngineTestSupport.h"
#include "engine/RequestLimits.h"

namespace kirva::engine::test {
namespace {

class RequestLimitsTest : public EngineDatabaseTest {
protected:
    // Asks for both an entry and a printed label, so that finding neither afterwards shows the
    // request was refused and not merely that it had nothing to do.
    TEtiqueta recording() const {
        TEtiqueta e = request();
        e.geraLoteEntrada = true;
        e.imprimeTesteira = true;
        e.numeroCaixa = "ISENTO";
        return e;
    }
};

TEST_P(RequestLimitsTest, HostileTextIsRefusedNamingTheFieldAndNothingIsRecordedOrPrinted) {
    struct Case {
        const char* field;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(TEtiqueta&);
    };
    // The caret and tilde start commands in the ZPL printer language, so they may not reach a
    // label as data. The explicit lengths 9 and 3 keep the null byte inside the string, which
    // would otherwise end there. The 61 characters are one more than nomeTerminal allows.
    const Case cases[] = {
        {"numeroCaixa", [](TEtiqueta& e) { e.numeroCaixa = "12^XZ^XA^FO0,0^FDforjado^FS"; }},
        {"numeroCaixa", [](TEtiqueta& e) { e.numeroCaixa = "1234567890123456789012345678901"; }},
        {"nomeTerminal", [](TEtiqueta& e) { e.nomeTerminal = std::string("balanca\0x", 9); }},
        {"nomeTerminal", [](TEtiqueta& e) { e.nomeTerminal = std::string(61, 'x'); }},
        {"codigoSif", [](TEtiqueta& e) { e.codigoSif = "~JR"; }},
        {"cracha", [](TEtiqueta& e) { e.cracha = "~DGR:X.GRF"; }},
        {"especieMovimento", [](TEtiqueta& e) { e.especieMovimento = "ENTRADA_XYZ"; }},
        {"sexo", [](TEtiqueta& e) { e.sexo = db::Value(std::string("M^FS")); }},
        {"codigoProduto", [](TEtiqueta& e) { e.codigoProduto = "P100^XZ"; }},
        // Nullable fields filled as text reach the label as parameters too.
        {"codigoProdutoSimilar",
         [](TEtiqueta& e) { e.codigoProdutoSimilar = db::Value(std::string("S1^FS")); }},
        {"codigoCliente", [](TEtiqueta& e) { e.codigoCliente = db::Value(std::string("7~JA")); }},
        {"idPallet", [](TEtiqueta& e) { e.idPallet = db::Value(std::string("1\0x", 3)); }},
        {"qtdEtiquetas", [](TEtiqueta& e) { e.qtdEtiquetas = 1000000000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TEtiqueta e = recording();
        c.spoil(e);
        // A new print job for each case, so calls seen below can only belong to this one.
        printJob = std::make_shared<ScriptedPrintJob>();
        const RunReport report = run(e);
        EXPECT_TRUE(report.aborted);
        // Refusal comes before the first label is started, not part way through the run.
        EXPECT_EQ(report.iterations, 0);
        EXPECT_THAT(report.error, ::testing::HasSubstr(std::string("Campo ") + c.field + " inválido"));
        EXPECT_TRUE(printJob->calls().empty());
        EXPECT_EQ(count("kirva_pcp.lote_entrada"), 0);
    }
    // The presenter is kept across the loop, so its messages add up to one per case.
    EXPECT_EQ(presenter->shown().size(), std::size(cases));  // the operator is told each time
}

TEST_P(RequestLimitsTest, TextUpToTheColumnLengthIsRecordedAsGiven) {
    TEtiqueta e = recording();
    // The bound counts characters: 12 plus 48 is exactly 60, although the accented letters take
    // more than one byte each in UTF-8.
    e.nomeTerminal = "balança-ção-" + std::string(48, 'x');  // 60 characters, more bytes
    e.codigoSif = "SIF 1234 & <ok>";
    e.sqlFixaImpressao = "";
    const RunReport report = run(e);
    ASSERT_FALSE(report.aborted) << report.error;
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 1);
    EXPECT_EQ(scalar("select nome_terminal from kirva_pcp.lote_entrada").asString(), e.nomeTerminal);
    EXPECT_FALSE(requestProblem(e).has_value());
}

// requestProblem needs only the request, so this is a plain test without a database. It checks
// both sides of the limit: the maximum passes and one more is refused.
TEST(RequestLimits, LabelCountsAreBounded) {
    TEtiqueta e;
    e.qtdEtiquetas = kMaxLabelsPerRequest;
    EXPECT_FALSE(requestProblem(e).has_value());
    e.qtdEtiquetas = kMaxLabelsPerRequest + 1;
    // With value_or a missing problem fails as a text mismatch instead of reading an empty
    // optional.
    EXPECT_THAT(requestProblem(e).value_or(""), ::testing::HasSubstr("qtdEtiquetas"));
}

KIRVA_INSTANTIATE_BACKENDS(RequestLimitsTest);

}  // namespace
}  // namespace kirva::engine::test
