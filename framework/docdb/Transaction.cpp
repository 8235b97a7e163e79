/*
 * Ties a savepoint to the lifetime of an object: the constructor opens it, Commit releases it, and
 * Rollback or the destructor undoes it. A level of -1 marks a transaction that has ended or been
 * moved from.
 */
#include "framework/docdb/Transaction.h"

#include "engine/core/Exceptions.h"
#include "framework/docdb/Connection.h"

namespace Brivel::DocDb {

Transaction::Transaction(std::shared_ptr<Detail::Connection> connection) : connection_(std::move(connection)) {
    level_ = connection_->BeginSavepoint();
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(std::move(other.connection_)), level_(other.level_) {
    // Makes Commit and Rollback on the moved-from object throw before they reach its empty
    // connection.
    other.level_ = -1;
}

Transaction::~Transaction() {
    if (level_ >= 0 && connection_) connection_->RollbackSavepoint(level_);
}

void Transaction::Commit() {
    if (level_ < 0) throw Engine::InvalidOperationException("The transaction has already ended.");
    connection_->ReleaseSavepoint(level_);
    // Set after the release, so if that throws, the destructor still rolls back.
    level_ = -1;
}

void Transaction::Rollback() {
    if (level_ < 0) throw Engine::InvalidOperationException("The transaction has already ended.");
    connection_->RollbackSavepoint(level_);
    level_ = -1;
}

}  // namespace Brivel::DocDb
