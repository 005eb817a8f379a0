// A handle is used only when it is an open connection of this layer; anything
// else is refused with the layer's error before it is touched.

#include <gmock/gmock.h>

#include "db/DbError.h"
#include "db/kirva_db.h"
#include "support/DatabaseFixture.h"

using namespace kirva::db;
using kirva::test::DatabaseTest;

namespace {

class LiveConnectionsTest : public DatabaseTest {};

TEST_P(LiveConnectionsTest, OnlyAnOpenConnectionOfTheLayerCanBeAdopted) {
    void* closedThroughC = kirva_db_open(url.c_str());
    ASSERT_NE(closedThroughC, nullptr) << kirva_db_last_error();
    kirva_db_close(closedThroughC);
    Connection* closed = Connection::open(url).get();  // gone at the end of the statement
    int notAConnection = 0;
    for (void* handle : {closedThroughC, static_cast<void*>(closed), static_cast<void*>(&notAConnection)}) {
        try {
            Connection::adopt(static_cast<Connection*>(handle));
            ADD_FAILURE() << "adopted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.category(), ErrorCategory::Connection);
        }
    }
    EXPECT_EQ(Connection::adopt(connection.get()), connection);
}

// The adopter shares the connection: a host that closes its handle while the
// library still holds it leaves the library on a live session, not freed memory.
TEST_P(LiveConnectionsTest, AnAdoptedConnectionOutlivesTheHostsClose) {
    void* handle = kirva_db_open(url.c_str());
    ASSERT_NE(handle, nullptr) << kirva_db_last_error();
    std::shared_ptr<Connection> adopted = Connection::adopt(static_cast<Connection*>(handle));
    kirva_db_close(handle);
    {
        Query q(adopted);
        q.setSql("select 7 n from dual");
        q.open();
        EXPECT_EQ(q.field("n").asInteger(), 7);
    }
    adopted.reset();
    EXPECT_THROW(Connection::adopt(static_cast<Connection*>(handle)), DbError);
}

KIRVA_INSTANTIATE_BACKENDS(LiveConnectionsTest);

}  // namespace
