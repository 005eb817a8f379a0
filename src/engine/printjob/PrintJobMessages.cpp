#include "engine/printjob/PrintJobMessages.h"

#include "printing/labels/LabelLayout.h"

namespace kirva::engine::mensagens {

std::string layoutNaoEncontrado(double numero) {
    return "Verifique a existência do Layout Informado(" + printing::layoutNumberText(numero) + ")!";
}

std::string layoutInativo(double numero) {
    return "O Layout Informado(" + printing::layoutNumberText(numero) +
           ") encontra-se inativo! Por favor, verifique!";
}

std::string etiquetaSemDados(double numero, const std::vector<db::Parameter>& parametros) {
    std::string texto = "Etiqueta não impressa, faça a pesagem novamente.Layout (" +
                        printing::layoutNumberText(numero) + ") ! Parametros: ";
    for (const auto& p : parametros) texto += p.name + " = " + p.value.asString() + "\r";
    return texto + "Total parametros: " + std::to_string(parametros.size());
}

std::string erroImprimirEtiqueta(const CabecalhoLayout& layout, const std::string& erro) {
    return "Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r" + layout.idLayoutExp.asString() +
           " - " + layout.descricao + "!\r\r" + erro;
}

}  // namespace kirva::engine::mensagens
