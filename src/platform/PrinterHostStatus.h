#pragma once
// A label printer's host status: what a ZPL printer answers to "~HS", three
// frames <STX>fields<ETX> (each followed by CR LF). The first frame's second
// and third fields are the paper-out and pause flags; the second frame's third
// and fourth fields the head-up (open) and ribbon-out flags.

#include <optional>
#include <string_view>

namespace kirva::platform {

// The query a label goes after: a printer processes it at once, ahead of any label in its buffer.
inline constexpr std::string_view kHostStatusQuery = "~HS\r\n";

struct PrinterHostStatus {
    bool paperOut = false;
    bool paused = false;
    bool headOpen = false;
    bool ribbonOut = false;

    bool ready() const { return !paperOut && !paused && !headOpen && !ribbonOut; }
};

// True once `reply` holds the three frames (complete or not yet parsed).
bool hostStatusComplete(std::string_view reply);

// The status in a reply; nothing when the reply is not exactly three frames
// (line ends between them) with the four flags in place, each "0" or "1".
std::optional<PrinterHostStatus> parseHostStatus(std::string_view reply);

}  // namespace kirva::platform
