#pragma once
// Fills a label template from one result row of its data statement. No
// database work: the print routine hands it the labels and values it read, and
// the benchmark measures it alone.
//
// For each column in column order, on the text as it evolves:
//   "<<" + label + ">>"          when present with this exact case, every
//                                occurrence in any letter case becomes the
//                                value as text;
//   "<<UNICODE " + label + ">>"  likewise, with the value read as hexadecimal
//                                UTF-16 little-endian text.
// So a value that holds a later column's placeholder is filled in its turn,
// and placeholders that name no column stay as they are.

#include <string>
#include <string_view>
#include <vector>

#include "db/Value.h"

namespace kirva::printing {

class TemplateFill {
public:
    // The result column labels, in column order, exactly as the database reports them.
    explicit TemplateFill(const std::vector<std::string>& rotulos);

    // The template filled from one row (one value per label; extra values are ignored).
    std::string preencher(std::string_view modelo, const std::vector<db::Value>& linha) const;

private:
    struct Marcadores {
        std::string simples;  // "<<LABEL>>"
        std::string unicode;  // "<<UNICODE LABEL>>"
        bool ascii;           // the label is plain ASCII: case folding works byte by byte
    };
    std::vector<Marcadores> marcadores_;
};

// Every occurrence of `padrao` in `texto`, compared ignoring letter case, replaced
// by `valor`, left to right; the inserted text is not searched again. `buffer`
// is scratch space, kept by the caller so repeated calls reuse its capacity.
void substituirIgnorandoCaixa(std::string& texto, std::string_view padrao, std::string_view valor,
                              std::string& buffer);

}  // namespace kirva::printing
