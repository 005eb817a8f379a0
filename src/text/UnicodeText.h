#pragma once
// Case mapping of UTF-8 text that may hold letters beyond ASCII (printer and
// port names, user names, file names): Qt's Unicode tables, independent of
// the process locale.

#include <QString>
#include <string>
#include <string_view>

namespace kirva::text {

inline QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string toUpperUnicode(std::string_view s) { return fromUtf8(s).toUpper().toStdString(); }
inline std::string toLowerUnicode(std::string_view s) { return fromUtf8(s).toLower().toStdString(); }

}  // namespace kirva::text
