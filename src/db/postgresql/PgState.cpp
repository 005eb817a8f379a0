/*
 * Reads the session status libpq last recorded, without sending the server anything.
 */
#include "db/postgresql/PgState.h"

#include <libpq-fe.h>

#include "db/Connection.h"

namespace kirva::db {

bool pgConnectionOk(Connection& connection) {
    return PQstatus(static_cast<PGconn*>(connection.nativeHandle())) == CONNECTION_OK;
}

}  // namespace kirva::db
