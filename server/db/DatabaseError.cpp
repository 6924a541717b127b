/*
 * Hands the message to std::runtime_error, so that what() answers it unchanged.
 */
#include "server/db/DatabaseError.h"

namespace orvo::server::db {

DatabaseError::DatabaseError(const std::string& message) : std::runtime_error(message) {}

}  // namespace orvo::server::db
