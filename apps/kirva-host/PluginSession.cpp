#include "PluginSession.h"

#include <dlfcn.h>

#include <cstdio>

#include "db/kirva_db.h"

namespace {

using DBSyncFunction = int (*)(void*, void*, void*);
using LibExitFunction = void (*)();

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

bool writeSessionRows(void* connection, const HostOptions& options) {
    int order = 1;
    for (const auto& [name, value] : options.params) {
        const std::string sql = "INSERT INTO kirva.kirva_session (name, c_value, n_value) VALUES (" +
                                quoted("*BDE*" + name) + ", " + quoted(value) + ", " +
                                std::to_string(order++) + ")";
        if (kirva_db_execute(connection, sql.c_str()) < 0) {
            std::fprintf(stderr, "kirva-host: linha de sessão %s: %s\n", name.c_str(), kirva_db_last_error());
            return false;
        }
    }
    return true;
}

// The rows the library did not take (touching them reports how many there are).
long rowsLeft(void* connection) {
    return kirva_db_execute(connection,
                            "UPDATE kirva.kirva_session SET n_value = n_value WHERE name LIKE '*BDE*%'");
}

}  // namespace

int runPluginCycle(void* connection, const HostOptions& options, const std::string& plugin, int cycle) {
    if (!writeSessionRows(connection, options)) return 2;
    void* library = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "kirva-host: %s\n", dlerror());
        return 3;
    }
    auto dbSync = reinterpret_cast<DBSyncFunction>(dlsym(library, "DBSync"));
    auto libExit = reinterpret_cast<LibExitFunction>(dlsym(library, "LibExit"));
    if (dbSync == nullptr || libExit == nullptr) {
        std::fprintf(stderr, "kirva-host: pontos de entrada ausentes em %s\n", plugin.c_str());
        dlclose(library);
        return 3;
    }
    const int synced = dbSync(nullptr, connection, nullptr);
    std::printf("cycle %d: DBSync %s, session rows left %ld\n", cycle, synced == 0 ? "ok" : "failed",
                rowsLeft(connection));
    libExit();
    std::printf("cycle %d: LibExit done\n", cycle);
    std::fflush(stdout);
    if (dlclose(library) != 0) {
        std::fprintf(stderr, "kirva-host: %s\n", dlerror());
        return 4;
    }
    std::printf("cycle %d: unloaded\n", cycle);
    return synced == 0 ? 0 : 5;
}
