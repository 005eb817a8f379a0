/*
 * Decides which values of a label request are supplied to a layout's statement, and in what form.
 * A static table gives each parameter name one rule per layout path; a rule reads the label
 * through LabelParameterValues and yields either a value or nothing. builtInParameters walks the
 * table, skips names the statement does not use and runs the rule of the requested path for the
 * rest. Rules run only at that point, so a database lookup behind a reader happens only for a
 * parameter that was named.
 */
#include "engine/printjob/LabelParameters.h"

#include <functional>
#include <optional>

#include "engine/printjob/LabelParameterValues.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::engine {

namespace {

using Values = LabelParameterValues;
// The value a path supplies, or none when the path does not supply the parameter.
using Rule = std::function<std::optional<db::Value>(Values&)>;
using Reader = std::function<db::Value(Values&)>;

constexpr std::uint8_t kText = 1, kInteger = 3, kFloat = 6, kDateTime = 11;

// One parameter name with its rule for each path. A name may have more than one row, as EMPRESA
// does, as long as at most one of them yields a value for a given path and label; otherwise the
// result would hold the name twice.
struct Row {
    const char* name;
    std::uint8_t dataType;
    Rule templatePath;
    Rule exportPath;
    bool exportDateOnly = false;  // bound as a date without time on the export-style path
};

Rule always(Reader read) {
    // The reader is captured by copy because the rule is stored in the static table and outlives
    // this call.
    return [read](Values& v) { return std::optional(read(v)); };
}
// Yields an empty optional, which is not the same as a null value: builtInParameters drops the
// parameter for the first and still supplies it for the second.
Rule never() {
    return [](Values&) { return std::optional<db::Value>(); };
}
Rule ifInternal(Reader read, bool internal) {
    // The reader is called only when the label's internal flag matches, so a row that does not
    // apply costs no lookup, such as the company query behind EMPRESA.
    return [read, internal](Values& v) {
        return v.label.etiquetaInterna == internal ? std::optional(read(v)) : std::nullopt;
    };
}
// The value converted to text or to a number; a null stays null.
Rule asText(Reader read) {
    return [read](Values& v) {
        const db::Value value = read(v);
        return std::optional(value.isNull() ? value : db::Value(value.asString()));
    };
}
Rule asNumber(Reader read) {
    return [read](Values& v) {
        const db::Value value = read(v);
        return std::optional(value.isNull() ? value : db::Value(value.asDouble()));
    };
}

// Narrows to double, so digits beyond double precision are lost here.
db::Value number(long double value) { return db::Value(static_cast<double>(value)); }

// A parameter both paths supply alike.
Row both(const char* name, std::uint8_t type, Reader read) {
    return {name, type, always(read), always(read)};
}
Row templateOnly(const char* name, std::uint8_t type, Rule templatePath) {
    return {name, type, templatePath, never()};
}

// Row order is the order of the resulting parameters. EMPRESA shows how two rows share a name: on
// the template path an ordinary label takes the first row, the company as a float, and an internal
// label takes the later one, the product code as text. On the export path the first row applies to
// both kinds of label and the later one yields nothing.
const std::vector<Row>& table() {
    // Built once, on the first call, and shared by every later label, so a reader must take all
    // its data from the Values argument and capture nothing of a particular label.
    static const std::vector<Row> rows = {
        both("ID_LOTE_ENTRADA", kFloat, [](Values& v) { return v.label.idLoteEntrada; }),
        both("NUMERO_CAIXA", kText, [](Values& v) { return db::Value(v.label.numeroCaixa); }),
        both("ID_IDIOMA", kFloat, [](Values& v) { return v.label.idIdioma; }),
        {"MAQUINA", kText, always([](Values& v) { return v.machine(); }),
         always([](Values& v) { return db::Value(v.machine().asString()); })},
        both("DATA_IMPRESSA", kDateTime, [](Values& v) { return db::Value(v.label.dataImpressa); }),
        both("DATA_PRODUCAO", kDateTime, [](Values& v) { return db::Value(v.label.dataProducao); }),
        templateOnly("DATA", kDateTime, always([](Values& v) { return db::Value(v.label.dataProducao); })),
        both("PESO", kFloat, [](Values& v) { return number(v.label.pesoLiquido); }),
        both("NUMERO_LOTE", kFloat, [](Values& v) { return number(v.label.numeroLote); }),
        {"DATA_VALIDADE", kDateTime, always([](Values& v) { return db::Value(v.label.dataValidade); }),
         always([](Values& v) { return db::Value(v.label.dataValidade); }), true},
        both("QUANTIDADE", kFloat, [](Values& v) { return number(v.label.qtdPC); }),
        both("CODIGO_PRODUTO", kText, [](Values& v) { return db::Value(v.label.codigoProduto); }),
        both("TARA_CAIXA", kFloat, [](Values& v) { return number(v.label.taraCaixa); }),
        both("TARA_EMBALAGEM", kFloat, [](Values& v) { return number(v.label.taraEmbalagem); }),
        both("PESO_BRUTO", kFloat, [](Values& v) { return number(v.label.pesoBruto); }),
        both("PESO_LIQUIDO", kFloat, [](Values& v) { return number(v.label.pesoLiquido); }),
        both("SEQUENCIAL_PRODUTO", kFloat, [](Values& v) { return number(v.label.sequencialProduto); }),
        {"CODIGO_EMPRESA", kFloat, always([](Values& v) { return v.templateCompany(); }),
         always([](Values& v) { return v.exportCompany(); })},
        {"EMPRESA", kFloat, ifInternal([](Values& v) { return v.templateCompany(); }, false),
         always([](Values& v) { return v.exportCompany(); })},
        both("CLIENTE", kFloat, [](Values& v) { return v.label.codigoCliente; }),
        both("CODIGO_FABRICA", kText, [](Values& v) { return db::Value(v.label.codigoFabricaCodBar); }),
        {"PRODUTO_SIMILAR", kText, always([](Values& v) { return v.label.codigoProdutoSimilar; }),
         asText([](Values& v) { return v.label.codigoProdutoSimilar; })},
        {"SEQUENCIAL_PRODUTO_SIMILAR", kFloat,
         always([](Values& v) { return v.label.sequencialProdutoSimilar; }),
         asNumber([](Values& v) { return v.label.sequencialProdutoSimilar; })},
        {"ID_CARCACA_PESAGEM", kFloat, always([](Values& v) { return v.label.idCarcacaPesagem; }),
         asNumber([](Values& v) { return v.label.idCarcacaPesagem; })},
        both("CRACHA", kText, [](Values& v) { return db::Value(v.label.cracha); }),
        both("DATA_ABATE", kDateTime, [](Values& v) { return v.label.dataAbate; }),
        both("EMPRESA_CONECTADA", kFloat, [](Values& v) { return v.connectedCompany(); }),
        both("ID_PALLET", kFloat, [](Values& v) { return v.label.idPallet; }),
        both("ID_GANCHEIRA", kFloat, [](Values& v) { return v.label.idGancheira; }),
        both("BANDA", kInteger, [](Values& v) { return db::Value(v.label.banda); }),
        templateOnly("RASTREABILIDADE", kText,
                     always([](Values& v) { return db::Value(v.label.rastreabilidade); })),
        templateOnly("ID_TABELA_PCP", kFloat, always([](Values& v) { return v.label.idTabelaPcp; })),
        templateOnly("ID_ITEM_TABELA_PCP", kFloat, always([](Values& v) { return v.label.idItemTabelaPcp; })),
        templateOnly("REPRESENTANTE", kInteger,
                     ifInternal([](Values& v) { return db::Value(v.quantidadeEtiquetasInternas); }, true)),
        templateOnly("QUANTIDADE_ETIQUETAS", kInteger,
                     ifInternal([](Values& v) { return db::Value(v.quantidadeEtiquetasInternas); }, true)),
        // Layouts written for internal labels read the product code from EMPRESA.
        templateOnly("EMPRESA", kText,
                     ifInternal([](Values& v) { return db::Value(v.label.codigoProduto); }, true)),
        templateOnly(
            "CODIGO_BARRA", kText,
            ifInternal([](Values& v) { return db::Value(v.label.codigoBarrasEtiquetaInterna); }, true)),
    };
    return rows;
}

db::ParamType bindTypeOf(const Row& row) {
    // The date-only flag has to be tested before the type code: DATA_VALIDADE carries code 11,
    // which the switch would turn into DateTime. Its dataType stays 11 all the same; only the bind
    // type changes.
    if (row.exportDateOnly) return db::ParamType::Date;
    switch (row.dataType) {
        case kText:
            return db::ParamType::String;
        case kInteger:
            return db::ParamType::Integer;
        case kDateTime:
            return db::ParamType::DateTime;
        default:
            return db::ParamType::Float;
    }
}

bool isNamed(const std::vector<std::string>& namesInSql, const char* name) {
    // Only the statement's name is upper-cased, so names in the table must be written in capitals
    // or they will not match. For example, "peso" in a statement finds the row PESO.
    for (const auto& n : namesInSql)
        if (text::toUpper(n) == name) return true;
    return false;
}

}  // namespace

std::vector<BuiltInParameter> builtInParameters(LayoutPath path, const std::vector<std::string>& namesInSql,
                                                const TEtiqueta& label,
                                                std::int32_t quantidadeEtiquetasInternas) {
    // The lookup cache lives for this one call: CODIGO_EMPRESA and EMPRESA in the same statement
    // share one line query, while the next call queries again.
    Values values(label, quantidadeEtiquetasInternas);
    std::vector<BuiltInParameter> parameters;
    // Looping over the table rather than over the statement's names means that a name repeated in
    // the statement still yields one entry per row, and that a name without a row is ignored.
    for (const Row& row : table()) {
        if (!isNamed(namesInSql, row.name)) continue;
        const Rule& rule = path == LayoutPath::Template ? row.templatePath : row.exportPath;
        // Tests whether the rule supplied anything, not whether the value is null: a null inside
        // the optional is passed on as a null parameter.
        if (auto value = rule(values))
            parameters.push_back({row.name, row.dataType, std::move(*value), bindTypeOf(row)});
    }
    return parameters;
}

}  // namespace kirva::engine
