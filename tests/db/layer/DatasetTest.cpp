/*
 * Edits a Dataset over a small table and compares its working copy with what the database holds.
 * The fixture stores two rows, and openPieces() returns an open dataset that caches its edits and
 * knows how to write them back. From there a test changes rows with setValue() and post(), then
 * either applies or cancels them. Statements run through scalar() bypass the dataset, so they show
 * the stored rows and not the pending ones.
 */
#include <gmock/gmock.h>

#include "db/Dataset.h"
#include "db/DbError.h"
#include "support/DatabaseFixture.h"

using namespace kirva::db;
using kirva::test::DatabaseTest;

namespace {

class DatasetTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base SetUp() ends only that function, so this one has to return by
        // itself before it creates tables.
        if (IsSkipped()) return;
        exec("create table t_pecas (id numeric(10) primary key, pecas numeric(6), etiquetas numeric(6))");
        exec("insert into t_pecas values (1, 10, 2)");
        exec("insert into t_pecas values (2, 12, 3)");
    }
    std::unique_ptr<Dataset> openPieces() {
        auto ds = std::make_unique<Dataset>(connection);
        ds->query().setSql("select id, pecas, etiquetas from t_pecas order by id");
        ds->setCachedUpdates(true);
        // The order is insert, update, delete. The WHERE clauses look the row up by :OLD_ID, apart
        // from the plain names that carry the edited values.
        ds->setApplyStatements(
            {"insert into t_pecas (id, pecas, etiquetas) values (:ID, :PECAS, :ETIQUETAS)",
             "update t_pecas set pecas = :PECAS, etiquetas = :ETIQUETAS where id = :OLD_ID",
             "delete from t_pecas where id = :OLD_ID"});
        ds->open();
        return ds;
    }
    double countRows() { return scalar("select count(*) from t_pecas").asDouble(); }
};

TEST_P(DatasetTest, CachedUpdatesReachTheDatabaseOnlyWhenApplied) {
    auto ds = openPieces();
    ds->moveTo(0);
    ds->setValue("PECAS", Value(11.0));
    ds->post();
    ds->append();
    ds->setValue("ID", Value(3.0));
    ds->setValue("PECAS", Value(20.0));
    ds->setValue("ETIQUETAS", Value(1.0));
    ds->post();
    // Index 1 is still id 2, since the appended row did not take its place: the final checks find
    // id 2 gone and id 3 stored.
    ds->moveTo(1);
    ds->deleteRecord();
    EXPECT_TRUE(ds->updatesPending());
    // One row added and one removed leave the count at 2 before and after applying, so it is the
    // old value 10 that shows nothing was written yet.
    EXPECT_DOUBLE_EQ(scalar("select pecas from t_pecas where id = 1").asDouble(), 10);
    EXPECT_DOUBLE_EQ(countRows(), 2);

    ds->applyUpdates();
    EXPECT_FALSE(ds->updatesPending());
    EXPECT_DOUBLE_EQ(scalar("select pecas from t_pecas where id = 1").asDouble(), 11);
    EXPECT_DOUBLE_EQ(scalar("select pecas from t_pecas where id = 3").asDouble(), 20);
    EXPECT_TRUE(scalar("select id from t_pecas where id = 2").isNull());
}

TEST_P(DatasetTest, CancelUpdatesRestoresWhatWasRead) {
    auto ds = openPieces();
    // No moveTo() is needed: open() leaves the cursor on the first row, id 1, whose 10 must come
    // back after the cancel.
    ds->setValue("PECAS", Value(99.0));
    ds->post();
    ds->append();
    ds->setValue("ID", Value(7.0));
    ds->post();
    ds->cancelUpdates();
    EXPECT_EQ(ds->recordCount(), 2u);
    ds->first();
    EXPECT_DOUBLE_EQ(ds->value("PECAS").asDouble(), 10);
    EXPECT_FALSE(ds->updatesPending());
}

TEST_P(DatasetTest, CommentOnlyStatementsKeepALocalWorkingCopy) {
    auto ds = std::make_unique<Dataset>(connection);
    ds->query().setSql("select id, pecas from t_pecas");
    ds->setCachedUpdates(true);
    // With nothing but comments to run, applyUpdates() must succeed and send no change. The
    // working copy ends at 2 + 1 - 1 = 2 rows, and the table keeps its own 2.
    ds->setApplyStatements({"/* inserido para permitir inserir */", "/* inserido para permitir alterar */",
                            "/* inserido para permitir excluir */"});
    ds->open();
    ds->append();
    ds->setValue("ID", Value(5.0));
    ds->post();
    ds->first();
    ds->deleteRecord();
    ds->applyUpdates();
    EXPECT_EQ(ds->recordCount(), 2u);
    EXPECT_DOUBLE_EQ(countRows(), 2);
}

TEST_P(DatasetTest, EventsFireInOrderAndBeforePostMayRefuse) {
    auto ds = std::make_unique<Dataset>(connection);
    std::vector<std::string> log;
    ds->query().setSql("select id, pecas from t_pecas order by id");
    ds->afterOpen = [&](Dataset&) { log.push_back("afterOpen"); };
    ds->afterScroll = [&](Dataset&) { log.push_back("afterScroll"); };
    ds->onNewRecord = [&](Dataset& d) {
        log.push_back("newRecord");
        d.setValue("PECAS", Value(1.0));  // defaults set on a new row
    };
    ds->beforePost = [&](Dataset& d) {
        log.push_back("beforePost");
        // Throwing here is how a handler refuses a post: the exception reaches the caller of
        // post(), and neither the state change nor afterPost follows.
        if (d.value("ID").isNull()) throw DbError(ErrorCategory::Constraint, "Informe o código");
    };
    ds->afterPost = [&](Dataset&) { log.push_back("afterPost"); };
    ds->onStateChange = [&](Dataset& d) {
        log.push_back("state" + std::to_string(static_cast<int>(d.state())));
    };
    ds->open();
    ds->append();
    EXPECT_THROW(ds->post(), DbError);
    EXPECT_EQ(ds->state(), DatasetState::Insert);  // refused: the row stays in edit
    ds->setValue("ID", Value(8.0));
    ds->post();
    // state1 comes from opening and state3 from append(), which logs no afterScroll. The two
    // beforePost entries are the refused post and the accepted one; the return to state1 precedes
    // afterPost.
    EXPECT_THAT(log, ::testing::ElementsAre("state1", "afterOpen", "afterScroll", "state3", "newRecord",
                                            "beforePost", "beforePost", "state1", "afterPost"));
    EXPECT_EQ(ds->recordCount(), 3u);
}

// With two rows, the second next() has nowhere to go, so the cursor stays on id 2 and its values
// remain readable; prior() does the same at id 1.
TEST_P(DatasetTest, NavigationStopsAtTheEnds) {
    auto ds = openPieces();
    EXPECT_TRUE(ds->bof());
    ds->next();
    ds->next();
    EXPECT_TRUE(ds->eof());
    EXPECT_DOUBLE_EQ(ds->value("ID").asDouble(), 2);
    ds->prior();
    ds->prior();
    EXPECT_TRUE(ds->bof());
    EXPECT_DOUBLE_EQ(ds->value("ID").asDouble(), 1);
}

KIRVA_INSTANTIATE_BACKENDS(DatasetTest);

}  // namespace
