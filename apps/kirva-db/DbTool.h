#pragma once
// The kirva-db command line: create the schema and the demo plant, or run one
// statement through the data-access layer and its dialect.

#include <iosfwd>
#include <string>
#include <vector>

namespace kirva::tools {

// Runs the tool on the arguments (without the program name); returns the exit code.
int runDbTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kirva::tools
