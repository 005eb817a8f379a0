#pragma once
// What an engine run needs besides its request: the way to the user-interface
// thread, the operator message box, the print job, the confirmation pause and,
// for requesters that want to know, a report at the end of the run. The
// plug-in installs its defaults once (Qt screen, standard message box); the
// headless runner and the tests pass their own.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "engine/EngineScreen.h"
#include "engine/MessagePresenter.h"
#include "engine/PrintJobHost.h"
#include "engine/RunReport.h"

namespace kirva::engine {

// Prints the current label through the primary (false) or secondary (true) layout.
using PrintJob = std::function<bool(PrintJobHost&, bool secundaria)>;

struct EngineServices {
    std::shared_ptr<EngineScreen> screen;                        // none: headless
    std::shared_ptr<MessagePresenter> presenter;                 // none: messages go to stderr
    PrintJob printJob;                                           // none: imprimirEtiqueta
    std::optional<std::chrono::milliseconds> confirmationPause;  // none: from the settings
    // Called on the worker when the run has ended, after the lock is released.
    std::function<void(const RunReport&)> onFinished;

    // The process-wide defaults CriarEtq uses when a requester passes nothing.
    static void setDefaults(EngineServices services);
    static EngineServices defaults();
    // Fills what is left empty: from the defaults, then with the headless choices.
    EngineServices completed() const;
};

}  // namespace kirva::engine
