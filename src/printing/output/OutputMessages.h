#pragma once
// The operator's messages of the output channels, word for word.

#include <cstdint>
#include <string>

#include "platform/PrinterHostStatus.h"

namespace kirva::printing::messages {

inline constexpr int kPortFont = 20;
inline constexpr int kSpoolFont = 9;

std::string openConnectionFailed(const std::string& port);
std::string openPortFailed(const std::string& port);
std::string sendDataFailed();
std::string closeConnectionFailed();
std::string readFileFailed(const std::string& file);
std::string accessFileFailed(const std::string& file);

std::string defaultPrinterNotFound();

// A printer that is not ready, with its causes (out of paper, out of ribbon,
// head open, paused): in the language of the screens (translated when a
// translation is installed), and in Portuguese.
std::string printerNotReady(const std::string& port, const platform::PrinterHostStatus& status);
std::string printerNotReadyReason(const std::string& port, const platform::PrinterHostStatus& status);
std::string addToQueueFailed(std::uint32_t code);
std::string transferToQueueFailed(std::uint32_t code);
std::string scheduleInQueueFailed(std::uint32_t code);

}  // namespace kirva::printing::messages
