#pragma once
// The general way of filling a template: column by column on the evolving
// text, exactly as the rules read. It takes the templates and rows the
// one-pass way (ModeloTokenizado) cannot: broken or nested placeholders,
// labels with accents or angle brackets, values that bring a "<".

#include <string>
#include <string_view>
#include <vector>

#include "db/Value.h"
#include "printing/labels/TextoMarcado.h"

namespace kirva::printing {

class ColunaAColuna {
public:
    ColunaAColuna(std::string_view modelo, const std::vector<std::string>& rotulos);

    std::string preencher(const std::vector<db::Value>& linha) const;

private:
    // The four patterns of a column lie back to back in padroes_: "<<LABEL>>",
    // the same A-Z folded, "<<UNICODE LABEL>>", the same folded.
    struct Marcadores {
        std::size_t inicio;
        std::size_t simples;  // length of "<<LABEL>>"
        bool ascii;           // the label is plain ASCII: case folding works byte by byte
    };
    static constexpr std::size_t kUnicode = 8;  // "UNICODE "

    TextoMarcado modelo_;
    std::string padroes_;
    std::vector<Marcadores> marcadores_;
};

}  // namespace kirva::printing
