#include "engine/printjob/LabelFilePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "engine/PrintJobHost.h"

namespace kirva::engine {

namespace {

// Where the label files go when the system names no temporary folder.
const char* const kDefaultTempFolder = "/tmp";

std::string timeStamp(const std::tm& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d_%02d_%02d_%02d", t.tm_mday, t.tm_mon + 1, t.tm_year % 100,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

// A box number is text from the request: it names a file, never a path.
std::string safeFileName(const std::string& boxNumber) {
    std::string name = boxNumber;
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    return name;
}

std::runtime_error folderError(const std::string& folder, const std::string& reason) {
    return std::runtime_error("pasta de arquivos de etiqueta " + folder + ": " + reason);
}

}  // namespace

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string labelFileFolder(const platform::TempFolder& tempFolder) {
    std::string base = tempFolder.path();
    if (base.empty()) base = kDefaultTempFolder;
    const std::string folder =
        (std::filesystem::path(base) / ("KIRVA-" + std::to_string(::geteuid()))).string();
    std::error_code ignored;
    std::filesystem::create_directories(base, ignored);  // a missing temporary folder shows up just below
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw folderError(folder, std::strerror(errno));
    // Whoever made it, it must be this user's own private folder, not a link planted there.
    struct stat state {};
    if (::lstat(folder.c_str(), &state) != 0) throw folderError(folder, std::strerror(errno));
    if (!S_ISDIR(state.st_mode)) throw folderError(folder, "não é uma pasta");
    if (state.st_uid != ::geteuid()) throw folderError(folder, "pertence a outro usuário");
    if ((state.st_mode & 077) != 0) throw folderError(folder, "acessível a outros usuários");
    return folder + "/";
}

std::string createLabelFile(const std::string& folder, const std::string& boxNumber,
                            const LocalClock& clock) {
    const std::string base = folder + "etiqueta_" + safeFileName(boxNumber);
    std::string name = base;
    for (int attempts = 0;; ++attempts) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST) throw std::runtime_error(name + ": " + std::strerror(errno));
        if (attempts == 11) throw EngineAbort();
        name = base + timeStamp(clock());
    }
}

}  // namespace kirva::engine
