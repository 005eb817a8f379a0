// The plug-in's exported entry points (C linkage, looked up by name) and its
// load-time steps.
//
// The load-time steps run from a constructor function, that is when the host
// loads the library and before any export can be called, as the hand-over
// contract requires. They do no database work and cannot fail for lack of a
// display (the offscreen platform is chosen then); a failure is reported on
// standard error and the entry points refuse to run.
//
// Nothing may escape an entry point into a C host: a failure goes to the
// library's handler of unhandled exceptions (the error dialog once DBSync has
// installed it) and the entry point returns -1. The host's C signature may
// treat DBSync as returning nothing; the value is for hosts that check it.

#include <cstdio>
#include <exception>

#include "host/Library.h"
#include "ui/UnhandledExceptions.h"

#define KIRVA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

template <class F>
int runEntryPoint(F&& step) noexcept {
    try {
        step();
        return 0;
    } catch (...) {
        kirva::ui::handleException(std::current_exception());
        return -1;
    }
}

__attribute__((constructor)) void loadLibrary() {
    try {
        kirva::host::Library::instance().load();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kirva: falha ao carregar a biblioteca: %s\n", e.what());
    }
}

}  // namespace

// Arguments 1 and 3 (the host's application and session objects) are ignored.
KIRVA_EXPORT int DBSync(void* /*hostApplication*/, void* hostConnection, void* /*hostSession*/) {
    return runEntryPoint([&] { kirva::host::Library::instance().DBSync(hostConnection); });
}

// Argument 1 (the host's application) is ignored; argument 2 is the one-byte modal flag.
KIRVA_EXPORT int Ex_F_PreEtiqueta(void* /*hostApplication*/, unsigned char modal) {
    return runEntryPoint([&] { kirva::host::Library::instance().Ex_F_PreEtiqueta(modal != 0); });
}

KIRVA_EXPORT void LibExit(void) {
    runEntryPoint([] { kirva::host::Library::instance().LibExit(); });
}
