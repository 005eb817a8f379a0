#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/PortError.h"
#include "platform/PosixDeviceWriter.h"
#include "platform/UniqueFd.h"
#include "support/ScratchFolder.h"

namespace kirva::platform {
namespace {

using namespace std::chrono_literals;
using test::ScratchFolder;

class PosixDeviceWriterTest : public ::testing::Test {
protected:
    PosixDeviceWriter writer;
    ScratchFolder folder;
    int descriptorsBefore = test::openDescriptors();

    void TearDown() override {
        EXPECT_EQ(test::openDescriptors(), descriptorsBefore) << "a descriptor leaked";
    }
};

TEST_F(PosixDeviceWriterTest, WritesExactBytesAndTruncates) {
    std::string path = folder.write("port", "an older and much longer label");
    auto out = writer.open(path, OpenMode::CreateOrTruncate, 1s);
    out->write(std::string("^XA\0\xE9", 5));
    out->write("\r\n");
    out->close();
    EXPECT_EQ(ScratchFolder::read(path), std::string("^XA\0\xE9\r\n", 7));
}

TEST_F(PosixDeviceWriterTest, AMappedDeviceMustExist) {
    std::string path = folder.file("lp0");
    EXPECT_THROW(writer.open(path, OpenMode::ExistingOnly, 1s), PortOpenError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PosixDeviceWriterTest, OpenFailures) {
    EXPECT_THROW(writer.open(folder.file("no/such/folder/port"), OpenMode::CreateOrTruncate, 1s),
                 PortOpenError);
    EXPECT_THROW(writer.open("", OpenMode::CreateOrTruncate, 1s), PortOpenError);
    // A file to create or truncate that is a link is not followed.
    const std::string target = folder.write("target", "kept");
    std::filesystem::create_symlink(target, folder.file("link"));
    EXPECT_THROW(writer.open(folder.file("link"), OpenMode::CreateOrTruncate, 1s), PortOpenError);
    EXPECT_EQ(ScratchFolder::read(target), "kept");
    // A device with nobody at the other end (a FIFO without a reader) fails at
    // once instead of blocking the engine.
    std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(writer.open(fifo, OpenMode::ExistingOnly, 1s), PortOpenError);
}

TEST_F(PosixDeviceWriterTest, AFullDeviceFailsTheWrite) {
    auto out = writer.open("/dev/full", OpenMode::ExistingOnly, 1s);
    EXPECT_THROW(out->write("^XA^XZ"), PortWriteError);
}

// A device that stops taking bytes (the reader of this FIFO never reads) fails
// the write after the timeout instead of hanging.
TEST_F(PosixDeviceWriterTest, AStalledDeviceFailsTheWriteAfterTheTimeout) {
    std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    UniqueFd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.valid());
    auto out = writer.open(fifo, OpenMode::ExistingOnly, 100ms);
    auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(out->write(std::string(4 << 20, 'x')), PortWriteError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    out.reset();
}

}  // namespace
}  // namespace kirva::platform
