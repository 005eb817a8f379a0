#pragma once
// Oracle's SUBSTR, RPAD and LPAD on UTF-8 text, counting characters (not bytes).
// nullopt stands for Oracle's NULL (an empty result is NULL in Oracle).

#include <optional>
#include <string>
#include <string_view>

namespace kirva::db::sqlite {

// Position 0 counts as 1; a negative position counts from the end; a length
// below 1 gives NULL.
std::optional<std::string> oracleSubstr(std::string_view text, long long position,
                                        std::optional<long long> length = std::nullopt);

// Pads with `fill` (repeated) up to `width` characters, or cuts to `width`.
std::optional<std::string> oraclePad(std::string_view text, long long width, std::string_view fill,
                                     bool left);

}  // namespace kirva::db::sqlite
