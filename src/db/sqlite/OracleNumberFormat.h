#pragma once
// Oracle number format models for TO_CHAR on SQLite: 9 0 D G . , $ FM S MI PR,
// with the decimal and group characters of an NLS argument such as
// "NLS_NUMERIC_CHARACTERS=',.'". Values are rounded half up on their
// 15-significant-digit decimal form, as a NUMBER would be.

#include <string>
#include <string_view>

namespace kirva::db::sqlite {

struct NumericCharacters {
    char decimal = '.';
    char group = ',';
    // Reads NLS_NUMERIC_CHARACTERS from an NLS argument; defaults when absent.
    static NumericCharacters fromNls(std::string_view nls);
};

// Throws std::runtime_error("ORA-01481: invalid number format model") on a bad format.
std::string formatOracleNumber(double value, std::string_view format, NumericCharacters chars = {});

// TO_CHAR(n) without a format and a number in ||: integers without a decimal
// part, other values with up to 15 significant digits ("1.5", "0.25").
std::string oracleNumberText(double value);

}  // namespace kirva::db::sqlite
