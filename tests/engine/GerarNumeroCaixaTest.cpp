/*
 * Checks how a box number is made: one sequence value is formatted with the company's mask, and
 * the line's plant code may be added at the end. A table of cases sets up the parameter row, the
 * plant code and the sequence, then compares both the number and the plant code left in the
 * request. A separate test covers statements that fail.
 */
#include <optional>

#include "EngineTestSupport.h"

namespace kirva::engine::test {
namespace {

struct NumberingCase {
    const char* name;
    // No row and an empty mask are separate cases, though both fall back to eight digits.
    std::optional<std::string> mask;  // none: no parameter row for the company
    int imprimeEmpresa;
    const char* plantCode;  // codigo_fabrica of line 10
    double line;
    long long sequence;
    const char* expectedNumber;
    const char* expectedPlantCode;
};

const NumberingCase kCases[] = {
    {"no parameter row", std::nullopt, 0, "7", 10, 1234, "00001234", "7"},
    {"nine digits are never cut", std::nullopt, 0, "7", 10, 123456789, "123456789", "7"},
    {"mask and plant code", "000000", 1, "7", 10, 1234, "001234007", "7"},
    {"mask without plant code", "000000", 0, "7", 10, 1234, "001234", "7"},
    {"plant code 12", "000000", 1, "12", 10, 1234, "001234012", "12"},
    {"plant code 1234", "000000", 1, "1234", 10, 1234, "0012341234", "1234"},
    {"empty plant code", "000000", 1, "", 10, 1234, "", ""},
    {"plant code not a number", "000000", 1, "7A", 10, 1234, "", "7A"},
    {"fixed characters", "CX-00000", 0, "7", 10, 42, "CX-00042", "7"},
    {"empty mask", "", 1, "7", 10, 1234, "00001234007", "7"},
    {"unknown line", "000000", 1, "7", 99, 1234, "00001234", ""},
};

class GerarNumeroCaixaTest : public EngineDatabaseTest {};

TEST_P(GerarNumeroCaixaTest, FormatsOneSequenceValueWithTheCompanysParameters) {
    for (const NumberingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the row of the previous case has to go first.
        exec("delete from kirva_pcp.parametro_numero_etiqueta");
        if (c.mask) setNumbering(*c.mask, c.imprimeEmpresa);
        db::Query plant =
            query("update kirva_pcp.linha_producao set codigo_fabrica = :code where id_linha_producao = 10");
        plant.bindString("code", c.plantCode);
        plant.execute();
        setSequence("kirva_pcp.sq_numero_caixa", c.sequence);

        TEtiqueta e = request();
        e.idLinhaProducao = c.line;
        // Must not survive: the code looked up for the line replaces it, even with an empty one.
        e.codigoFabricaCodBar = "brought by the request";
        auto engine = probe(e);
        EXPECT_EQ(engine->gerarNumeroCaixa(), c.expectedNumber);
        EXPECT_EQ(engine->request().codigoFabricaCodBar, c.expectedPlantCode);
        // Exactly one value drawn per call, also when the number could not be made.
        EXPECT_EQ(scalar("select kirva_pcp.sq_numero_caixa.nextval from dual").asDouble(), c.sequence + 1);
    }
}

// A failed lookup differs from one that finds nothing: here the request's own code is kept.
TEST_P(GerarNumeroCaixaTest, AFailingPlantCodeStatementKeepsTheRequestsPlantCode) {
    setSequence("kirva_pcp.sq_numero_caixa", 5);
    TEtiqueta e = request();
    e.codigoFabricaCodBar = "33";
    e.dataBaseName = "  sem_banco  ";  // an alias that resolves to nothing: the engine's own statements fail
    auto engine = probe(e);
    EXPECT_EQ(engine->dataBaseNameThread(), "sem_banco");
    EXPECT_EQ(engine->gerarNumeroCaixa(), "");  // the parameters statement fails too
    EXPECT_EQ(engine->request().codigoFabricaCodBar, "33");
}

KIRVA_INSTANTIATE_BACKENDS(GerarNumeroCaixaTest);

}  // namespace
}  // namespace kirva::engine::test
