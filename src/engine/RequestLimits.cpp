#include "engine/RequestLimits.h"

#include <string_view>

namespace kirva::engine {

namespace {

// Characters: UTF-8 code points, as the columns count them.
std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

struct TextRule {
    const char* field;
    std::string (*value)(const TEtiqueta&);
    std::size_t maxLength;  // the column it is stored in, or a sane bound when it is not stored
    bool printable;         // printed or stored as label data: no printer commands
};

std::string textOf(const db::Value& v) {
    return v.type() == db::ValueType::Text ? v.asString() : std::string();
}

#define KIRVA_TEXT(name, length, printable)                                 \
    TextRule {                                                              \
#name, [](const TEtiqueta& e) { return e.name; }, length, printable \
    }
#define KIRVA_VALUE_TEXT(name, length, printable)                                   \
    TextRule {                                                                      \
#name, [](const TEtiqueta& e) { return textOf(e.name); }, length, printable \
    }

// Lengths are those of the columns each field is written to (lote_entrada,
// registro_abate, produto, prateleira, etiqueta_interna, fabrica); fields that
// are only compared or printed get a bound no legitimate value comes near.
const TextRule kTextRules[] = {
    KIRVA_TEXT(numeroCaixa, 30, true), KIRVA_TEXT(especieMovimento, 10, true),
    KIRVA_TEXT(codigoSif, 20, true), KIRVA_TEXT(nomeTerminal, 60, true),
    KIRVA_TEXT(agruparProcesso, 30, true), KIRVA_TEXT(cracha, 20, true), KIRVA_TEXT(codigoProduto, 30, true),
    KIRVA_TEXT(unidadeMedidaProduto, 6, true), KIRVA_TEXT(tipoPrateleira, 10, true),
    KIRVA_TEXT(codigoFabricaCodBar, 10, true), KIRVA_TEXT(codigoBarrasEtiquetaInterna, 60, true),
    KIRVA_TEXT(PreEtiquetasLeitura, 300, true),  // part of string_plc (400) with the counts
    KIRVA_TEXT(origemProcessoLinha, 10, true), KIRVA_TEXT(operacaoProcessoTela, 10, true),
    KIRVA_TEXT(rastreabilidade, 4000, true), KIRVA_VALUE_TEXT(sexo, 10, true),
    KIRVA_VALUE_TEXT(codigoProdutoSimilar, 30, true),
    // Nullable numbers, codes and dates: a requester may fill them as text, and
    // several reach a label as parameters, so text in them keeps the same rules.
    KIRVA_VALUE_TEXT(idMotivoSegundaVia, 60, true), KIRVA_VALUE_TEXT(idLoteEntradaGerado, 60, true),
    KIRVA_VALUE_TEXT(dataAbate, 60, true), KIRVA_VALUE_TEXT(dataCongelamento, 60, true),
    KIRVA_VALUE_TEXT(idLocalProducao, 60, true), KIRVA_VALUE_TEXT(tipoEmbalagem, 60, true),
    KIRVA_VALUE_TEXT(idOrdemVenda, 60, true), KIRVA_VALUE_TEXT(sequencialPedido, 60, true),
    KIRVA_VALUE_TEXT(idTabelaPcp, 60, true), KIRVA_VALUE_TEXT(idItemTabelaPcp, 60, true),
    KIRVA_VALUE_TEXT(idLoteAnteriorRep, 60, true), KIRVA_VALUE_TEXT(idCarcacaPesagem, 60, true),
    KIRVA_VALUE_TEXT(idLoteEntrada, 60, true), KIRVA_VALUE_TEXT(codigoEmpresa, 60, true),
    KIRVA_VALUE_TEXT(idIdioma, 60, true), KIRVA_VALUE_TEXT(codigoCliente, 60, true),
    KIRVA_VALUE_TEXT(sequencialProdutoSimilar, 60, true), KIRVA_VALUE_TEXT(idPallet, 60, true),
    KIRVA_VALUE_TEXT(idGancheira, 60, true), KIRVA_VALUE_TEXT(idRecepcaoOrigem, 60, true),
    KIRVA_VALUE_TEXT(idRastreioOrigem, 60, true), KIRVA_TEXT(portaImpressora, 1024, false),
    KIRVA_TEXT(dataBaseName, 64, false),
    KIRVA_TEXT(sqlFixaImpressao, 65536, false),  // SQL: the data layer binds and checks it
};

#undef KIRVA_TEXT
#undef KIRVA_VALUE_TEXT

std::optional<std::string> textProblem(const TextRule& rule, std::string_view text) {
    const std::string field = rule.field;
    if (text.find('\0') != std::string_view::npos)
        return "Campo " + field + " inválido: contém um caractere nulo";
    if (rule.printable && text.find_first_of("^~") != std::string_view::npos)
        return "Campo " + field + " inválido: contém comandos de impressora (^ ou ~)";
    if (characters(text) > rule.maxLength)
        return "Campo " + field + " inválido: mais de " + std::to_string(rule.maxLength) + " caracteres";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> requestProblem(const TEtiqueta& etiqueta) {
    for (const TextRule& rule : kTextRules)
        if (auto problem = textProblem(rule, rule.value(etiqueta))) return problem;
    if (etiqueta.qtdEtiquetas > kMaxLabelsPerRequest)
        return "Campo qtdEtiquetas inválido: no máximo " + std::to_string(kMaxLabelsPerRequest) +
               " etiquetas por pedido";
    return std::nullopt;
}

}  // namespace kirva::engine
