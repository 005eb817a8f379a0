/*
 * Reads the printer port from the first line of a small text file, telling a missing file (no
 * value) from an unreadable one (exception).
 */
#include "prelabel/overview/PortFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "text/Text.h"

namespace kirva::prelabel {

namespace {

std::runtime_error fileError(const std::filesystem::path& file, int error) {
    return std::runtime_error("Não foi possível ler o arquivo " + file.string() + ": " +
                              std::strerror(error));
}

}  // namespace

std::string portFromFirstLine(const std::string& firstLine) {
    // "PORTA= LPT1" gives "LPT1"; a line of 7 characters or fewer gives an empty port.
    if (firstLine.size() <= 7) return {};
    return text::trimmedOfControls(std::string_view(firstLine).substr(7));
}

std::optional<std::string> readPortFile(const std::filesystem::path& file) {
    std::error_code status;
    if (!std::filesystem::exists(file, status)) {
        // exists() returns false for a failed check too; only then is status set.
        if (status) throw fileError(file, status.value());
        return std::nullopt;
    }
    if (std::filesystem::is_directory(file)) throw fileError(file, EISDIR);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw fileError(file, errno != 0 ? errno : EACCES);
    std::string line;
    std::getline(in, line);
    // An empty file sets the fail bit but not bad, so it yields an empty port.
    if (in.bad()) throw fileError(file, errno != 0 ? errno : EIO);
    return portFromFirstLine(line);
}

}  // namespace kirva::prelabel
