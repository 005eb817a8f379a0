/*
 * Reads the library's settings and fills in a default where a key is absent or unusable. File
 * defaults are built from two folders, that of the running executable and that of the binary
 * holding this code, both asked of the system at each call. connectOptions() and loginDefaults()
 * supply what a database login needs.
 */
#include "data/LibrarySettings.h"

#include <dlfcn.h>

#include <filesystem>

namespace kirva::data {

namespace fs = std::filesystem;

LibrarySettings::LibrarySettings(const platform::Settings& settings) : settings_(settings) {}

// The configured list of Database1: the login keys come from the INI file
// (the library has no built-in value for them); the others describe the
// behaviour the layer always has and are kept for the host's tools to read.
db::ParameterList LibrarySettings::loginDefaults() const {
    db::ParameterList list;
    list.set("SERVER NAME", settings_.text("Login/ServerName"));
    list.set("USER NAME", settings_.text("Login/UserName"));
    list.set("PASSWORD", settings_.text("Login/Password"));
    list.set("NET PROTOCOL", "TNS");
    list.set("OPEN MODE", "READ/WRITE");
    list.set("SQLPASSTHRU MODE", "SHARED AUTOCOMMIT");
    list.set("SQLQRYMODE", "SERVER");
    list.set("ENABLE BCD", "FALSE");
    list.set("ENABLE INTEGERS", "FALSE");
    list.set("MAX ROWS", "-1");
    list.set("ROWSET SIZE", "20");
    list.set("BLOB SIZE", "8192");
    list.set("BLOBS TO CACHE", "6144");
    list.set("LANGDRIVER", "BLLT1PT0");
    list.set("DEFAULT COMPANY", settings_.text("Login/DefaultCompany", "1"));
    return list;
}

std::string LibrarySettings::rolePassword() const { return settings_.text("Database/RolePassword"); }

// A configured path is returned as written; only the default is placed in the plug-in's folder.
std::string LibrarySettings::errorSoundFile() const {
    const std::string configured = settings_.text("Sound/ErrorFile");
    if (!configured.empty()) return configured;
    return (fs::path(pluginFolder()) / "Erro.wav").string();
}

std::string LibrarySettings::toolkitTranslationFile() const {
    const fs::path file = settings_.text("Translation/ToolkitFile", "traducaodevexpress.ini");
    if (file.is_absolute()) return file.string();
    // If the executable's folder cannot be found it is empty, and the name stays relative to the
    // working directory.
    return (fs::path(hostExecutableFolder()) / file).string();
}

std::chrono::milliseconds LibrarySettings::exitWait() const {
    const long long value = settings_.integer("Engine/ExitWaitMs", 10000);
    // A negative value falls back to 10000 ms, while 0 is kept and means no waiting.
    return std::chrono::milliseconds(value >= 0 ? value : 10000);
}

std::string LibrarySettings::hostExecutableFolder() {
    std::error_code error;
    // On Linux this link points to the running program, here the host that loaded the library. The
    // error-code overload gives an empty result instead of throwing.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

std::string LibrarySettings::pluginFolder() {
    Dl_info info{};
    // Looks up which loaded binary contains this very function, which finds the plug-in's own file
    // rather than the host's. dladdr reports failure with 0; that case, or a missing name, falls
    // back to the host's folder.
    if (dladdr(reinterpret_cast<void*>(&LibrarySettings::pluginFolder), &info) == 0 ||
        info.dli_fname == nullptr)
        return hostExecutableFolder();
    std::error_code error;
    // Resolves symbolic links, so the folder is the one where the real file lies.
    const fs::path binary = fs::canonical(info.dli_fname, error);
    return error ? hostExecutableFolder() : binary.parent_path().string();
}

// Carries only the time limits; the user name is left for the caller to set.
db::ConnectOptions LibrarySettings::connectOptions() const {
    const auto timeouts = settings_.databaseTimeouts();
    db::ConnectOptions options;
    options.busyTimeout = timeouts.busy;
    options.connectTimeout = timeouts.connect;
    options.statementTimeout = timeouts.statement;
    return options;
}

}  // namespace kirva::data
