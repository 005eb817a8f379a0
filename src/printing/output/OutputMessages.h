#pragma once
// The operator's messages of the output channels, word for word.

#include <cstdint>
#include <string>

#include "platform/PrinterHostStatus.h"

namespace kirva::printing::messages {

inline constexpr int kPortFont = 20;
inline constexpr int kSpoolFont = 9;

std::string openConnectionFailed(const std::string& porta);
std::string openPortFailed(const std::string& porta);
std::string sendDataFailed();
std::string closeConnectionFailed();
std::string readFileFailed(const std::string& arquivo);
std::string accessFileFailed(const std::string& arquivo);

std::string defaultPrinterNotFound();

// A printer that is not ready, with its causes (out of paper, out of ribbon,
// head open, paused): in the language of the screens (translated when a
// translation is installed), and in Portuguese.
std::string printerNotReady(const std::string& port, const platform::PrinterHostStatus& status);
std::string printerNotReadyReason(const std::string& port, const platform::PrinterHostStatus& status);
std::string addToQueueFailed(std::uint32_t codigo);
std::string transferToQueueFailed(std::uint32_t codigo);
std::string scheduleInQueueFailed(std::uint32_t codigo);

}  // namespace kirva::printing::messages
