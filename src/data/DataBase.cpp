#include "data/DataBase.h"

#include "data/DatabaseComponent.h"

namespace kirva::data {

std::shared_ptr<db::Connection> connectionFor(const std::string& alias) {
    if (DatabaseComponent* component = DatabaseComponent::forAlias(alias)) return component->connection();
    return db::ConnectionRegistry::instance().resolve(alias);
}

}  // namespace kirva::data
