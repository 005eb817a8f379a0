#pragma once
// Where the screenshot suites write their pictures: the folder the
// `screenshots` target names in KIRVA_SCREENSHOTS_DIR. Outside that target the
// suites fail at once rather than write somewhere unexpected.

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <cstdlib>

namespace kirva::test {

inline void openScreenshotFolder(QDir& folder) {
    const char* dir = std::getenv("KIRVA_SCREENSHOTS_DIR");
    ASSERT_TRUE(dir != nullptr && *dir != 0)
        << "KIRVA_SCREENSHOTS_DIR is not set: run the target screenshots";
    folder = QDir(QString::fromLocal8Bit(dir));
    ASSERT_TRUE(folder.mkpath("."));
}

}  // namespace kirva::test
