/*
 * Turns an exception into a short report and hands it to the installed sink, or prints it to
 * standard error when there is none. Both reportSwallowed() overloads end in deliver(), and none
 * of the three lets an exception out, since they are noexcept and a throw would end the process.
 * The sink is shared by all threads under one mutex.
 */
#include "db/Swallowed.h"

#include <cstdio>
#include <mutex>

#include "db/DbError.h"

namespace kirva::db {

namespace {

struct Sink {
    std::mutex mutex;
    SwallowedSink sink;
};

Sink& current() {
    static Sink* sink = new Sink();  // reports may come while statics are being destroyed
    return *sink;
}

const char* categoryName(ErrorCategory category) {
    switch (category) {
        case ErrorCategory::Connection:
            return "Connection";
        case ErrorCategory::Syntax:
            return "Syntax";
        case ErrorCategory::Constraint:
            return "Constraint";
        case ErrorCategory::Parameter:
            return "Parameter";
        case ErrorCategory::Conversion:
            return "Conversion";
        case ErrorCategory::NoData:
            return "NoData";
        case ErrorCategory::Unsupported:
            return "Unsupported";
        case ErrorCategory::Busy:
            return "Busy";
        case ErrorCategory::Other:
            // With no default label, a compiler can warn when a new category lacks a name here.
            break;
    }
    return "Other";
}

void deliver(const SwallowedError& report) noexcept {
    try {
        SwallowedSink sink;
        {
            std::lock_guard<std::mutex> guard(current().mutex);
            // The sink is copied under the lock and called after it is released, so a slow sink
            // blocks nobody and one that calls setSwallowedSink() does not deadlock.
            sink = current().sink;
        }
        if (sink) {
            sink(report);
            return;
        }
        std::fprintf(stderr, "kirva.swallowed: %s: %s%s%s\n", report.statement.c_str(),
                     report.category.c_str(), report.serverCode.empty() ? "" : " ",
                     report.serverCode.c_str());
    } catch (...) {
        // A report that cannot be made must not turn the swallowed error into a new one.
    }
}

}  // namespace

SwallowedSink setSwallowedSink(SwallowedSink sink) {
    std::lock_guard<std::mutex> guard(current().mutex);
    // After the swap the parameter holds the previous sink, which is what gets returned.
    std::swap(current().sink, sink);
    return sink;
}

void reportSwallowed(const char* statement, const std::exception& error) noexcept {
    try {
        SwallowedError report;
        report.statement = statement ? statement : "";
        // Stays in place for exceptions that are not a DbError; their serverCode stays empty.
        report.category = "Other";
        if (const auto* dbError = dynamic_cast<const DbError*>(&error)) {
            report.category = categoryName(dbError->category());
            report.serverCode = dbError->serverCode();
        }
        deliver(report);
    } catch (...) {
        // Out of memory while reporting: nothing more to do.
    }
}

void reportSwallowed(const char* statement, const std::exception_ptr& error) noexcept {
    try {
        // Rethrowing is the way to learn the type behind an exception_ptr. A null pointer, or
        // something not derived from std::exception, falls through to the plain "Other" report
        // below.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reportSwallowed(statement, e);
        return;
    } catch (...) {
    }
    try {
        deliver({statement ? statement : "", "Other", ""});
    } catch (...) {
    }
}

}  // namespace kirva::db
