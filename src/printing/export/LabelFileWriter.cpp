/*
 * Joins the columns of each formatting row into printer text, either as lines of a file or as one
 * unbroken string. The file path groups columns by recordKey and converts each line to the code
 * page; the direct path ignores records and looks only at whether a label marks hexadecimal text.
 */
#include "printing/export/LabelFileWriter.h"

#include <fstream>
#include <vector>

#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::printing {

namespace {

// The lines of one row, record by record.
std::vector<std::string> rowLines(const db::Query& formatting, const std::vector<db::Value>& values) {
    std::vector<std::string> lines;
    std::string buffer;
    // Starting from the first column's key keeps an empty line from being written ahead of it, and
    // requires at least one column. Labels X1, X1_1, X2 with values "A ", "B", "C " give the lines
    // "A B" and "C": only line ends are trimmed, so padding between fields survives.
    std::string previous = recordKey(formatting.fieldLabel(0));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string key = recordKey(formatting.fieldLabel(i));
        if (key == previous) {
            buffer += values[i].asString();
        } else {
            lines.push_back(text::trimmedOfControls(buffer));
            buffer = values[i].asString();
        }
        previous = key;
    }
    lines.push_back(text::trimmedOfControls(buffer));
    return lines;
}

}  // namespace

// A label without an underscore is its own key, since find then returns npos and substr takes
// everything.
std::string recordKey(const std::string& label) { return label.substr(0, label.find('_')); }

void writeLabelFile(const db::Query& formatting, const std::string& path,
                    const platform::CodePage& codePage) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw routines::KirvaError("Não foi possível criar o arquivo de etiqueta " + path);
    for (const auto& values : formatting.rows())
        for (const std::string& line : rowLines(formatting, values))
            file << codePage.fromUtf8(line) << "\r\n";
    if (!file) throw routines::KirvaError("Não foi possível gravar o arquivo de etiqueta " + path);
}

std::string directSendText(const db::Query& formatting) {
    std::string text;
    for (const auto& values : formatting.rows())
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Searched anywhere in the label, so a suffix such as "_1" does not hide the mark.
            const bool unicode = formatting.fieldLabel(i).find("UNICODE") != std::string::npos;
            text += unicode ? routines::HexParaTexto(values[i].asString()) : values[i].asString();
        }
    return text;
}

}  // namespace kirva::printing
