#pragma once
// A database of its own for a program that is not a test (the benchmarks):
// made the way the test fixture makes one (a copy of the schema-installed
// template; on PostgreSQL in the server KIRVA_TEST_PG_URL names), with the
// demo plant when asked, and removed when the object goes.

#include <memory>
#include <string>

#include "db/Connection.h"

namespace kirva::test {

class ScratchDatabase {
public:
    enum class Content { Schema, DemoPlant };

    ScratchDatabase(db::Backend backend, Content content);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const std::shared_ptr<db::Connection>& connection() const { return connection_; }
    const std::string& url() const { return url_; }

private:
    std::string dropName_;  // before url_: the constructor fills both at once
    std::string url_;
    std::shared_ptr<db::Connection> connection_;
};

}  // namespace kirva::test
