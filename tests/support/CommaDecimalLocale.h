#pragma once
// Runs a stretch of a test with LC_NUMERIC set to a locale whose decimal
// separator is a comma, as on a Brazilian workstation (Qt takes LC_NUMERIC from
// the environment). When no such locale is installed, pt_BR is compiled with
// localedef into a private folder (LOCPATH), so the test never skips for want
// of one. The previous numeric locale comes back at the end of the scope.

#include <string>

namespace kirva::test {

class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // True when the process now writes 2.5 as "2,5"; otherwise why not.
    bool active() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::string previous_;
    std::string error_;
};

}  // namespace kirva::test
