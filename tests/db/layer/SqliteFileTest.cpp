// Connection URLs and the SQLite file behind a connection: a URL is parsed,
// never spliced into driver options, and a database that can no longer be written ends its
// statements with an error, never with a crash, also when it is closed.

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "db/DbError.h"
#include "db/Query.h"
#include "support/DatabaseFixture.h"
#include "support/ScratchFolder.h"

using namespace kirva::db;
namespace fs = std::filesystem;

namespace {

class ConnectionUrlTest : public kirva::test::DatabaseTest {};

// A value in a connection URL stays that value: a quote or a blank in it never
// ends it and adds driver options (SQLite's file path, PostgreSQL's keywords).
TEST_P(ConnectionUrlTest, AValueCannotAddDriverOptions) {
    if (backend() == Backend::Sqlite) {
        kirva::test::ScratchFolder folder;
        const std::string spliced = "sqlite:" + folder.file("a\" timeout=0 x=\"y.db");
        try {
            Connection::open(spliced);
            ADD_FAILURE() << "a path with a quote was opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.category(), ErrorCategory::Connection);
            EXPECT_THAT(e.what(), ::testing::HasSubstr("caminho do banco SQLite inválido"));
        }
        EXPECT_FALSE(fs::exists(folder.file("a")));
        EXPECT_THROW(Connection::open("sqlite:" + folder.file("b\n.db")), DbError);
        // Blanks are part of a plain path.
        auto c = Connection::open("sqlite:" + folder.file("com espaço.db"));
        EXPECT_TRUE(c->isAlive());
        EXPECT_TRUE(fs::exists(folder.file("com espaço.db")));
        const fs::path before = fs::current_path();
        fs::current_path(folder.path());
        EXPECT_TRUE(Connection::open("sqlite:  dois  brancos.db")->isAlive());
        fs::current_path(before);
        EXPECT_TRUE(fs::exists(folder.file("  dois  brancos.db")));
        return;
    }
    // The database name with a quote that would end it and add an option of its own.
    const auto query = url.find('?');
    const std::string base = url.substr(0, query);
    const std::string tail = query == std::string::npos ? "" : url.substr(query);
    EXPECT_THROW(Connection::open(base + "%27%20application_name%3D%27spliced" + tail), DbError);
    // A value holding quotes, blanks and "=" arrives whole.
    const std::string name = " it's  a \"test\" x=y ";
    auto c = Connection::open(base + "?application_name=%20it%27s%20%20a%20%22test%22%20x%3Dy%20" +
                              (tail.empty() ? "" : "&" + tail.substr(1)));
    Query q(c);
    q.setSql("select current_setting('application_name') a from dual");
    q.open();
    EXPECT_EQ(q.field("a").asString(), name);
}

KIRVA_INSTANTIATE_BACKENDS(ConnectionUrlTest);

// In a child process, so a crash shows as the child's signal instead of taking the tests down.
int inChild(const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return 1000 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

TEST(SqliteFile, ADatabaseThatBecomesUnwritableFailsItsStatementsAndClosesCleanly) {
    std::string file;
    const std::string url = kirva::test::freshDatabaseUrl(Backend::Sqlite, &file);
    const int outcome = inChild([&] {
        auto c = Connection::open(url);
        Query q(c);
        q.setSql("insert into kirva_pcp.linha_producao (id_linha_producao) values (1)");
        if (q.execute() != 1) return false;
        // Another process cuts the files beside the database, and this one may
        // no longer write any file at all (as on a full or read-only disk).
        for (const char* beside : {"-shm", "-wal", "-journal"})
            if (fs::exists(file + beside)) fs::resize_file(file + beside, 0);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        bool failed = false;
        try {
            q.setSql("insert into kirva_pcp.linha_producao (id_linha_producao) values (2)");
            q.execute();
        } catch (const DbError&) {
            failed = true;
        }
        c.reset();  // closing must not crash either
        return failed;
    });
    EXPECT_EQ(outcome, 0) << "1: the write did not fail; 1000 + N: the child died of signal N";
    kirva::test::dropDatabase(file);
}

}  // namespace
