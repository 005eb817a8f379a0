#pragma once
// The user-interface toolkit of the library: the host's QApplication when it
// has one, else one the library creates (and later deletes) itself. Without a
// display (no DISPLAY nor WAYLAND_DISPLAY, no QT_QPA_PLATFORM) the library's
// application uses the offscreen platform rather than aborting the host.

#include <memory>

class QApplication;

namespace kirva::ui {

class Toolkit {
public:
    Toolkit();
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    // Reuses or creates the application; safe to call again.
    void initialise();
    // Deletes the application when the library created it.
    void finalise();

    bool ownsApplication() const { return static_cast<bool>(owned_); }

    // True when no display is reachable and nothing chose a platform.
    static bool needsOffscreen();

private:
    std::unique_ptr<QApplication> owned_;
};

}  // namespace kirva::ui
