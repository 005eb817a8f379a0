// kirva-host: the reference host of the plug-in (see HostOptions.h).

#include <cstdio>
#include <stdexcept>

#include "HostOptions.h"
#include "PluginSession.h"
#include "db/kirva_db.h"

int main(int argc, char** argv) {
    HostOptions options;
    try {
        options = parseHostOptions(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    void* connection = kirva_db_open(options.database.c_str());
    if (connection == nullptr) {
        std::fprintf(stderr, "kirva-host: %s\n", kirva_db_last_error());
        return 2;
    }
    const std::string plugin = pluginPath(options);
    int result = 0;
    for (int cycle = 1; cycle <= options.cycles && result == 0; ++cycle)
        result = runPluginCycle(connection, options, plugin, cycle);
    kirva_db_close(connection);
    return result;
}
