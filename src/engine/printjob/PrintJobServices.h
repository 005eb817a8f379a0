#pragma once
// The system services a print job reaches: the temporary folder of label
// files, the printer output channels, the settings (code page of label files)
// and the local clock of file names. Tests supply their own.

#include "engine/printjob/LabelFilePath.h"
#include "platform/Settings.h"
#include "platform/TempFolder.h"
#include "printing/output/OutputChannels.h"

namespace kirva::engine {

struct PrintJobServices {
    const platform::TempFolder& tempFolder;
    printing::OutputChannels& channels;
    const platform::Settings& settings;
    LocalClock clock;

    // The process-wide ones.
    static PrintJobServices system();
};

}  // namespace kirva::engine
