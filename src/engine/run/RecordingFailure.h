#pragma once
// A recording step that failed: its reason code ("01-" shelf, "05-" lot entry,
// "06-" slaughter lots) and the error text. Whether the run goes on is the
// caller's choice: a lot entry or slaughter-lot failure ends it.

#include <stdexcept>
#include <string>

namespace kirva::engine {

class RecordingFailure : public std::runtime_error {
public:
    RecordingFailure(std::string code, const std::string& text)
        : std::runtime_error(text), code_(std::move(code)) {}
    const std::string& code() const { return code_; }

private:
    std::string code_;
};

}  // namespace kirva::engine
