// The stock horizon of the production date and the expiry date, against a
// fixed server time: 14/03/2026 22:30:00.

#include "ValidationFixture.h"

namespace kirva::engine::test {
namespace {

using db::TDateTime;

// Tests the production and expiry date checks with the server time passed in, so results don't
// depend on the day of the run. SetUp links three products through their warehouses to three
// companies, each with a different parameter situation, and a case picks its horizon by choosing
// the product code. The base request is dated around the same instant, so that a case changes only
// the date it is about.
class DateChecksTest : public ValidationTest {
protected:
    void SetUp() override {
        ValidationTest::SetUp();
        // A skip inside the base SetUp only returns from that function; without this test the
        // inserts below would still run.
        if (IsSkipped()) return;
        // Product 100 is kept in warehouse 3 of company 1 (2 days ahead allowed); P101 in
        // warehouse 4 of company 2 (no parameter); P102 in warehouse 5 of company 3 (no days set).
        exec("update kirva_ven.produto set codigo_almoxarifado = 3 where sequencial_produto = 100");
        exec(
            "insert into kirva_ven.produto (sequencial_produto, codigo_produto, codigo_almoxarifado) values "
            "(101, "
            "'P101', 4)");
        exec(
            "insert into kirva_ven.produto (sequencial_produto, codigo_produto, codigo_almoxarifado) values "
            "(102, "
            "'P102', 5)");
        exec("insert into kirva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa) values (3, 1)");
        exec("insert into kirva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa) values (4, 2)");
        exec("insert into kirva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa) values (5, 3)");
        exec(
            "insert into kirva_mat.parametro_materiais (codigo_empresa, dias_futuros_estoque) values (1, 2)");
        exec("insert into kirva_mat.parametro_materiais (codigo_empresa) values (3)");
    }
    const TDateTime now = TDateTime::fromParts(2026, 3, 14, 22, 30);
    TEtiqueta validRequest() override {
        TEtiqueta e = ValidationTest::validRequest();
        // Production at the server's instant and expiry a month later pass both checks, so a
        // refusal comes from the date a case sets.
        e.dataProducao = now;
        e.dataValidade = TDateTime::fromParts(2026, 4, 14);
        return e;
    }
};

// limite is the last day still allowed, not the first one refused.
std::string beyondHorizon(const std::string& producao, const std::string& limite) {
    return "Data de Produção(" + producao +
           ") inválida!!\rA maior data possível setada nos parâmetros de "
           "Materiais (parâmetro \"Dias Futuro Estoque\") é " +
           limite + ".\rAltere o parâmetro ou modifique a data de produção na Ordem de Produção.";
}

TEST_P(DateChecksTest, ProductionDateWithinTheStockHorizon) {
    // The production date check is switched on by validarDataValidade, and the product is found by
    // its code: changing codigoProduto alone changes the horizon.
    auto produced = [](TDateTime date, const char* product = "P100") {
        return [=](TEtiqueta& e) {
            e.validarDataValidade = true;
            e.dataProducao = date;
            e.codigoProduto = product;
        };
    };
    // 14/03 plus 2 days gives 16/03. Its last second still passes and midnight of the 17th is
    // refused, so whole days are compared.
    const TDateTime lastDay = TDateTime::fromParts(2026, 3, 16, 23, 59, 59);
    const TDateTime dayAfter = TDateTime::fromParts(2026, 3, 17);
    const TDateTime farFuture = TDateTime::fromParts(9999, 12, 31);
    // A company without a parameter row has no limit, even for the year 9999. A row without days
    // counts as zero days, so 15/03 is already refused. A failing statement lets the label
    // through.
    check({{"on the last day allowed, late", produced(lastDay), passes()},
           {"the day after", produced(dayAfter), rejects(beyondHorizon("17/03/2026", "16/03/2026"), 20)},
           {"far in the future", produced(farFuture), rejects(beyondHorizon("31/12/9999", "16/03/2026"), 20)},
           {"far in the past", produced(TDateTime::fromParts(1900, 1, 1)), passes()},
           {"not checked", [&](TEtiqueta& e) { e.dataProducao = farFuture; }, passes()},
           {"company without a parameter", produced(farFuture, "P101"), passes()},
           {"parameter without days: today only", produced(TDateTime::fromParts(2026, 3, 15), "P102"),
            rejects(beyondHorizon("15/03/2026", "14/03/2026"), 20)},
           {"statement fails", produced(farFuture), passes(), "kirva_mat.parametro_materiais"}},
          now);
}

TEST_P(DateChecksTest, ExpiryAgainstTheServersDateAndTime) {
    // Unlike the production date, the expiry is compared with its time of day, and without
    // validarDataValidade being set.
    auto expires = [](TDateTime date) { return [=](TEtiqueta& e) { e.dataValidade = date; }; };
    // 22:30:00 passes and 22:29:59 is refused, though the message shows only the day. A date never
    // set is day zero, 30/12/1899, and is refused as long past.
    check({{"at the server's instant", expires(now), passes()},
           {"one second earlier", expires(TDateTime::fromParts(2026, 3, 14, 22, 29, 59)),
            rejects("Data de Validade(14/03/2026) inválida!!", 20)},
           {"far in the past", expires(TDateTime::fromParts(1900, 1, 1)),
            rejects("Data de Validade(01/01/1900) inválida!!", 20)},
           {"never set", expires(TDateTime{}), rejects("Data de Validade(30/12/1899) inválida!!", 20)},
           {"far in the future", expires(TDateTime::fromParts(9999, 12, 31, 23, 59)), passes()}},
          now);
}

// TEST_P bodies run only for the parameters their suite is instantiated with, so the tests above
// depend on this line.
KIRVA_INSTANTIATE_BACKENDS(DateChecksTest);

}  // namespace
}  // namespace kirva::engine::test
