#pragma once

#include <mutex>
#include <string>

namespace LocalServer {

// The server's master data: for now only the version of the whole set. Thread-safe: handlers read
// it on the server's threads while a test changes it.
class MasterStore {
public:
    static constexpr const char* InitialHash = "master-1";

    std::string Hash() const {
        std::lock_guard lock(mutex_);
        return hash_;
    }
    void SetHash(std::string hash) {
        std::lock_guard lock(mutex_);
        hash_ = std::move(hash);
    }

private:
    mutable std::mutex mutex_;
    std::string hash_ = InitialHash;
};

}  // namespace LocalServer
