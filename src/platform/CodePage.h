#pragma once
// The 8-bit code page that label files are written in (the Windows "ANSI" code
// page of the plants: Windows-1252, or ISO-8859-1). Text inside the library is UTF-8.

#include <string>
#include <string_view>

namespace kirva::platform {

class CodePage {
public:
    // "Windows-1252" (also "cp1252", "1252") or "ISO-8859-1" (also "Latin-1", "latin1");
    // any other name falls back to Windows-1252.
    static CodePage named(std::string_view name);

    std::string name() const;
    // Every byte has a character: the five bytes Windows-1252 leaves undefined
    // become the control characters of the same number, as Windows does.
    std::string toUtf8(std::string_view bytes) const;
    // Characters the code page lacks become '?'.
    std::string fromUtf8(std::string_view text) const;

private:
    explicit CodePage(bool windows1252) : windows1252_(windows1252) {}
    char encode(char16_t code) const;
    bool windows1252_;
};

}  // namespace kirva::platform
