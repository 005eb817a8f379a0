#pragma once
// The print job on a test database: a recording engine, label files in a
// scratch temporary folder, a fixed local clock, real output channels to a
// fake network printer, a file port or a recording spooler, and helpers that
// write template and export-style layouts.

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/printjob/FakePrintJobHost.h"
#include "engine/printjob/LabelPrintJob.h"
#include "platform/PosixDeviceWriter.h"
#include "platform/QtTextPrinter.h"
#include "platform/SocketTcpPrinter.h"
#include "printing/export/ExportLayoutBuilder.h"
#include "support/DatabaseFixture.h"
#include "support/FakeTcpPrinter.h"
#include "support/ScratchFolder.h"

namespace kirva::engine::printjob_test {

class FixedTempFolder : public platform::TempFolder {
public:
    explicit FixedTempFolder(std::string path) : path_(std::move(path)) {}
    std::string path() const override { return path_; }

private:
    std::string path_;
};

// Takes every job and keeps the file's bytes; `result` decides the outcome.
class RecordingSpooler : public platform::Spooler {
public:
    std::vector<std::string> printers() override { return {"Zebra"}; }
    std::string defaultPrinter() override { return "Zebra"; }
    bool sendRawDocument(const std::string&, const std::string&, std::string_view) override { return false; }
    platform::SpoolResult submitFile(const std::string& printer, const std::string& path) override;

    platform::SpoolResult result;
    std::vector<std::string> jobs;  // printer + ":" + file bytes
};

class PrintJobTest : public kirva::test::DatabaseTest {
protected:
    static constexpr const char* kStation = "BALANCA01";

    void SetUp() override;
    void TearDown() override;

    // The job for `host`, with this fixture's services.
    bool print(bool secondary = false);

    void templateLayout(double id, const std::string& sql, const std::string& zpl,
                        const db::Value& active = 1.0);
    void exportLayout(const kirva::test::ExportLayoutDef& layout) { builder.write(layout); }
    // The scale-parameter row of this workstation, stored in lower case.
    void scaleRow(double scaleParameterId);

    // The label files left in the user's KIRVA folder.
    std::vector<std::string> labelFiles() const;
    // That folder, relative to the scratch folder and as a path.
    static std::string relativeLabelFolder() { return "tmp/KIRVA-" + std::to_string(::geteuid()) + "/"; }
    std::string labelFolder() const { return folder.file(relativeLabelFolder()); }
    // Creates it as the print job would (private to the user).
    void createLabelFolder() const;
    // What reached the file port; "<nada>" when it was never opened.
    std::string portOutput() const;
    std::string port() const { return folder.file("porta.prn"); }
    bool stamped(double layoutId);
    // What reached the network printer, one text per connection.
    std::vector<std::string> printed(std::size_t expected);

    kirva::test::ScratchFolder folder;
    FixedTempFolder tempFolder{folder.file("tmp")};
    platform::Settings settings{folder.write(
        "kirva.ini", "[Printing]\nTcpTimeoutMs=3000\nFileFolders=" + folder.path().string() + "\n")};
    platform::PosixDeviceWriter devices;
    platform::SocketTcpPrinter tcpPrinters;
    RecordingSpooler spooler;
    platform::QtTextPrinter textPrinter;
    platform::PrinterSelection selection;
    printing::OutputChannels channels{
        printing::OutputServices{settings, devices, tcpPrinters, spooler, textPrinter, selection}};
    std::tm clock{};  // 14/03/2026 09:30:15
    std::unique_ptr<kirva::test::FakeTcpPrinter> printer = std::make_unique<kirva::test::FakeTcpPrinter>();
    kirva::test::ExportLayoutBuilder builder;
    FakePrintJobHost host;
};

}  // namespace kirva::engine::printjob_test
