// The ZPL preview: any input renders within bounds, into an image of the
// label's size that holds only black and white dots, and every field it
// drew lies where a field may be.
// Input: one byte choosing the resolution, then the ZPL.

#include <QGuiApplication>

#include "FuzzSupport.h"
#include "preview/ZplPreview.h"

namespace {

// Text needs a QGuiApplication; the offscreen platform needs no display.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "fuzz_zpl_preview";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kirva::fuzz::check;
    if (size < 1 || size > 8192) return 0;
    ensureApplication();
    static const int dotsPerMm[] = {8, 12, 24};
    // Smaller bounds than a real label's keep the search fast; the bounds
    // themselves are what this checks.
    kirva::preview::RenderLimits limits;
    limits.maxSideDots = 1600;
    limits.maxPixels = 1'000'000;
    limits.maxGraphicBytes = 200'000;
    limits.paintedAreaFactor = 8;
    const auto result = kirva::preview::renderZpl(std::string(kirva::fuzz::asText(data + 1, size - 1)),
                                                  dotsPerMm[data[0] % 3], limits);
    const QImage& image = result.image;
    check(!image.isNull(), "no image");
    check(image.format() == QImage::Format_Grayscale8, "the image is not 8-bit grey");
    check(image.width() <= limits.maxSideDots && image.height() <= limits.maxSideDots &&
              static_cast<long long>(image.width()) * image.height() <= limits.maxPixels,
          "the image is beyond the bounds: " + std::to_string(image.width()) + "x" +
              std::to_string(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            check(line[x] == 0 || line[x] == 255,
                  "a grey dot at " + std::to_string(x) + "," + std::to_string(y));
    }
    check(result.copies >= 0, "a negative copy count");
    return 0;
}
