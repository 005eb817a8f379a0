/*
 * Reads the host's command line into one options value and works out the file paths that depend on
 * the environment. A bad argument throws with the usage text, so the caller gets either complete
 * options or an exception. When no database is named, parsing fills in the demo database's path
 * and sets a flag, which lets the caller tell the default from a path the user gave.
 */
#include "HostOptions.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

const char* const kUsage =
    "uso: kirva-host [--database URL] [--plugin CAMINHO] [--param NOME=VALOR]... [--cycles N]\n"
    "                [--non-modal] [--screenshot ARQUIVO]";

std::string valueOf(int& i, int argc, char** argv) {
    if (i + 1 >= argc) throw std::invalid_argument(kUsage);
    return argv[++i];
}

}  // namespace

HostOptions parseHostOptions(int argc, char** argv) {
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--database") {
            options.database = valueOf(i, argc, argv);
        } else if (arg == "--plugin") {
            options.plugin = valueOf(i, argc, argv);
        } else if (arg == "--cycles") {
            // atoi gives 0 for text that does not start with a number, and the check after the
            // loop refuses that along with negative counts.
            options.cycles = std::atoi(valueOf(i, argc, argv).c_str());
        } else if (arg == "--non-modal") {
            options.nonModal = true;
        } else if (arg == "--screenshot") {
            options.screenshot = valueOf(i, argc, argv);
            if (options.screenshot.empty()) throw std::invalid_argument(kUsage);
        } else if (arg == "--param") {
            const std::string pair = valueOf(i, argc, argv);
            // The first equals sign splits the pair, so "A=B=C" gives name A and value "B=C". An
            // empty value is accepted, an empty name is not.
            const auto equals = pair.find('=');
            if (equals == std::string::npos || equals == 0) throw std::invalid_argument(kUsage);
            options.params.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
        } else {
            throw std::invalid_argument(kUsage);
        }
    }
    if (options.cycles < 1) throw std::invalid_argument(kUsage);
    if (options.database.empty()) {
        options.database = "sqlite:" + demoDatabasePath();
        options.demoDatabase = true;
    }
    return options;
}

std::string pluginPath(const HostOptions& options) {
    namespace fs = std::filesystem;
    if (!options.plugin.empty()) return options.plugin;
    if (const char* env = std::getenv("KIRVA_PRELABEL"); env != nullptr && *env != 0) return env;
    std::error_code error;
    // If the link cannot be read, error is set and the path built here is passed over for the
    // build's.
    const fs::path beside = fs::read_symlink("/proc/self/exe", error).parent_path() / "libkirva_prelabel.so";
    if (!error && fs::exists(beside)) return beside.string();
    return KIRVA_BUILD_PLUGIN;
}

std::string demoDatabasePath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && *data != 0) return std::string(data) + "/kirva/demo.db";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.local/share/kirva/demo.db";
}
