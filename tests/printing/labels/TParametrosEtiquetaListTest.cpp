// The label parameter list: insertion order, ownership, first match ignoring case.

#include <gtest/gtest.h>

#include "printing/labels/TParametrosEtiquetaList.h"

namespace kirva::printing {
namespace {

TEST(TParametrosEtiquetaList, AddReturnsIndexAndGetKeepsOrder) {
    TParametrosEtiquetaList list;
    EXPECT_EQ(list.Add("NUMERO_CAIXA", db::Value("000123"), DataTypeCode::string), 0u);
    // The second overload takes over a finished entry through its unique_ptr. Both overloads
    // append to the same sequence, so this one gets index 1 after the 0 above.
    auto entry = std::make_unique<TParametrosEtiqueta>();
    entry->nome = "PESO";
    entry->valor = db::Value(12.5);
    entry->tipoDados = DataTypeCode::floating;
    EXPECT_EQ(list.Add(std::move(entry)), 1u);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Get(0).nome, "NUMERO_CAIXA");
    EXPECT_EQ(list.Get(1).valor.asDouble(), 12.5);
    // Compared with the bare number on purpose: this pins the numeric value of
    // DataTypeCode::floating, which comparing with the enumerator would not do.
    EXPECT_EQ(list.Get(1).tipoDados, 6);
    // Two entries make 0 and 1 the valid indexes, so 2 is the first one past the end.
    EXPECT_THROW(list.Get(2), std::out_of_range);
}

TEST(TParametrosEtiquetaList, GetParamTakesTheFirstMatchIgnoringCase) {
    TParametrosEtiquetaList list;
    list.Add("EMPRESA", db::Value(7.0), DataTypeCode::floating);
    list.Add("empresa", db::Value("PROD-1"), DataTypeCode::string);  // a later entry never wins
    list.Add("Descrição", db::Value("x"), DataTypeCode::string);
    // The expected results are addresses, not names, because entries 0 and 1 match the same
    // searches and only identity shows which of them was returned. Case folding covers accented
    // letters, but accents still count: DESCRICAO does not find Descrição. A name must match
    // whole, and a miss gives nullptr.
    struct Case {
        const char* name;
        const TParametrosEtiqueta* expected;
    } cases[] = {
        {"EMPRESA", &list.Get(0)},
        {"Empresa", &list.Get(0)},
        {"empresa", &list.Get(0)},
        {"DESCRIÇÃO", &list.Get(2)},
        {"descrição", &list.Get(2)},
        {"EMPRESA_CONECTADA", nullptr},
        {"", nullptr},
        {"DESCRICAO", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(list.GetParam(c.name), c.expected) << c.name;
    const TParametrosEtiquetaList& constante = list;
    EXPECT_EQ(constante.GetParam("empresa"), &list.Get(0));
}

TEST(TParametrosEtiquetaList, EntriesStayWhereTheyAreWhileTheListGrows) {
    TParametrosEtiquetaList list;
    list.Add("A", db::Value(1), DataTypeCode::integer);
    // This pointer is taken before a hundred more additions. Callers may keep such pointers, so
    // growing the list must not move the entries themselves. After the loop N99 sits at index 100,
    // because A holds index 0.
    const TParametrosEtiqueta* primeira = list.GetParam("a");
    for (int i = 0; i < 100; ++i) list.Add("N" + std::to_string(i), db::Value(i), DataTypeCode::integer);
    EXPECT_EQ(list.GetParam("A"), primeira);
    EXPECT_EQ(list.GetParam("n99"), &list.Get(100));
}

}  // namespace
}  // namespace kirva::printing
