#pragma once
// Finds :name parameters in SQL text, outside string literals, quoted
// identifiers and comments, and rewrites them into a backend's placeholders.

#include <functional>
#include <string>
#include <vector>

namespace kirva::db {

struct ParameterToken {
    std::size_t position;  // of the colon
    std::size_t length;    // colon + name
    std::string name;
};

std::vector<ParameterToken> scanParameters(const std::string& sql);

// Replaces every parameter token by what `placeholder(name)` returns.
std::string replaceParameters(const std::string& sql,
                              const std::function<std::string(const std::string& name)>& placeholder);

}  // namespace kirva::db
