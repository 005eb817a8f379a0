/*
 * Fills the database name and URL together, then connects and installs any demo data.
 */
#include "support/ScratchDatabase.h"

#include "schema/Schema.h"
#include "support/DatabaseFixture.h"

namespace kirva::test {

ScratchDatabase::ScratchDatabase(db::Backend backend, Content content)
    : url_(freshDatabaseUrl(backend, &dropName_)), connection_(db::Connection::open(url_)) {
    if (content == Content::DemoPlant) schema::installDemoPlant(*connection_);
}

ScratchDatabase::~ScratchDatabase() {
    // Gives up this object's hold on the connection before the drop.
    connection_.reset();
    dropDatabase(dropName_);
}

}  // namespace kirva::test
