#pragma once
// Bar codes of a ZPL field, encoded by zint: what the ^B commands and the field
// data ask for, turned into a grid of modules and the human-readable line.

#include <string>
#include <vector>

namespace kirva::preview {

enum class Symbology { Code128, Ean13, Code39, QrCode, DataMatrix };

// The parameters of the ^B command that opened the field.
struct BarcodeRequest {
    Symbology symbology = Symbology::Code128;
    char code128Mode = 'N';        // ^BC: N, U, A or D
    bool uccCheckDigit = false;    // ^BC: mod 10 digit appended to the data
    bool mod43CheckDigit = false;  // ^B3
    char qrErrorCorrection = 'Q';  // ^BQ, unless the field data names one
    bool rectangular = false;      // ^BX aspect ratio 2
};

struct BarcodeSymbol {
    bool ok = false;
    std::string error;    // why nothing could be encoded
    bool matrix = false;  // 2D: every module square; else one row of bars
    int rows = 0, columns = 0;
    std::vector<unsigned char> modules;  // rows x columns, 1 dark
    std::string humanReadable;           // the interpretation line (UTF-8)
    std::string content;    // what a scanner reads back (GS1: element strings, GS between variable fields)
    bool wideBars = false;  // bars of two widths (Code 39): runs wider than a module follow the ^BY ratio
};

// `data` is the field data as bytes (after ^FH). Problems that still encode go to `warnings`.
BarcodeSymbol encodeBarcode(const BarcodeRequest& request, const std::string& data,
                            std::vector<std::string>& warnings);

}  // namespace kirva::preview
