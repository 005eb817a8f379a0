// The plant-code check and the order-data group, one table per check: what
// passes (bounds included), what is refused with which message and font, and
// what a failing lookup or statement does.

#include "ValidationFixture.h"

namespace kirva::engine::test {
namespace {

using db::Value;

// Takes the plant-code check and the order-data checks one at a time. A row names a change to the
// valid request, the expected outcome and, where a failure is tested, the table to hide; a null
// change leaves the request as it is. Because validation stops at the first refusal, each row
// breaks only what its check looks at, except where the order of two checks is the point. Item
// states and language texts are seeded by the tests that need them.
class OrderDataChecksTest : public ValidationTest {};

TEST_P(OrderDataChecksTest, PlantCodeIsNeededWhenTheBarcodeCarriesIt) {
    const std::string message =
        "É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código => 10";
    auto line = [](bool inBarcode, std::string code) {
        return [=](TEtiqueta& e) {
            e.origemProcessoLinha = "T";
            e.idTabelaPcp = Value::null();  // the order-data group does not run for these lines
            e.imprimeCodigoFabricaCodBar = inBarcode;
            e.codigoFabricaCodBar = code;
        };
    };
    // Only the flag together with an empty code is refused; either one alone passes.
    check({{"code in the barcode, none set", line(true, ""), rejects(message, 20)},
           {"code in the barcode and set", line(true, "7"), passes()},
           {"code not in the barcode", line(false, ""), passes()}});
}

TEST_P(OrderDataChecksTest, OrderAndLotMustExist) {
    const Expected noOrder = rejects("Ordem de Produção não informada!\rÉ necessário Informar!", 24);
    const Expected noLot = rejects("Informe o Lote!", 35);
    // A lookup that fails is treated like one that finds nothing, so hiding a table gives the same
    // refusal as an unknown order or lot.
    check({{"both exist", nullptr, passes()},
           {"unknown order", [](TEtiqueta& e) { e.idTabelaPcp = Value(99.0); }, noOrder},
           {"no order", [](TEtiqueta& e) { e.idTabelaPcp = Value::null(); }, noOrder},
           {"unknown lot", [](TEtiqueta& e) { e.numeroLote = 2604; }, noLot},
           // Only the first refusal is shown: the lot check is skipped.
           {"neither", [](TEtiqueta& e) { e.idTabelaPcp = Value(99.0), e.numeroLote = 1; }, noOrder},
           {"order lookup fails", nullptr, noOrder, "kirva_pcp.tabela_pcp"},
           {"lot lookup fails", nullptr, noLot, "kirva_pcp.parametro_lote"}});
}

TEST_P(OrderDataChecksTest, ProductPiecesTareAndWeight) {
    // A product of spaces counts as missing. The product and the piece count are checked without a
    // switch, whereas tare and weight are looked at only when their flags are set, which the
    // unchecked rows show with the same kind of bad value.
    check({{"blank product", [](TEtiqueta& e) { e.codigoProduto = "  "; }, rejects("Informe o Produto!", 35)},
           {"no pieces", [](TEtiqueta& e) { e.qtdPC = 0; }, rejects("Informe a Quantidade de Peças!", 35)},
           {"negative tare", [](TEtiqueta& e) { e.validaTara = true, e.tara = -0.01L; },
            rejects("Tara inválida, não pode ser negativa!", 30)},
           {"zero tare", [](TEtiqueta& e) { e.validaTara = true, e.tara = 0; }, passes()},
           {"negative tare unchecked", [](TEtiqueta& e) { e.tara = -1; }, passes()},
           {"zero weight", [](TEtiqueta& e) { e.validaPeso = true, e.pesoLiquido = 0; },
            rejects("Peso inválido!\rPeso 0(zerado)!", 30)},
           {"zero weight unchecked", [](TEtiqueta& e) { e.pesoLiquido = 0; }, passes()}});
}

TEST_P(OrderDataChecksTest, PieceLimitsAreInclusive) {
    const Expected tooFew =
        rejects("Quantidade inferior à quantidade mínima exigida para cada caixa!\r( Mínimo: 5 )", 20);
    const Expected tooMany =
        rejects("Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: 3 )", 20);
    // Both limits are switched on together, so a row must satisfy one to test the other: 4 pieces
    // against 1 to 3 can fail only the maximum.
    auto limits = [](int pieces, int minimum, int maximum) {
        return [=](TEtiqueta& e) {
            e.qtdPC = pieces;
            e.validaQtdMinima = e.validaQtdMaxima = true;
            e.qtdPcMinima = minimum;
            e.qtdPcMaxima = maximum;
        };
    };
    // 5 of 5 and 3 of 3 pass; 4 is refused against a minimum of 5 and against a maximum of 3. In
    // the last row no count could satisfy a minimum of 10 and a maximum of 1, so passing shows
    // that neither was applied.
    check({{"at the minimum", limits(5, 5, 9), passes()},
           {"below the minimum", limits(4, 5, 9), tooFew},
           {"at the maximum", limits(3, 1, 3), passes()},
           {"above the maximum", limits(4, 1, 3), tooMany},
           {"limits not checked", [](TEtiqueta& e) { e.qtdPcMinima = 10, e.qtdPcMaxima = 1; }, passes()}});
}

TEST_P(OrderDataChecksTest, WeightRangeIsInclusiveAndShownInKilograms) {
    const Expected outside = rejects("Peso inválido!\rDeve estar entre 12.250 Kg e 12.500 Kg", 23);
    // 12.25 and 12.5 are exact in binary, so the rows at the bounds test true equality and not a
    // rounding accident.
    auto range = [](long double weight) {
        return [=](TEtiqueta& e) {
            e.validaPesoMinimoMaximo = true;
            e.pesoMinimo = 12.25L;
            e.pesoMaximo = 12.5L;
            e.pesoLiquido = weight;
        };
    };
    // One gram outside either bound is refused. A zero weight passes the separate zero check,
    // which is off here, but is still caught by the range and gets the range's message.
    check({{"at the minimum", range(12.25L), passes()},
           {"at the maximum", range(12.5L), passes()},
           {"just above", range(12.501L), outside},
           {"just below", range(12.249L), outside},
           {"zero weight, unchecked, still out of range", range(0), outside},
           {"range not checked", [](TEtiqueta& e) { e.pesoMaximo = 1; }, passes()}});
}

TEST_P(OrderDataChecksTest, OrderItemState) {
    // Items 52 and 53 differ only in state. Item 54 is open with manual production, and 55 is
    // paused as well, to show which of the two reasons is reported.
    addOrderItem(52, 100, "P");
    addOrderItem(53, 100, "C");
    addOrderItem(54, 100, "A", 7);
    addOrderItem(55, 100, "P", 7);
    auto item = [](Value id) { return [=](TEtiqueta& e) { e.idItemTabelaPcp = id; }; };
    const Expected paused = rejects("Item em Pausa!", 35);
    // For item 55 the pause is reported, so the state is judged before manual production. An item
    // that is not found, or that belongs to another product, raises no refusal.
    check({{"open", nullptr, passes()},
           {"paused", item(Value(52.0)), paused},
           {"concluded", item(Value(53.0)), rejects("Item já concluído!", 35)},
           {"manual production", item(Value(54.0)),
            rejects(
                "Operação não permitida! Já existe lançamento de produção manual para este produto P100 e OP "
                "50 !",
                18)},
           {"paused with manual production", item(Value(55.0)), paused},
           {"unknown item", item(Value(99.0)), passes()},
           {"item of another product", [](TEtiqueta& e) { e.codigoProduto = "P999"; }, passes()}});
    // A failing statement refuses the label with the database's own text, font 12.
    for (const char* table : {"kirva_pcp.item_tabela_pcp", "kirva_ven.produto"}) {
        // Adds the table's name to a failure message, since both tables share the same checks.
        SCOPED_TRACE(table);
        // Lives until the end of the iteration, so the table is hidden during validate and back
        // before the next one.
        const auto hidden = hide(table);
        const Outcome outcome = validate(validRequest());
        EXPECT_FALSE(outcome.valid);
        // An ASSERT, because the lines below read the first element and need it to exist.
        ASSERT_EQ(outcome.rejections.size(), 1u);
        EXPECT_EQ(outcome.rejections[0].fontSize, 12);
        // Both schema prefixes, with their dot, are ten characters long, so substr(10) leaves the
        // bare table name to look for in the database's text.
        EXPECT_NE(outcome.rejections[0].text.find(std::string(table).substr(10)), std::string::npos)
            << outcome.rejections[0].text;
    }
}

TEST_P(OrderDataChecksTest, ProductTextInTheLabelLanguage) {
    // The only text added is for product 100 in language 2; the rows below rely on language 3
    // having none.
    exec(
        "insert into kirva_ven.produto_pcp (sequencial_produto, id_idioma, descricao) values (100, 2, "
        "'Picaña')");
    const Expected missing = rejects("Idioma não cadastrado para o produto selecionado!", 20);
    // Takes a Value so that a row can pass a number, a text or null as the language.
    auto language = [](Value idioma) {
        return [=](TEtiqueta& e) {
            e.validaIdiomaProduto = true;
            e.idIdioma = idioma;
        };
    };
    // The text 2 matches the number 2. If the longer texts became part of the condition, they
    // would find the language 2 row and pass; being refused as missing shows that they are
    // compared as a single value. A null language and a failing lookup end in the same refusal.
    check({{"text present", language(Value(2.0)), passes()},
           {"no text in that language", language(Value(3.0)), missing},
           {"no language: the lookup fails", language(Value::null()), missing},
           {"language as number text", language(Value("2")), passes()},
           // A request may carry the language as text: it is bound, never part of the statement.
           {"text that would widen the condition", language(Value("3 OR 1=1")), missing},
           {"text that would close the condition", language(Value("3) OR (1=1")), missing},
           {"lookup fails", language(Value(2.0)), missing, "kirva_ven.produto_pcp"},
           {"not checked", [](TEtiqueta& e) { e.idIdioma = Value(3.0); }, passes()}});
}

KIRVA_INSTANTIATE_BACKENDS(OrderDataChecksTest);

}  // namespace
}  // namespace kirva::engine::test
