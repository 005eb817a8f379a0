#pragma once
// An offline preview of a ZPL label: the label drawn as the printer would draw
// it, black dots on white, with a warning for everything it could not draw
// exactly (unknown commands, bad parameters, sizes beyond its bounds). Any
// input gives an image: malformed ZPL renders what it can, within bounded time
// and memory.
//
// Text goes through Qt's fonts, so a QGuiApplication must exist while rendering.

#include <QImage>
#include <QRect>
#include <string>
#include <vector>

namespace kirva::preview {

// One drawn field (^FO/^FT ... ^FS).
struct RenderedField {
    enum class Kind { Text, Barcode, Graphic };
    Kind kind = Kind::Text;
    std::string command;  // what drew it: "A0", "AB", "BC", "BQ", "GB", "GF"...
    QPoint origin;        // the field origin in dots, label home included
    QRect bounds;         // the dots it may cover, before clipping to the label
    std::string data;     // text as printed (UTF-8), or the data the barcode encodes
};

struct RenderResult {
    // The first label of the input, Format_Grayscale8 holding only black (0) and white (255).
    QImage image;
    std::vector<std::string> warnings;
    std::vector<RenderedField> fields;
    long long copies = 1;  // ^PQ
    int labels = 0;        // labels (^XA) in the input; only the first is drawn
};

// Bounds against hostile input. The defaults fit any real label up to 600 dpi.
struct RenderLimits {
    int maxSideDots = 8000;                 // ^PW and ^LL beyond this are cut
    long long maxPixels = 24'000'000;       // label area; the length is cut to fit
    long long maxGraphicBytes = 1'000'000;  // one ^GF image, unpacked (8 million dots)
    std::size_t maxFieldBytes = 3072;       // field data beyond this is cut
    int paintedAreaFactor = 40;             // fields stop once they have covered the label this many times
};

// Renders `zpl` for a printer of `dotsPerMm` dots per millimetre (8: 203 dpi,
// 12: 300 dpi, 24: 600 dpi; other values are taken as the nearest of these).
RenderResult renderZpl(const std::string& zpl, int dotsPerMm, const RenderLimits& limits = {});

// Dots per millimetre for a resolution in dots per inch (203, 300, 600).
int dotsPerMmForDpi(int dpi);

}  // namespace kirva::preview
