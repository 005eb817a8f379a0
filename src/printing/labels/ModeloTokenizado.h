#pragma once
// The one-pass way of filling a template, for the usual case: every "<<" of
// the template starts a well-formed placeholder ("<<" + a text without angle
// brackets + ">>"), the labels are plain ASCII without angle brackets, and the
// values used hold no "<". Then filling can neither create nor join
// placeholders, so which column fills which placeholder depends on the
// template and the labels alone: it is worked out once, and each row is one
// pass over the template. The outcome is the same as filling column by column
// on the evolving text (TextoMarcado), which takes every other case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Value.h"

namespace kirva::printing {

class ModeloTokenizado {
public:
    // None when the template or the labels are not of the usual kind.
    static std::optional<ModeloTokenizado> preparar(std::string_view modelo,
                                                    const std::vector<std::string>& rotulos);

    // The filled text; none when a value used holds "<".
    std::optional<std::string> preencher(const std::vector<db::Value>& linha) const;

private:
    struct Marcador {
        std::size_t inicio, fim;  // "<<" up to past ">>"
        std::uint64_t chave;      // the first bytes of its text, A-Z folded: a quick first compare
        int coluna = -1;          // the column that fills it; -1: none, it stays
        bool unicode = false;     // filled with the decoded value
    };

    bool tokenizar();
    std::string_view corpo(const Marcador& m) const;
    void decidir(const std::vector<std::string>& rotulos);
    void decidirForma(std::string_view corpo, int coluna, bool unicode, std::vector<Marcador*>& iguais);

    std::string modelo_;
    std::vector<Marcador> marcadores_;
    std::size_t colunas_ = 0;
};

}  // namespace kirva::printing
