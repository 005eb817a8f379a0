#pragma once
// The workstation's settings: one INI file read through QSettings. The file is
// $KIRVA_CONFIG, else kirva.ini beside the executable when there is one, else
// kirva/kirva.ini in the user's config folder. Every read goes to the file, so
// an edit takes effect without a restart and any thread may read.

#include <chrono>
#include <string>
#include <vector>

namespace kirva::platform {

class Settings {
public:
    explicit Settings(std::string iniPath);

    // The process-wide settings, from locateFile() on first use.
    static const Settings& current();
    static std::string locateFile();

    const std::string& filePath() const { return path_; }

    // Plain accessors, "Group/Key"; the fallback when the key is absent or not a number.
    std::string text(const std::string& key, const std::string& fallback = {}) const;
    long long integer(const std::string& key, long long fallback) const;

    // [Ports]: device path of a port name LPT1-LPT4, COM1-COM4 or PRN (any letter
    // case, as the system's device names); empty for any other name.
    std::string portDevice(const std::string& portName) const;
    // [Printing] TcpTimeoutMs: bound of connecting to and writing to a printer (default 5000).
    std::chrono::milliseconds printerTimeout() const;
    // [Printing] StatusTimeoutMs: how long a network printer may take to answer
    // the host-status query before a label (default 500, 50..5000); a printer
    // that does not answer in time gets the label as any other.
    std::chrono::milliseconds printerStatusTimeout() const;
    // [Printing] NoStatusCheck: the ports (comma-separated, letter case ignored;
    // "*" for every port) whose printer is not asked for its status before a label.
    bool printerStatusCheck(const std::string& port) const;
    // [Printing] CodePage: 8-bit code page of label files (default Windows-1252).
    std::string codePage() const;
    // [Printing] FileFolders: the folders, separated by commas, in which a port
    // given as a path may be written; none by default, so a port string that
    // names no known port, device or printer is refused.
    std::vector<std::string> portFileFolders() const;

    // [Database] bounds of a database that does not answer, clamped to sane ranges:
    // BusyTimeoutMs (SQLite, default 5000, 0..600000), ConnectTimeoutSeconds
    // (PostgreSQL, default 10, 2..300), StatementTimeoutMs (PostgreSQL, default 60000, 1000..3600000).
    struct DatabaseTimeouts {
        std::chrono::milliseconds busy;
        std::chrono::seconds connect;
        std::chrono::milliseconds statement;
    };
    DatabaseTimeouts databaseTimeouts() const;

private:
    // The comma-separated items of a key, trimmed, empty ones left out.
    std::vector<std::string> list(const std::string& key) const;

    std::string path_;
};

}  // namespace kirva::platform
