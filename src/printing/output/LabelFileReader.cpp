/*
 * Reads a label file in raw blocks, drops the line ends and decodes the joined bytes to UTF-8 at
 * the end. A failure is noted in the result beside whatever text was gathered before it, so a
 * caller has to look at both.
 */
#include "printing/output/LabelFileReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>

#include "platform/UniqueFd.h"

namespace kirva::printing {

namespace {

void appendWithoutLineEnds(std::string& bytes, const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (data[i] != '\r' && data[i] != '\n') bytes.push_back(data[i]);
}

// Appends the file's bytes without line ends; false when opening or reading failed.
bool readWithoutLineEnds(const std::string& path, std::string& bytes) {
    platform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return false;
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0) return true;
        // A read interrupted by a signal (EINTR) passes both tests and is simply tried again.
        if (got < 0 && errno != EINTR) return false;
        if (got > 0) appendWithoutLineEnds(bytes, buffer, static_cast<size_t>(got));
    }
}

}  // namespace

bool labelFileExists(const std::string& path) {
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    // A path whose status cannot be read counts as no label file.
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

LabelFileText readLabelFile(const std::string& path, const platform::CodePage& codePage) {
    LabelFileText result;
    std::string bytes;
    try {
        if (!readWithoutLineEnds(path, bytes)) result.problem = LabelFileText::Problem::Read;
    } catch (const std::exception&) {
        result.problem = LabelFileText::Problem::Access;
    }
    // Decoded once as a whole, since a multi-byte character could straddle two 16384-byte blocks.
    result.text = codePage.toUtf8(bytes);
    return result;
}

}  // namespace kirva::printing
