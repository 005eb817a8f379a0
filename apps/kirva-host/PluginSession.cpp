/*
 * Takes the plug-in through one full cycle on a connection the caller keeps open. The session rows
 * are written before the library is loaded, and the overview opens only if the sync succeeded. The
 * result is 2 when the rows fail, 3 for the load, 5 for the sync, 6 for the overview or its
 * screenshot, and 4 for the unload.
 */
#include "PluginSession.h"

#include <QEventLoop>
#include <cstdio>
#include <memory>

#include "HostWindow.h"
#include "PluginLibrary.h"
#include "ScreenshotTaker.h"
#include "SessionRows.h"

namespace {

// The overview shown modally: Ex_F_PreEtiqueta returns when it closes. The
// screenshot taker lives on the plug-in's application and goes before LibExit.
bool showModal(PluginLibrary& library, const HostOptions& options, int cycle) {
    std::unique_ptr<ScreenshotTaker> taker;
    // Made before the call below, which blocks until the overview closes; the taker has to find,
    // save and close it in the meantime.
    if (!options.screenshot.empty()) taker = std::make_unique<ScreenshotTaker>(options.screenshot, nullptr);
    const int shown = library.Ex_F_PreEtiqueta(nullptr, 1);
    std::printf("cycle %d: overview %s\n", cycle, shown == 0 ? "closed" : "failed");
    return shown == 0 && (!taker || taker->saved());
}

// The host window stays until the user closes it; each click opens another overview.
bool showNonModal(PluginLibrary& library, const HostOptions& options, int cycle) {
    int opened = 0, failed = 0;
    QEventLoop loop;
    HostWindow window([&] { ++(library.Ex_F_PreEtiqueta(nullptr, 0) == 0 ? opened : failed); });
    QObject::connect(&window, &HostWindow::closed, &loop, &QEventLoop::quit);
    window.show();
    // Declared after the window so that it is destroyed first, since its callback holds a
    // reference to the window.
    std::unique_ptr<ScreenshotTaker> taker;
    if (!options.screenshot.empty())
        taker = std::make_unique<ScreenshotTaker>(options.screenshot, [&window] { window.close(); });
    // The first overview opens through the same path as a user's click. If it fails, the loop is
    // skipped, as it would otherwise wait for someone to close the window.
    window.B_AbrirPreEtiqueta->click();
    if (failed == 0) loop.exec();
    std::printf("cycle %d: %d overview(s) opened, %d failed\n", cycle, opened, failed);
    return failed == 0 && (!taker || taker->saved());
}

}  // namespace

int runPluginCycle(void* connection, const HostOptions& options, const std::string& plugin, int cycle) {
    if (!writeSessionRows(connection, options.params)) return 2;
    PluginLibrary library;
    std::string error;
    if (!library.load(plugin, error)) {
        std::fprintf(stderr, "kirva-host: %s\n", error.c_str());
        return 3;
    }
    const int synced = library.DBSync(nullptr, connection, nullptr);
    std::printf("cycle %d: DBSync %s, session rows left %ld\n", cycle, synced == 0 ? "ok" : "failed",
                sessionRowsLeft(connection));
    std::fflush(stdout);
    int result = synced == 0 ? 0 : 5;
    if (result == 0) {
        const bool shown =
            options.nonModal ? showNonModal(library, options, cycle) : showModal(library, options, cycle);
        if (!shown) result = 6;
    }
    // Also reached after a failed sync, so the exit call comes before the unload in either case.
    library.LibExit();
    std::printf("cycle %d: LibExit done\n", cycle);
    std::fflush(stdout);
    if (!library.unload(error)) {
        std::fprintf(stderr, "kirva-host: %s\n", error.c_str());
        // An unload failure replaces an earlier result of 5 or 6.
        return 4;
    }
    std::printf("cycle %d: unloaded\n", cycle);
    std::fflush(stdout);
    return result;
}
