// The label parameter list: insertion order, ownership, first match ignoring case.

#include <gtest/gtest.h>

#include "printing/labels/TParametrosEtiquetaList.h"

namespace kirva::printing {
namespace {

TEST(TParametrosEtiquetaList, AddReturnsIndexAndGetKeepsOrder) {
    TParametrosEtiquetaList lista;
    EXPECT_EQ(lista.Add("NUMERO_CAIXA", db::Value("000123"), TipoDados::texto), 0u);
    auto entrada = std::make_unique<TParametrosEtiqueta>();
    entrada->nome = "PESO";
    entrada->valor = db::Value(12.5);
    entrada->tipoDados = TipoDados::flutuante;
    EXPECT_EQ(lista.Add(std::move(entrada)), 1u);
    ASSERT_EQ(lista.Count(), 2u);
    EXPECT_EQ(lista.Get(0).nome, "NUMERO_CAIXA");
    EXPECT_EQ(lista.Get(1).valor.asDouble(), 12.5);
    EXPECT_EQ(lista.Get(1).tipoDados, 6);
    EXPECT_THROW(lista.Get(2), std::out_of_range);
}

TEST(TParametrosEtiquetaList, GetParamTakesTheFirstMatchIgnoringCase) {
    TParametrosEtiquetaList lista;
    lista.Add("EMPRESA", db::Value(7.0), TipoDados::flutuante);
    lista.Add("empresa", db::Value("PROD-1"), TipoDados::texto);  // a later entry never wins
    lista.Add("Descrição", db::Value("x"), TipoDados::texto);
    struct Case {
        const char* nome;
        const TParametrosEtiqueta* esperado;
    } cases[] = {
        {"EMPRESA", &lista.Get(0)},
        {"Empresa", &lista.Get(0)},
        {"empresa", &lista.Get(0)},
        {"DESCRIÇÃO", &lista.Get(2)},
        {"descrição", &lista.Get(2)},
        {"EMPRESA_CONECTADA", nullptr},
        {"", nullptr},
        {"DESCRICAO", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(lista.GetParam(c.nome), c.esperado) << c.nome;
    const TParametrosEtiquetaList& constante = lista;
    EXPECT_EQ(constante.GetParam("empresa"), &lista.Get(0));
}

TEST(TParametrosEtiquetaList, EntriesStayWhereTheyAreWhileTheListGrows) {
    TParametrosEtiquetaList lista;
    lista.Add("A", db::Value(1), TipoDados::inteiro);
    const TParametrosEtiqueta* primeira = lista.GetParam("a");
    for (int i = 0; i < 100; ++i) lista.Add("N" + std::to_string(i), db::Value(i), TipoDados::inteiro);
    EXPECT_EQ(lista.GetParam("A"), primeira);
    EXPECT_EQ(lista.GetParam("n99"), &lista.Get(100));
}

}  // namespace
}  // namespace kirva::printing
