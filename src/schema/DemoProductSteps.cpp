// Product families, their groups and raw materials, and the cuts the plant packs.

#include <string>

#include "schema/DemoCatalog.h"
#include "schema/DemoPlantSteps.h"

namespace kirva::schema::demo {

namespace {

constexpr int kLanguagePortuguese = 1, kLanguageSpanish = 2, kLanguageEnglish = 3;

void addLabelText(DemoWriter& w, double productId, int language, const char* labelText) {
    // A product without a text in some language gets no row for it, rather than a row with an
    // empty description.
    if (*labelText == '\0') return;
    w.insert("kirva_ven.produto_pcp", {number("sequencial_produto", productId), number("id_idioma", language),
                                       text("descricao", labelText)});
}

// A family with its product group, its raw material and the raw material's own product.
void addFamily(DemoWriter& w, DemoPlantIds& ids, const DemoFamily& f) {
    const double familyId = w.next("kirva_pcp.sq_familia");
    const double groupId = w.next("kirva_pcp.sq_grupo");
    // The material code follows from the family code: family 10 gets material 110 and, further
    // down, product 9010.
    const double material = 100 + f.code;
    // Stored for other code: addProduct looks up the group, while the pre-label and programme
    // steps look up the family.
    ids.families[f.code] = familyId;
    ids.groups[f.code] = groupId;
    w.insert("kirva_pcp.familia", {number("id_familia", familyId), number("codigo_familia", f.code),
                                   text("descricao", f.description), number("codigo_empresa", ids.company)});
    w.insert("kirva_pcp.grupo",
             {number("id_grupo", groupId), number("id_familia", familyId), text("descricao", f.group)});
    w.insert("kirva_mat.material", {number("codigo_material", material), text("descricao", f.rawMaterial),
                                    number("codigo_almoxarifado", 1), text("unidade", "KG")});
    w.insert("kirva_pcp.familia_materia_prima",
             {number("id_familia", familyId), number("codigo_material", material)});
    // rawMaterialProduct in the validation steps rebuilds this code to find the row, because the
    // raw material's product id is not kept in ids.products. Change the 9000 offset in both places
    // together.
    const std::string code = std::to_string(9000 + f.code);
    w.insert("kirva_ven.produto",
             {number("sequencial_produto", w.next("kirva_ven.sq_produto")), text("codigo_produto", code),
              text("descricao", std::string(f.rawMaterial) + " (matéria-prima)"),
              number("codigo_empresa", ids.company), text("codigo_unidade_medida", "KG"),
              number("codigo_almoxarifado", 1), number("codigo_material", material), number("ativo", 1)});
}

// Expects the product's family to be in ids.groups already; at() throws otherwise. The id is
// recorded under the product code, which is how the later steps refer to products.
void addProduct(DemoWriter& w, DemoPlantIds& ids, const DemoProduct& p) {
    const double productId = w.next("kirva_ven.sq_produto");
    ids.products[p.code] = productId;
    // Units starting with C count only the box, 0.6; the others add 0.3 of packaging, the same
    // split consume writes. A net weight of 15 in KG gives a gross weight of 15.9.
    const double tara = p.unit[0] == 'C' ? 0.6 : 0.9;  // box and packaging
    w.insert("kirva_ven.produto",
             {number("sequencial_produto", productId), text("codigo_produto", p.code),
              text("descricao", p.description), number("codigo_empresa", ids.company),
              text("codigo_unidade_medida", p.unit), number("peso_liquido", p.netWeight),
              number("peso_bruto", p.netWeight + tara), number("codigo_almoxarifado", p.frozen ? 2 : 1),
              number("id_grupo", ids.groups.at(p.family)), text("tipo_peca", p.family == 30 ? "SUI" : "BOV"),
              text("gtin", gtinFor(p.code)), number("dias_validade", p.shelfLifeDays),
              text("temperatura",
                   p.frozen ? "Congelado: conservar a -18 °C" : "Resfriado: conservar de 0 °C a 7 °C"),
              number("ativo", 1)});
    addLabelText(w, productId, kLanguagePortuguese, p.description);
    addLabelText(w, productId, kLanguageSpanish, p.spanish);
    addLabelText(w, productId, kLanguageEnglish, p.english);
}

}  // namespace

void addProducts(DemoWriter& w, DemoPlantIds& ids) {
    // Families go first because every product takes its group id from the map that addFamily
    // fills.
    for (const auto& f : demoFamilies()) addFamily(w, ids, f);
    for (const auto& p : demoProducts()) addProduct(w, ids, p);
}

}  // namespace kirva::schema::demo
