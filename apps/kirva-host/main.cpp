// kirva-host: the reference host of the plug-in (see HostOptions.h).

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "HostOptions.h"
#include "PluginSession.h"
#include "db/kirva_db.h"

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
}

// A non-modal host has a window of its own, so it brings the application the
// plug-in then reuses; without a display it runs offscreen. A modal host has
// no window: the plug-in creates the application itself.
std::unique_ptr<QApplication> hostApplication(const HostOptions& options, int& argc, char** argv) {
    if (!options.nonModal) return nullptr;
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto application = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return application;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    try {
        options = parseHostOptions(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (options.demoDatabase && !std::filesystem::exists(demoDatabasePath())) {
        std::fprintf(stderr,
                     "kirva-host: a planta de demonstração %s não existe; crie-a com ./run "
                     "ou com kirva-db init --database sqlite:%s --demo\n",
                     demoDatabasePath().c_str(), demoDatabasePath().c_str());
        return 2;
    }
    const auto application = hostApplication(options, argc, argv);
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
