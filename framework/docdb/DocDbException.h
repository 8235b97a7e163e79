#pragma once

#include <string>

#include "engine/core/Exceptions.h"

namespace Brivel::DocDb {

// A failure of the database file or engine (full disk, I/O error, locked file, ...), with the
// SQLite result code behind it.
class DatabaseException : public Engine::IOException {
public:
    DatabaseException(std::string message, int resultCode)
        : Engine::IOException(std::move(message)), resultCode_(resultCode) {}
    int ResultCode() const noexcept { return resultCode_; }

private:
    int resultCode_;
};

// The file is there but cannot be opened as a document database: damaged, not a database, written
// with another key, or of a format this code does not know.
class DatabaseUnreadableException : public DatabaseException {
public:
    using DatabaseException::DatabaseException;
};

}  // namespace Brivel::DocDb
