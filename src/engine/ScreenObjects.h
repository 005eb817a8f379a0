#pragma once
// The screen objects a label request may name. The engine sees them only
// through these interfaces and touches them only inside synchronised steps;
// the Qt screens supply adapters over their widgets (which tolerate a widget
// that is already gone), headless runs supply none or recording fakes.

#include <string>

namespace kirva::engine {

// Progress gauge of the requesting screen.
class TGauge {
public:
    virtual ~TGauge() = default;
    virtual void setMaxValue(int value) = 0;
    virtual void setProgress(int value) = 0;
    virtual int progress() const = 0;
};

// Status bar of the requesting screen.
class TStatusBar {
public:
    virtual ~TStatusBar() = default;
    virtual void clearPanels() = 0;
    virtual void setSimplePanel(bool simple) = 0;
    virtual void setSimpleText(const std::string& text) = 0;
};

// The weighing-confirmation panel flashed after each good label.
class TPanel {
public:
    virtual ~TPanel() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void repaint() = 0;
};

// A screen timer the request carries; the engine does not use it.
class TTimer {
public:
    virtual ~TTimer() = default;
};

}  // namespace kirva::engine
