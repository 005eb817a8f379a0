#pragma once
// The kirva-label command line:
//   kirva-label run --database URL --request FILE.json [--internal] [--user NAME] [--pause-ms N]
// runs one label request through the engine without a screen. Operator
// messages go to the error stream as they are shown; a JSON summary of the run,
// label by label, goes to the output. Exit codes: 0 every label ended well,
// 4 the run finished but some label failed (refused, not recorded, not
// printed or undone), 3 the run was aborted, 1 the request or the database
// could not be used, 2 a bad command line.
//   kirva-label preview --database URL --layout ID [--request FILE.json] --out FILE.png [--dpi N]
// draws the label a request would print (see PreviewCommand.h).

#include <iosfwd>
#include <string>
#include <vector>

namespace kirva::tools {

inline constexpr int kExitAborted = 3;
inline constexpr int kExitLabelsFailed = 4;

int runLabelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kirva::tools
