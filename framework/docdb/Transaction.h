#pragma once

#include <memory>

namespace Brivel::DocDb {

namespace Detail {
class Connection;
}

// A transaction on the database, rolled back unless committed before it goes out of scope.
// Transactions nest (an inner one is a savepoint of the outer) and end in reverse order.
class Transaction {
public:
    explicit Transaction(std::shared_ptr<Detail::Connection> connection);
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Transaction& operator=(Transaction&&) = delete;

    // Engine::InvalidOperationException when already ended or an inner transaction is still open.
    void Commit();
    void Rollback();

private:
    std::shared_ptr<Detail::Connection> connection_;
    int level_ = -1;
};

}  // namespace Brivel::DocDb
