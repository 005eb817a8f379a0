// The order of validation: the alternatives of the plant-code check and the
// order-data group, guarded checks skipped after the first refusal, and the
// engine's step itself (server time, message box, error sound).

#include <sqlite3.h>

#include <cstring>

#include "ValidationFixture.h"

namespace kirva::engine::test {
namespace {

using db::Value;

// Checks which validations run, in what order, and how a refusal reaches the operator. Requests
// start from the fixture's valid one and are then broken field by field. The first two tests use
// the fixture's own validate and look at the rejections, while the later ones go through
// ValidationProbe, which runs the engine step with the fixture's services, so that the presenter
// and the server clock take part.
class CheckOrderTest : public ValidationTest {};

// Reaches the engine's validation step on the test's thread.
class ValidationProbe : public TGeraEtiquetaTesteira {
public:
    ValidationProbe(const TEtiqueta& etq, EngineServices services)
        : TGeraEtiquetaTesteira(etq, false, std::move(services)) {}
    bool validate() {
        // The step reports through this inherited flag and not through a return value, so it is
        // raised first and read back afterwards.
        validouEtq = true;
        validarTesteira();
        return validouEtq;
    }
};

// Everything wrong at once: only the first refusal may be shown.
TEtiqueta everythingWrong(TEtiqueta e) {
    // Order 99 does not exist. The order check comes before those broken below, so its message is
    // the one expected.
    e.idTabelaPcp = Value(99.0);
    e.numeroLote = 1;
    e.codigoProduto = "";
    e.qtdPC = 0;
    e.validaPeso = true;
    e.pesoLiquido = 0;
    e.validaIdiomaProduto = true;
    e.validarDataValidade = true;
    e.dataValidade = db::TDateTime::fromParts(2000, 1, 1);
    e.utilizaRendimento = true;
    e.origemProcessoLinha = "D";
    e.producao = 1;
    e.idRastreioOrigem = Value(77.0);
    return e;
}

TEST_P(CheckOrderTest, TheFirstRefusalIsTheOnlyMessage) {
    expect(validate(everythingWrong(validRequest())),
           rejects("Ordem de Produção não informada!\rÉ necessário Informar!", 24));
}

TEST_P(CheckOrderTest, LineOriginAndScreenOperationChooseTheOrderDataChecks) {
    const Expected noOrder = rejects("Ordem de Produção não informada!\rÉ necessário Informar!", 24);
    // Each route carries an unknown order and a blank product, so it can pass only if the
    // order-data group is left out.
    auto route = [](const char* origem, const char* operacao) {
        return [=](TEtiqueta& e) {
            e.idTabelaPcp = Value(99.0);
            e.codigoProduto = "";
            e.origemProcessoLinha = origem;
            e.operacaoProcessoTela = operacao;
        };
    };
    // Origin T, or operation RE or RP, leaves the group out. The lower-case codes and PR match
    // none of these, so the unknown order is refused.
    check({{"T line: plant code only", route("T", ""), passes()},
           {"re-labelling", route("", "RE"), passes()},
           {"reprocessing", route("D", "RP"), passes()},
           {"codes are case-sensitive", route("t", "re"), noOrder},
           {"other operation", route("D", "PR"), noOrder}});
}

TEST_P(CheckOrderTest, TheEngineStepShowsEachRefusalWithTheErrorSoundAndASilentOneNot) {
    const TEtiqueta valid = validRequest();
    EXPECT_TRUE(ValidationProbe(valid, services()).validate());

    TEtiqueta expired = valid;
    // Dates count in days, so 1.0 / 86400 is one second.
    expired.dataValidade = db::TDateTime{serverTime().days - 1.0 / 86400};  // a second ago
    EXPECT_FALSE(ValidationProbe(expired, services()).validate());

    TEtiqueta traced = valid;
    traced.validaPcPrdRastreabilidade = true;
    {
        // The table stays hidden while this object lives, so the block must enclose the validate
        // call.
        const auto hidden = hide("kirva_pec.pesagem_desossa");  // traceability refuses silently
        EXPECT_FALSE(ValidationProbe(traced, services()).validate());
    }

    // Three labels were validated on the same presenter: the valid one and the silent refusal add
    // nothing, which leaves the expired one.
    const auto shown = presenter->shown();
    ASSERT_EQ(shown.size(), 1u);
    // rfind from position 0 tests for a prefix; the date that follows depends on the server's
    // clock.
    EXPECT_EQ(shown[0].text.rfind("Data de Validade(", 0), 0u) << shown[0].text;
    EXPECT_EQ(shown[0].fontSize, 20);
    EXPECT_TRUE(shown[0].sound);
}

// For SQLITE_TRACE_STMT the last argument is the statement's text, and the second is the pointer
// given at registration, here the test's counter.
int countServerClockReads(unsigned, void* counter, void*, void* sql) {
    if (sql && std::strstr(static_cast<const char*>(sql), "kirva_sysdate")) ++*static_cast<int*>(counter);
    return 0;
}

TEST_P(CheckOrderTest, TheServerTimeIsReadOncePerLabelWhetherADateCheckNeedsItOrNot) {
    if (backend() != db::Backend::Sqlite) GTEST_SKIP() << "statements are counted through SQLite's trace";
    int reads = 0;
    auto* handle = static_cast<sqlite3*>(connection->nativeHandle());
    TEtiqueta e = validRequest();
    // A T line leaves the order-data group out, yet the clock must still be read once.
    e.origemProcessoLinha = "T";
    ValidationProbe probe(e, services());
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, countServerClockReads, &reads);
    EXPECT_TRUE(probe.validate());
    // The callback writes to a local variable, so it is removed before the test ends. The check
    // above is an EXPECT, which lets control reach this line after a failure.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    EXPECT_EQ(reads, 1);
}

KIRVA_INSTANTIATE_BACKENDS(CheckOrderTest);

}  // namespace
}  // namespace kirva::engine::test
