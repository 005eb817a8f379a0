#pragma once
// The kirva-label command line:
//   kirva-label run --database URL --request FILE.json [--internal] [--user NAME] [--pause-ms N]
// runs one label request through the engine without a screen. Operator
// messages go to the error stream as they are shown; a JSON summary of the run
// goes to the output. Exit codes: 0 the run finished, 3 it was aborted, 1 the
// request or the database could not be used (2 for a bad command line).

#include <iosfwd>
#include <string>
#include <vector>

namespace kirva::tools {

int runLabelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kirva::tools
