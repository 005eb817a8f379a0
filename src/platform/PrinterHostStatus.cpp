/*
 * Recognises and decodes a printer's status reply. A reader can test the growing reply for
 * completeness, then have it split into frames, the frames into fields, and four fields turned
 * into flags. The pieces are views into the reply, so its buffer must outlive them; the resulting
 * status holds plain flags.
 */
#include "platform/PrinterHostStatus.h"

#include <algorithm>
#include <vector>

namespace kirva::platform {

namespace {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';
constexpr std::size_t kFrames = 3;

// The frames' contents; nothing when anything but line ends lies outside them.
std::optional<std::vector<std::string_view>> framesOf(std::string_view reply) {
    std::vector<std::string_view> frames;
    std::size_t at = 0;
    while (at < reply.size()) {
        const char c = reply[at];
        if (c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        if (c != kStx) return std::nullopt;
        const std::size_t end = reply.find(kEtx, at + 1);
        if (end == std::string_view::npos) return std::nullopt;
        // With STX at 0 and ETX at 3, this takes the 2 characters from position 1.
        std::string_view content = reply.substr(at + 1, end - at - 1);
        // A second STX before the ETX means the earlier frame was cut short, so the whole reply is
        // rejected.
        if (content.find(kStx) != std::string_view::npos) return std::nullopt;
        frames.push_back(content);
        at = end + 1;
    }
    return frames;
}

// Empty fields are kept so that positions hold: "a,,b" gives three fields, and an empty frame
// gives one empty field.
std::vector<std::string_view> fieldsOf(std::string_view frame) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = frame.find(',');
        fields.push_back(frame.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        frame.remove_prefix(comma + 1);
    }
}

// Field `index` (from 0) as a flag; nothing when it is missing or not "0"/"1".
std::optional<bool> flag(const std::vector<std::string_view>& fields, std::size_t index) {
    if (index >= fields.size()) return std::nullopt;
    if (fields[index] == "0") return false;
    if (fields[index] == "1") return true;
    return std::nullopt;
}

}  // namespace

bool hostStatusComplete(std::string_view reply) {
    // Counts only the end marks, so a reply can be complete here and still fail to parse.
    return static_cast<std::size_t>(std::count(reply.begin(), reply.end(), kEtx)) >= kFrames;
}

std::optional<PrinterHostStatus> parseHostStatus(std::string_view reply) {
    const auto frames = framesOf(reply);
    if (!frames || frames->size() != kFrames) return std::nullopt;
    const auto first = fieldsOf((*frames)[0]);
    const auto second = fieldsOf((*frames)[1]);
    // Indexes start at 0: a first frame beginning "030,1,0" means paper out and not paused.
    const auto paperOut = flag(first, 1);
    const auto paused = flag(first, 2);
    const auto headOpen = flag(second, 2);
    const auto ribbonOut = flag(second, 3);
    if (!paperOut || !paused || !headOpen || !ribbonOut) return std::nullopt;
    return PrinterHostStatus{*paperOut, *paused, *headOpen, *ribbonOut};
}

}  // namespace kirva::platform
