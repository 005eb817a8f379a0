// The label layouts: product and quantity pre-label templates, each in three
// printer resolutions, and an export-style product pre-label.

#include <cstring>

#include "schema/DemoLabels.h"
#include "schema/DemoPlantSteps.h"

namespace kirva::schema::demo {

namespace {

constexpr int kLanguagePortuguese = 1;

// Calls the given function once per resolution and stores the three templates in one row beside a
// single statement. All three must therefore use the same placeholders. Returns the new id so that
// the lines can refer to the layout.
double addTemplate(DemoWriter& w, const char* description, const std::string& sql,
                   std::string (*zpl)(Resolution)) {
    const double id = w.next("kirva_ven.sq_layout_exp");
    w.insert("kirva_ven.layout_exp",
             {number("id_layout_exp", id), text("descricao", description), text("tipo", "ZPL"),
              number("id_idioma", kLanguagePortuguese), text("sql", sql), number("ativo", 1),
              number("novo_layout", 1), text("layout_etiqueta", zpl(Resolution::Dpi203)),
              text("layout_etiqueta_300dpi", zpl(Resolution::Dpi300)),
              text("layout_etiqueta_600dpi", zpl(Resolution::Dpi600))});
    return id;
}

// Writes one field under an already inserted record. A width is worked out for each field but
// stored only for fixed-width records. In the product code record the constant "^FS" gets width 3,
// while the column keeps its declared 8; a column's zero width is left as zero.
void addExportField(DemoWriter& w, double recordId, int order, bool fixedWidth, const ExportField& f) {
    // strcmp compares the text; == on these pointers would compare addresses.
    const bool constant = std::strcmp(f.kind, "V") != 0;
    // In a fixed-width record a constant is padded (or cut) to its width: default to its own length.
    const int width = f.width > 0 || !constant ? f.width : static_cast<int>(std::strlen(f.content));
    std::vector<Column> columns = {number("id_layout_exp_campo", w.next("kirva_ven.sq_layout_exp_campo")),
                                   number("id_layout_exp_registro", recordId),
                                   number("ordem", order),
                                   text("tipo", f.kind),
                                   text("conteudo", f.content),
                                   text("nome", constant ? "Texto fixo" : f.content),
                                   number("elimina_espaco_vazio", 0)};
    // Optional columns are appended only when they apply, so a field without a format has no
    // "formato" value in its insert.
    if (*f.format) columns.push_back(text("formato", f.format));
    if (fixedWidth) columns.push_back(number("tamanho", width));
    w.insert("kirva_ven.layout_exp_campo", columns);
}

// Inserts from the top down, layout, then record, then its fields, because each row carries the id
// of the one above it. Unlike addTemplate it stores no ready template and sets novo_layout to 0.
double addExportLayout(DemoWriter& w) {
    const double id = w.next("kirva_ven.sq_layout_exp");
    w.insert("kirva_ven.layout_exp",
             {number("id_layout_exp", id), text("descricao", "Pré-etiqueta produto (layout de exportação)"),
              text("prefixo", "etiqueta_"), text("tipo", "ZPL"), number("id_idioma", kLanguagePortuguese),
              text("sql", exportPreLabelSql()), number("ativo", 1), number("novo_layout", 0)});
    int recordOrder = 0;
    for (const auto& record : exportPreLabelRecords()) {
        const double recordId = w.next("kirva_ven.sq_layout_exp_registro");
        // The braces fix the order of evaluation from left to right, so the increment in "ordem"
        // happens before the description reads the counter. The first record gets order 1 and
        // "Linha 1 do ZPL". In a plain argument list that order would not be guaranteed.
        w.insert("kirva_ven.layout_exp_registro",
                 {number("id_layout_exp_registro", recordId), number("id_layout_exp", id),
                  number("ordem", ++recordOrder), number("fixo", record.fixedWidth ? 1 : 0),
                  text("descricao", "Linha " + std::to_string(recordOrder) + " do ZPL")});
        // Restarts for each record, so a field's order is counted within its own record.
        int fieldOrder = 0;
        for (const auto& field : record.fields)
            addExportField(w, recordId, ++fieldOrder, record.fixedWidth, field);
    }
    return id;
}

}  // namespace

// Must run before addLines, which copies these three ids into the production lines.
void addLayouts(DemoWriter& w, DemoPlantIds& ids) {
    ids.productLayout = addTemplate(w, "Pré-etiqueta produto", productPreLabelSql(), productPreLabelZpl);
    ids.quantityLayout =
        addTemplate(w, "Pré-etiqueta quantidade", quantityPreLabelSql(), quantityPreLabelZpl);
    ids.exportLayout = addExportLayout(w);
}

}  // namespace kirva::schema::demo
