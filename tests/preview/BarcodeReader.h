#pragma once
// Reads bar codes back from a rendered label with zbarimg (Debian's
// zbar-tools), as a scanner would: one string per symbol found.

#include <QImage>
#include <string>
#include <vector>

namespace kirva::preview::test {

// The path of zbarimg; empty when it is not installed.
std::string zbarimgPath();

// The data of every symbol zbarimg finds on `image` (GS1 separators as GS).
// A label is scanned with a quiet margin around it, as on a box.
std::vector<std::string> readBarcodes(const QImage& image);

// The bounding box of the black dots of `image` within `area`; empty when there are none.
QRect darkBounds(const QImage& image, const QRect& area);

}  // namespace kirva::preview::test
