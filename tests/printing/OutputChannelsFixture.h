/*
 * Puts an OutputChannels together from the real services so that a test can call it and then look
 * at what came out: scratch files, jobs of fake printers, or messages in a RecordingSink.
 * Everything is rebuilt for each test. The CUPS variant adds its scheduler and queues in SetUp, on
 * top of the same channels.
 */
#pragma once
// Output channels over the real services, with settings of their own: the
// port map points into a scratch folder and printers time out after 200 ms.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/CupsSpooler.h"
#include "platform/PosixDeviceWriter.h"
#include "platform/QtTextPrinter.h"
#include "platform/SocketTcpPrinter.h"
#include "printing/output/OutputChannels.h"
#include "support/CupsServer.h"
#include "support/FakeTcpPrinter.h"
#include "support/ScratchFolder.h"

namespace kirva::printing::test {

using kirva::test::CupsServer;
using kirva::test::FakeTcpPrinter;
using kirva::test::ScratchFolder;

struct Message {
    std::string text;
    int fontSize;
    bool sound;
    bool operator==(const Message&) const = default;
};

// Lets a failed comparison print the messages in the form the tests write them; sound shows as 1
// or 0.
inline std::ostream& operator<<(std::ostream& out, const Message& message) {
    return out << "{\"" << message.text << "\", " << message.fontSize << ", " << message.sound << "}";
}

class RecordingSink : public MessageSink {
public:
    void mostrarMensagem(const std::string& texto, int tamanhoFonte, bool disparaSomErro) override {
        messages.push_back({texto, tamanhoFonte, disparaSomErro});
    }
    std::vector<Message> messages;
};

class OutputChannelsTest : public ::testing::Test {
protected:
    // The extra lines come last and so fall under [Printing]:
    // settingsFile("CodePage=ISO-8859-1\n") adds that key there. Each call writes kirva.ini again.
    std::string settingsFile(const std::string& extra = {}) {
        return folder.write(
            "kirva.ini",
            "[Ports]\nLPT1=" + folder.file("lpt1") + "\nCOM2=" + folder.file("com2") + "\nCOM4=/dev/full" +
                "\nPRN=" + folder.file("prn") + "\nLPT2=" + folder.file("absent") +
                "\n[Printing]\nTcpTimeoutMs=200\nFileFolders=" + folder.path().string() + "\n" + extra);
    }

    // Declaration order matters: settingsFile() writes into folder while settings is being built,
    // and channels takes all the services above it.
    ScratchFolder folder;
    platform::Settings settings{settingsFile()};
    platform::PosixDeviceWriter devices;
    platform::SocketTcpPrinter tcpPrinters;
    platform::CupsSpooler spooler;
    platform::QtTextPrinter textPrinter;
    platform::PrinterSelection selection;
    OutputChannels channels{OutputServices{settings, devices, tcpPrinters, spooler, textPrinter, selection}};
    RecordingSink sink;
};

// The same, with a private CUPS scheduler whose raw queues print to fake
// printers; listed as Alpha_Office, Zebra_Generic_1, Zebra_Generic_2.
class CupsOutputChannelsTest : public OutputChannelsTest {
protected:
    void SetUp() override {
        std::string whyNot;
        cups = CupsServer::start(whyNot);
        // A failed ASSERT leaves SetUp here, so the null cups is not used below.
        ASSERT_TRUE(cups) << whyNot;
        cups->addRawQueue("Zebra_Generic_2", generic2.deviceUri());
        cups->addRawQueue("Alpha_Office", office.deviceUri());
        cups->addRawQueue("Zebra_Generic_1", generic1.deviceUri());
    }

    static std::string onlyJob(const FakeTcpPrinter& printer) {
        auto jobs = printer.waitForJobs(1);
        EXPECT_EQ(jobs.size(), 1u);
        // An empty text for a missing job lets the caller's comparison fail instead of reading
        // past the end of the list.
        return jobs.empty() ? std::string() : jobs[0];
    }

    FakeTcpPrinter office;
    FakeTcpPrinter generic1;
    FakeTcpPrinter generic2;
    // Declared after the printers so that it is destroyed first, while the printers its queues
    // point to still exist.
    std::unique_ptr<CupsServer> cups;
};

}  // namespace kirva::printing::test
