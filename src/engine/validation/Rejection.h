#pragma once
// What a validation check says about the current label: nothing (it passes) or
// a rejection with the operator's message and its font size. A few rejections
// are silent: the label is refused without a message.

#include <optional>
#include <string>

namespace kirva::engine::validation {

struct Rejection {
    std::string text;
    int fontSize = 0;
    bool shown = true;  // false: refused without telling the operator
};

// nullopt: the label passes the check.
using Verdict = std::optional<Rejection>;

inline Verdict reject(std::string text, int fontSize) { return Rejection{std::move(text), fontSize, true}; }
inline Verdict rejectSilently() { return Rejection{{}, 0, false}; }

}  // namespace kirva::engine::validation
