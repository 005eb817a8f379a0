#pragma once
// Bounded I/O on non-blocking descriptors: a printer that stops taking bytes
// makes the write fail after `timeout` without progress instead of hanging.

#include <chrono>
#include <string>
#include <string_view>

namespace kirva::platform {

enum class FdKind { File, Socket };

// Writes every byte; throws PortWriteError on an error or when no byte could be
// written for `timeout`.
void writeAll(int fd, std::string_view bytes, std::chrono::milliseconds timeout, FdKind kind);

// Waits up to `timeout` for `events` on fd; returns the events seen (0 on timeout).
short waitFor(int fd, short events, std::chrono::milliseconds timeout);

std::string systemMessage(int error);

}  // namespace kirva::platform
