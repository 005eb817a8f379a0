#pragma once
// The operator's messages and the reason codes of the print job.

#include <string>
#include <vector>

#include "db/Query.h"
#include "engine/printjob/LayoutHeader.h"

namespace kirva::engine::messages {

inline constexpr int kWarningFont = 20;
inline constexpr int kFailureFont = 9;

inline constexpr const char* kReasonNoData = "02-";
inline constexpr const char* kReasonLayoutFailure = "03-";
inline constexpr const char* kReasonPrintFailure = "04-Falha na impressão";

// What a silent abort inside the export-style path reports as its own text.
inline constexpr const char* kOperationAborted = "Operation aborted";

std::string layoutNotFound(double layoutNumber);
std::string layoutInactive(double layoutNumber);
// The data statement yielded no row: the layout and every parameter with its value.
std::string labelWithoutData(double layoutNumber, const std::vector<db::Parameter>& parameters);
// Any other failure of an export-style label.
std::string printLabelError(const LayoutHeader& layout, const std::string& error);

}  // namespace kirva::engine::messages
