#pragma once
// Small text helpers of the rewriter.

#include <string>
#include <string_view>
#include <vector>

namespace kirva::db::dialect {

std::string toLower(std::string_view s);
std::string toUpper(std::string_view s);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
std::string trimBlanks(std::string_view s);
// 'text' with embedded quotes doubled.
std::string quoteLiteral(std::string_view s);
// "text" with embedded double quotes doubled.
std::string quoteIdentifier(std::string_view s);

}  // namespace kirva::db::dialect
