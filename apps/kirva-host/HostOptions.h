#pragma once
// Command line of kirva-host:
//   kirva-host [--database URL] [--plugin PATH] [--param NAME=VALUE]... [--cycles N]
//              [--non-modal] [--screenshot FILE]
// Without --database the host opens the demo plant ./run creates
// ($XDG_DATA_HOME/kirva/demo.db). Each --param becomes one session row
// "*BDE*" + NAME, taken in the given order. --non-modal keeps a small host
// window whose button opens another overview; --screenshot renders the first
// overview once it has shown, closes everything and exits.

#include <string>
#include <utility>
#include <vector>

struct HostOptions {
    std::string database;
    bool demoDatabase = false;  // no --database: the demo plant's file
    std::string plugin;
    std::vector<std::pair<std::string, std::string>> params;
    int cycles = 1;
    bool nonModal = false;
    std::string screenshot;
};

// Throws std::invalid_argument with a usage message on bad input.
HostOptions parseHostOptions(int argc, char** argv);
// The plug-in to load: --plugin, else $KIRVA_PRELABEL, else beside the host, else the build's.
std::string pluginPath(const HostOptions& options);
// The demo plant's file: $XDG_DATA_HOME/kirva/demo.db, else ~/.local/share/kirva/demo.db.
std::string demoDatabasePath();
