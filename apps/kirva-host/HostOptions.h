#pragma once
// Command line of kirva-host:
//   kirva-host --database URL [--plugin PATH] [--param NAME=VALUE]... [--cycles N]
// Each --param becomes one session row "*BDE*" + NAME, taken in the given order.

#include <string>
#include <utility>
#include <vector>

struct HostOptions {
    std::string database;
    std::string plugin;
    std::vector<std::pair<std::string, std::string>> params;
    int cycles = 1;
};

// Throws std::invalid_argument with a usage message on bad input.
HostOptions parseHostOptions(int argc, char** argv);
// The plug-in to load: --plugin, else $KIRVA_PRELABEL, else beside the host, else the build's.
std::string pluginPath(const HostOptions& options);
