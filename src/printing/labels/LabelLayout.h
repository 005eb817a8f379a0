#pragma once
// What a template print needs from the database before it runs the layout's
// data statement: the printer resolution configured for this workstation and
// the layout's statement with the template of that resolution.

#include <string>

namespace kirva::printing {

struct LabelLayout {
    std::string sql;           // the layout's data statement
    std::string templateText;  // the template of the chosen resolution; empty for an unknown resolution
};

// RESOLUCAO_IMPRESSORA_ZEBRA of the scale parameters of the current company and
// this workstation: "1" 203 dpi, "2" 300 dpi, "3" 600 dpi; "1" when there is no row.
std::string workstationPrinterResolution();

// The template layout `idLayout` (NOVO_LAYOUT = 1). Throws KirvaError with the
// operator's message when it is missing, has no statement, or has no template
// for the resolution asked.
LabelLayout readLabelLayout(double idLayout, const std::string& resolution);

// A layout number as the operator's messages write it: 12, not 12.0.
std::string layoutNumberText(double idLayout);

}  // namespace kirva::printing
