/*
 * Builds the operator's message texts for the print job from layout numbers, header fields and
 * bound parameters, using a carriage return as the line break.
 */
#include "engine/printjob/PrintJobMessages.h"

#include "printing/labels/LabelLayout.h"

namespace kirva::engine::messages {

std::string layoutNotFound(double layoutNumber) {
    return "Verifique a existência do Layout Informado(" + printing::layoutNumberText(layoutNumber) + ")!";
}

std::string layoutInactive(double layoutNumber) {
    return "O Layout Informado(" + printing::layoutNumberText(layoutNumber) +
           ") encontra-se inativo! Por favor, verifique!";
}

std::string labelWithoutData(double layoutNumber, const std::vector<db::Parameter>& parameters) {
    std::string text = "Etiqueta não impressa, faça a pesagem novamente.Layout (" +
                       printing::layoutNumberText(layoutNumber) + ") ! Parametros: ";
    // Each pair ends its own line, so A = 1 and B = 2 give "A = 1\rB = 2\rTotal parametros: 2".
    for (const auto& p : parameters) text += p.name + " = " + p.value.asString() + "\r";
    return text + "Total parametros: " + std::to_string(parameters.size());
}

// Needs a header that was read, since it names the layout by id and description; the cause follows
// after an empty line.
std::string printLabelError(const LayoutHeader& layout, const std::string& error) {
    return "Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r" + layout.id.asString() + " - " +
           layout.description + "!\r\r" + error;
}

}  // namespace kirva::engine::messages
