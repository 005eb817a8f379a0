#pragma once
// The one-pass way of filling a template, for the usual case: every "<<" of
// the template starts a well-formed placeholder ("<<" + a text without angle
// brackets + ">>"), the labels are plain ASCII without angle brackets, and the
// values used hold no "<". Then filling can neither create nor join
// placeholders, so which column fills which placeholder depends on the
// template and the labels alone: it is worked out once, and each row is one
// pass over the template. The outcome is the same as filling column by column
// on the evolving text (IndexedText), which takes every other case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Value.h"

namespace kirva::printing {

class OnePassFill {
public:
    // None when the template or the labels are not of the usual kind.
    static std::optional<OnePassFill> prepare(std::string_view templateText,
                                              const std::vector<std::string>& labels);

    // The filled text; none when a value used holds "<".
    std::optional<std::string> fill(const std::vector<db::Value>& row) const;

private:
    struct Placeholder {
        std::size_t start, end;  // "<<" up to past ">>"
        std::uint64_t key;       // the first bytes of its text, A-Z folded: a quick first compare
        int column = -1;         // the column that fills it; -1: none, it stays
        bool unicode = false;    // filled with the decoded value
    };

    bool tokenize();
    std::string_view body(const Placeholder& m) const;
    void assignColumns(const std::vector<std::string>& labels);
    void assignForm(std::string_view body, int column, bool unicode, std::vector<Placeholder*>& matches);

    std::string template_;
    std::vector<Placeholder> placeholders_;
    std::size_t columns_ = 0;
};

}  // namespace kirva::printing
