#pragma once
// Errors a caller deliberately goes on without: a validation check that counts
// a failed look-up as "not found", a label number made without the plant code,
// a screen refresh that keeps what it showed. Each is reported here by the
// name of its statement with the error's category and the database's code,
// never with the message, which may quote a bound value. The Qt layers send the
// reports to the logging category "kirva.swallowed"; until one does, they go to
// standard error. Thread-safe.

#include <exception>
#include <functional>
#include <string>

namespace kirva::db {

struct SwallowedError {
    std::string statement;   // the fixed name the caller gives its statement
    std::string category;    // the layer's category ("Busy", "Syntax", ...), or "Other"
    std::string serverCode;  // the database's code; empty when it did not come from the database
};

using SwallowedSink = std::function<void(const SwallowedError&)>;

// Installs the sink that receives every report (empty: standard error) and
// returns the one it replaces.
SwallowedSink setSwallowedSink(SwallowedSink sink);

void reportSwallowed(const char* statement, const std::exception& error) noexcept;
// From a catch (...): the error in flight.
void reportSwallowed(const char* statement, const std::exception_ptr& error) noexcept;

}  // namespace kirva::db
