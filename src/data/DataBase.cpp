/*
 * Asks the shared connection registry for the connection behind an alias.
 */
#include "data/DataBase.h"

namespace kirva::data {

std::shared_ptr<db::Connection> connectionFor(const std::string& alias) {
    return db::ConnectionRegistry::instance().resolve(alias);
}

}  // namespace kirva::data
