/*
 * Decides whether a port text may be used as a file, by resolving it and each allowed folder to
 * full paths and comparing them.
 */
#include "printing/output/PortPath.h"

#include <filesystem>

namespace kirva::printing {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, not characters: /out admits /out/a.txt but not /output/a.txt,
// nor /out itself.
bool inside(const fs::path& file, const fs::path& folder) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue;  // a trailing separator
        if (f == file.end() || *f != *d) return false;
    }
    return f != file.end();
}

}  // namespace

std::string allowedPortFile(const std::string& port, const std::vector<std::string>& allowedFolders) {
    if (port.empty() || port.find('\0') != std::string::npos) return {};
    std::error_code error;
    // weakly_canonical accepts a file that does not exist yet, which a new output file needs.
    const fs::path file = fs::weakly_canonical(fs::absolute(port, error), error);
    if (error || fs::is_directory(file, error)) return {};
    for (const std::string& allowed : allowedFolders) {
        std::error_code folderError;
        const fs::path folder = fs::weakly_canonical(fs::absolute(allowed, folderError), folderError);
        if (!folderError && !folder.empty() && inside(file, folder)) return file.string();
    }
    return {};
}

}  // namespace kirva::printing
