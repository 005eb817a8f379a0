#pragma once
// The port file ".\PORT.INI" of the workstation: in the process's current
// folder; only its first line counts; the port is that line from its 8th
// character on (the key and separator, 7 characters, are skipped), trimmed.

#include <filesystem>
#include <optional>
#include <string>

namespace kirva::prelabel {

// The port from the file; none when the file does not exist. A file that
// exists but cannot be read throws std::runtime_error with the file error.
std::optional<std::string> readPortFile(const std::filesystem::path& file = "PORT.INI");

// The port taken from a first line (without its line break).
std::string portFromFirstLine(const std::string& firstLine);

}  // namespace kirva::prelabel
