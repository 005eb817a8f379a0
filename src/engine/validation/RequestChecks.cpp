// The checks that need nothing but the request (and the server time).

#include "engine/validation/LabelChecks.h"
#include "engine/validation/MessageText.h"
#include "text/Text.h"

namespace kirva::engine::validation {

namespace {

// Instants that differ by less than half a millisecond are the same instant:
// equal times built from different sources may differ in the last bits of the
// day fraction.
constexpr double kHalfMillisecond = 0.5 / 86400000.0;

}  // namespace

// The switch decides first: a request whose barcode does not carry the code passes even with the
// code empty. The code is tested untrimmed, so blanks count as present, unlike the product code in
// checkProduct.
Verdict checkPlantCode(const ValidationContext& context) {
    const TEtiqueta& e = context.etiqueta;
    if (!e.imprimeCodigoFabricaCodBar || !e.codigoFabricaCodBar.empty()) return std::nullopt;
    return reject(
        "É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código => " +
            numberText(static_cast<double>(e.idLinhaProducao)),
        20);
}

// Trimmed before the test, so a code made of blanks is refused like an empty one.
Verdict checkProduct(const ValidationContext& context) {
    if (!text::trimmed(context.etiqueta.codigoProduto).empty()) return std::nullopt;
    return reject("Informe o Produto!", 35);
}

// Has no switch, unlike the tare, weight and limit checks: a count of zero is refused for every
// request.
Verdict checkPieces(const ValidationContext& context) {
    if (context.etiqueta.qtdPC != 0) return std::nullopt;
    return reject("Informe a Quantidade de Peças!", 35);
}

Verdict checkTare(const ValidationContext& context) {
    const TEtiqueta& e = context.etiqueta;
    // Zero tare passes; only a value below zero is refused, and only with the switch on.
    if (!e.validaTara || e.tara >= 0) return std::nullopt;
    return reject("Tara inválida, não pode ser negativa!", 30);
}

Verdict checkWeight(const ValidationContext& context) {
    const TEtiqueta& e = context.etiqueta;
    if (!e.validaPeso || e.pesoLiquido != 0) return std::nullopt;
    return reject("Peso inválido!\rPeso 0(zerado)!", 30);
}

Verdict checkMinimumPieces(const ValidationContext& context) {
    const TEtiqueta& e = context.etiqueta;
    // The minimum itself passes: with a minimum of 10, 10 pieces pass and 9 are refused.
    if (!e.validaQtdMinima || e.qtdPC >= e.qtdPcMinima) return std::nullopt;
    return reject("Quantidade inferior à quantidade mínima exigida para cada caixa!\r( Mínimo: " +
                      std::to_string(e.qtdPcMinima) + " )",
                  20);
}

Verdict checkMaximumPieces(const ValidationContext& context) {
    const TEtiqueta& e = context.etiqueta;
    if (!e.validaQtdMaxima || e.qtdPC <= e.qtdPcMaxima) return std::nullopt;
    return reject("Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: " +
                      std::to_string(e.qtdPcMaxima) + " )",
                  20);
}

Verdict checkWeightRange(const ValidationContext& context) {
    const TEtiqueta& e = context.etiqueta;
    // Compared unrounded, while the message writes the limits through a three-decimal mask.
    if (!e.validaPesoMinimoMaximo || (e.pesoLiquido <= e.pesoMaximo && e.pesoLiquido >= e.pesoMinimo))
        return std::nullopt;
    return reject("Peso inválido!\rDeve estar entre " +
                      maskedNumber(static_cast<double>(e.pesoMinimo), "0.000 Kg") + " e " +
                      maskedNumber(static_cast<double>(e.pesoMaximo), "0.000 Kg"),
                  23);
}

Verdict checkExpiry(const ValidationContext& context) {
    const db::TDateTime expiry = context.etiqueta.dataValidade;
    // Equal instants pass, and so does an expiry less than half a millisecond behind the server
    // time: 0.3 ms earlier passes, 1 ms earlier is refused.
    if (expiry.days > context.serverTime.days - kHalfMillisecond) return std::nullopt;
    // The text carries the date part only, so a label that expired earlier today is refused with
    // today's date in the message.
    return reject("Data de Validade(" + dateText(expiry) + ") inválida!!", 20);
}

}  // namespace kirva::engine::validation
