/*
 * Reads the workstation's settings from an INI file and supplies defaults and limits for them. The
 * shared instance fixes the file's path on first use, but each lookup builds its own QSettings on
 * that path. The typed getters go through the text, integer and list readers, which deal with
 * missing values, so callers get a usable value without checking the file themselves.
 */
#include "platform/Settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "text/UnicodeText.h"

namespace kirva::platform {

namespace {

namespace fs = std::filesystem;

// The usual Linux devices for the ports the screens offer.
const std::map<std::string, std::string>& defaultPortDevices() {
    static const std::map<std::string, std::string> devices{
        {"LPT1", "/dev/usb/lp0"}, {"LPT2", "/dev/usb/lp1"}, {"LPT3", "/dev/usb/lp2"},
        {"LPT4", "/dev/usb/lp3"}, {"COM1", "/dev/ttyS0"},   {"COM2", "/dev/ttyS1"},
        {"COM3", "/dev/ttyS2"},   {"COM4", "/dev/ttyS3"},   {"PRN", "/dev/usb/lp0"},
    };
    return devices;
}

fs::path executableFolder() {
    std::error_code error;
    // On Linux this link points to the running program; if it cannot be read, the folder is empty.
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path();
}

}  // namespace

Settings::Settings(std::string iniPath) : path_(std::move(iniPath)) {}

const Settings& Settings::current() {
    // Initialised once, on the first call, so changing KIRVA_CONFIG afterwards does not move the
    // shared settings to another file.
    static const Settings settings(locateFile());
    return settings;
}

std::string Settings::locateFile() {
    // A path that is set and not empty wins, without a check that the file exists.
    if (const char* explicitPath = std::getenv("KIRVA_CONFIG"); explicitPath != nullptr && *explicitPath != 0)
        return explicitPath;
    fs::path besideExecutable = executableFolder() / "kirva.ini";
    std::error_code error;
    // The empty-folder test matters: without it the path would be a bare "kirva.ini", looked up in
    // the current working directory.
    if (!executableFolder().empty() && fs::is_regular_file(besideExecutable, error))
        return besideExecutable.string();
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The last choice is returned even if no file is there; lookups then give their fallbacks.
    return (fs::path(config.toStdString()) / "kirva" / "kirva.ini").string();
}

std::string Settings::text(const std::string& key, const std::string& fallback) const {
    QSettings file(QString::fromStdString(path_), QSettings::IniFormat);
    QVariant value = file.value(QString::fromStdString(key));
    return value.isValid() ? value.toString().toStdString() : fallback;
}

long long Settings::integer(const std::string& key, long long fallback) const {
    QSettings file(QString::fromStdString(path_), QSettings::IniFormat);
    bool ok = false;
    long long value = file.value(QString::fromStdString(key)).toLongLong(&ok);
    // `ok` is false both for a missing key and for text that is not an integer.
    return ok ? value : fallback;
}

std::string Settings::portDevice(const std::string& portName) const {
    // Case is ignored: "lpt1" finds LPT1, then the key Ports/LPT1 may replace /dev/usb/lp0. A name
    // outside the table gives an empty string, even if the file has an entry for it.
    auto known = defaultPortDevices().find(text::toUpperUnicode(portName));
    if (known == defaultPortDevices().end()) return {};
    return text("Ports/" + known->first, known->second);
}

std::chrono::milliseconds Settings::printerTimeout() const {
    long long value = integer("Printing/TcpTimeoutMs", 5000);
    // Zero and negative values go back to 5000 instead of being raised to a minimum.
    return std::chrono::milliseconds(value > 0 ? value : 5000);
}

std::chrono::milliseconds Settings::printerStatusTimeout() const {
    // Values out of range move to the nearest limit: 20 becomes 50 and 9000 becomes 5000.
    return std::chrono::milliseconds(std::clamp(integer("Printing/StatusTimeoutMs", 500), 50LL, 5000LL));
}

bool Settings::printerStatusCheck(const std::string& port) const {
    // An entry "*" turns the check off for every port; an empty or missing list leaves it on.
    for (const std::string& unchecked : list("Printing/NoStatusCheck"))
        if (unchecked == "*" || text::toUpperUnicode(unchecked) == text::toUpperUnicode(port)) return false;
    return true;
}

std::vector<std::string> Settings::list(const std::string& key) const {
    // QSettings reads "a, b" as a list (and ";" would start a comment).
    std::vector<std::string> items;
    const QStringList parts = QSettings(QString::fromStdString(path_), QSettings::IniFormat)
                                  .value(QString::fromStdString(key))
                                  .toStringList();
    // Blank parts are dropped, so a stray comma adds no empty entry.
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty()) items.push_back(part.trimmed().toStdString());
    return items;
}

std::vector<std::string> Settings::portFileFolders() const { return list("Printing/FileFolders"); }

Settings::DatabaseTimeouts Settings::databaseTimeouts() const {
    using namespace std::chrono;
    // Only the busy timeout may be 0; the other two have minimums above it, so a statement timeout
    // of 500 becomes 1000 ms.
    return {milliseconds(std::clamp(integer("Database/BusyTimeoutMs", 5000), 0LL, 600000LL)),
            seconds(std::clamp(integer("Database/ConnectTimeoutSeconds", 10), 2LL, 300LL)),
            milliseconds(std::clamp(integer("Database/StatementTimeoutMs", 60000), 1000LL, 3600000LL))};
}

std::string Settings::codePage() const { return text("Printing/CodePage", "Windows-1252"); }

}  // namespace kirva::platform
