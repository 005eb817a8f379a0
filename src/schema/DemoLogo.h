#pragma once
// The demo company's logo: a small 24-bit Windows bitmap drawn in code.

#include "db/Value.h"

namespace kirva::schema::demo {

// "KIRVA" in block letters inside a frame, as the bytes of a .bmp file.
db::Blob demoLogoBitmap();

}  // namespace kirva::schema::demo
