// The SQLite file behind a connection: its URL is parsed, never spliced into
// the driver's options, and a database that can no longer be written ends its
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

TEST(SqliteFile, APathCannotAddDriverOptions) {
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
}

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
