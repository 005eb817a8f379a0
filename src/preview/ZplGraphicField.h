#pragma once
// The image data of a ^GF graphic field (logos): ASCII hex, with or without
// ZPL's run-length compression, plain binary, and the :B64: and :Z64: forms.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kirva::preview {

struct MonoImage {
    int width = 0, height = 0;  // in dots
    int bytesPerRow = 0;
    std::vector<unsigned char> bits;  // rows of bytesPerRow, most significant bit first, 1 black
    bool dot(int x, int y) const {
        return (bits[static_cast<std::size_t>(y * bytesPerRow + x / 8)] >> (7 - x % 8)) & 1;
    }
};

// `format` A (ASCII), B (binary) or C (compressed binary); `totalBytes` and
// `bytesPerRow` as the command gives them. Nothing when the data cannot be
// read or the image would unpack beyond `maxBytes`; the reason goes to `warnings`.
std::optional<MonoImage> decodeGraphicField(char format, long long totalBytes, long long bytesPerRow,
                                            std::string_view data, long long maxBytes,
                                            std::vector<std::string>& warnings);

}  // namespace kirva::preview
