#pragma once
// The library's own keys in the workstation's INI file (platform::Settings):
//   [Login]       ServerName, UserName, Password, DefaultCompany: the configured
//                 parameter list of Database1, used until DBSync hands over the host's
//   [Database]    RolePassword: the password of the role KIRVA_USER (never logged or shown)
//   [Sound]       ErrorFile: the error sound (WAV); default Erro.wav beside the plug-in
//   [Translation] ToolkitFile: the translation file of the toolkit's own texts;
//                 a relative name is taken beside the host executable
//   [Engine]      ExitWaitMs: how long LibExit waits for engine runs (default 10000)

#include <chrono>
#include <string>

#include "db/Connection.h"
#include "platform/Settings.h"

namespace kirva::data {

class LibrarySettings {
public:
    explicit LibrarySettings(const platform::Settings& settings = platform::Settings::current());

    db::ParameterList loginDefaults() const;
    std::string rolePassword() const;
    std::string errorSoundFile() const;
    std::string toolkitTranslationFile() const;  // the full path
    std::chrono::milliseconds exitWait() const;
    // The bounds of a database that does not answer ([Database] BusyTimeoutMs,
    // ConnectTimeoutSeconds, StatementTimeoutMs) for a login of the library's own.
    db::ConnectOptions connectOptions() const;

    // Folders the defaults are relative to.
    static std::string hostExecutableFolder();
    static std::string pluginFolder();  // the binary this code is linked into

private:
    platform::Settings settings_;
};

}  // namespace kirva::data
