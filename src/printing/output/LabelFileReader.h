#pragma once
// Reads a label file written by an export layout: its lines joined with no
// separator (CR LF, LF and CR all end a line and are dropped), decoded from
// the workstation's code page to UTF-8.

#include <string>

#include "platform/CodePage.h"

namespace kirva::printing {

struct LabelFileText {
    enum class Problem { None, Access, Read };
    std::string text;  // UTF-8; what was read before a failure is kept
    Problem problem = Problem::None;
};

// A directory is not a label file.
bool labelFileExists(const std::string& path);

LabelFileText readLabelFile(const std::string& path, const platform::CodePage& codePage);

}  // namespace kirva::printing
