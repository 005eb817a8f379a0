// The port file: first line from its 8th character, trimmed; absent file: no
// port; a file that cannot be read: the file error.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "prelabel/overview/PortFile.h"

namespace kirva::prelabel {
namespace {

TEST(PortFile, ThePortIsTheFirstLineFromItsEighthCharacterTrimmed) {
    struct Case {
        const char* content;
        const char* port;
    } cases[] = {
        {"PORTA= LPT2 \nPORTA=COM1\n", "LPT2"},
        {"PORTA=\ttcp://10.0.0.5:9100\r\n", "tcp://10.0.0.5:9100"},
        {"PORTA=X", ""},  // seven characters: empty port
        {"PORTA=", ""},
        {"", ""},
        {"IMPRESSORA=LPT1", "ORA=LPT1"},  // the key's length is not checked
    };
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("PORT.INI").toStdString();
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        const auto port = readPortFile(file);
        ASSERT_TRUE(port.has_value()) << c.content;
        EXPECT_EQ(*port, c.port) << c.content;
    }
}

TEST(PortFile, NoFileNoPortAndAnUnreadableFileIsAnError) {
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("PORT.INI").toStdString();
    EXPECT_FALSE(readPortFile(file).has_value());
    std::filesystem::create_directory(file);  // exists, cannot be read as a file
    EXPECT_THROW(readPortFile(file), std::runtime_error);
}

}  // namespace
}  // namespace kirva::prelabel
