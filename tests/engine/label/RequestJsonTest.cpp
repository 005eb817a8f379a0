/*
 * Checks how a label request written as JSON becomes a TEtiqueta. The first test reads one request
 * that holds a field of each kind and compares the values; the second feeds requests that must be
 * refused. Both call requestFromJson on parsed text, share no state and need no database.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RequestJson.h"

namespace kirva::tools {
namespace {

using nlohmann::json;

TEST(RequestJsonTest, ReadsEachKindOfFieldByItsName) {
    const engine::TEtiqueta e = requestFromJson(json::parse(R"({
        "qtdEtiquetas": 3, "geraLoteEntrada": true, "validaTesteira": 1, "atualizaLoteAbate": 1,
        "pesoLiquido": 12.5, "numeroCaixa": "X1", "dataProducao": "2026-03-14 14:35:00",
        "dataValidade": "14/06/2026", "dataAbate": "2026-03-12", "sexo": "M", "idTabelaPcp": 55,
        "idPallet": null, "tipoEmbalagem": "3", "idLinhaProducao": 10,
        "listaLoteAbate": [{"idLoteAbate": 31, "quantidadePeca": 3}, {"idLoteAbate": 32}]
    })"));
    EXPECT_EQ(e.qtdEtiquetas, 3);
    EXPECT_TRUE(e.geraLoteEntrada);
    // The request gave 1 here, not true: a yes/no field takes either form, while atualizaLoteAbate
    // keeps its 1 as a number.
    EXPECT_TRUE(e.validaTesteira);
    EXPECT_EQ(e.atualizaLoteAbate, 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(e.pesoLiquido), 12.5);
    EXPECT_EQ(e.numeroCaixa, "X1");
    EXPECT_EQ(e.dataProducao, db::TDateTime::fromParts(2026, 3, 14, 14, 35));
    // Dates are read year first or day first: "14/06/2026" is 14 June 2026.
    EXPECT_EQ(e.dataValidade, db::TDateTime::fromParts(2026, 6, 14));
    EXPECT_EQ(e.dataAbate.asDateTime(), db::TDateTime::fromParts(2026, 3, 12));
    EXPECT_EQ(e.sexo.asString(), "M");
    EXPECT_EQ(e.idTabelaPcp.asDouble(), 55);
    EXPECT_EQ(e.idPallet.type(), db::ValueType::Null);
    // This field was sent as the text "3" and still reads as the number 3, whereas qtdEtiquetas
    // given as text is refused in the test below.
    EXPECT_EQ(e.tipoEmbalagem.asDouble(), 3);
    EXPECT_EQ(static_cast<double>(e.idLinhaProducao), 10);
    ASSERT_TRUE(e.listaLoteAbate);
    ASSERT_EQ(e.listaLoteAbate->size(), 2u);
    EXPECT_EQ((*e.listaLoteAbate)[0]->quantidadePeca.asDouble(), 3);
    EXPECT_TRUE((*e.listaLoteAbate)[1]->quantidadePeca.isEmpty());
    // Missing fields keep their zero values.
    EXPECT_FALSE(e.imprimeTesteira);
    EXPECT_TRUE(e.idIdioma.isEmpty());
    EXPECT_EQ(e.portaImpressora, "");
}

TEST(RequestJsonTest, RejectsWhatCannotBeARequest) {
    const char* const bad[] = {
        R"([1, 2])",                               // not an object
        R"({"qtdEtiqueta": 3})",                   // unknown field (a typo)
        R"({"qtdEtiquetas": "3"})",                // a number given as text
        R"({"qtdEtiquetas": 2.5})",                // not an integer
        R"({"geraLoteEntrada": "sim"})",           // not a boolean
        R"({"dataProducao": "ontem"})",            // not a date
        R"({"idPallet": [1]})",                    // not a nullable value
        R"({"listaLoteAbate": [{"idLote": 1}]})",  // unknown key of a slaughter lot
        R"({"BarraStatus": {}})",                  // a screen object
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Each text is valid JSON, so the parser lets it through and the error has to come from
        // requestFromJson.
        EXPECT_THROW(requestFromJson(json::parse(text)), RequestError);
    }
    // The name of a screen object is known, and null is accepted for it; only a value is refused.
    EXPECT_NO_THROW(requestFromJson(json::parse(R"({"BarraStatus": null})")));
}

}  // namespace
}  // namespace kirva::tools
