#pragma once
// Printing one label from a template layout: the layout's data statement runs
// with the label parameters, and each result row fills a fresh copy of the
// template for the workstation's printer resolution, which goes to the port.
// Every statement runs on the shared alias "Data_Base".

#include <cstddef>
#include <string>
#include <vector>

#include "printing/labels/TParametrosEtiquetaList.h"
#include "printing/output/OutputChannels.h"

namespace kirva::printing {

// Prints layout `idLayout` (template layouts only) to `port`. `replacementSql`
// replaces the layout's statement when not empty; `resolution` ("1", "2", "3")
// is read from the scale parameters when empty. Returns true once every row
// has been sent and the layout stamped as used, once per row. Every failure is
// an exception carrying the operator's message; rows sent before it stay sent.
bool imprimirEtiquetaZPL(const TParametrosEtiquetaList& parameters, const std::string& port,
                         const std::string& replacementSql, const std::string& resolution, double idLayout);

// The labels the same call would print, one per row of the data statement,
// filled and nothing more: nothing is sent and the layout is not stamped.
// Fails as the print routine does, before anything is sent.
std::vector<std::string> fillLabelTemplate(const TParametrosEtiquetaList& parameters,
                                           const std::string& replacementSql, const std::string& resolution,
                                           double idLayout);

// How far a print got, for a caller that must know whether a failure came
// before or after labels reached the printer: rows the data statement yielded
// and rows whose label was sent.
struct ZplProgress {
    std::size_t rows = 0;
    std::size_t sent = 0;
};

// The same through the given output channels; `progress`, when given, is kept
// up to date as the rows go out (also when an exception ends the print).
bool imprimirEtiquetaZPL(const TParametrosEtiquetaList& parameters, const std::string& port,
                         const std::string& replacementSql, const std::string& resolution, double idLayout,
                         OutputChannels& channels, ZplProgress* progress = nullptr);

}  // namespace kirva::printing
