#pragma once

#include <filesystem>
#include <mutex>
#include <vector>

#include "localserver/TradeFile.h"
#include "proto/trade.pb.h"

namespace LocalServer {

// The trade rules and the listings TradeService answers from; all of it is replaced at once.
// Any thread.
class TradeStore {
public:
    void Set(TradeFile file);
    TradeFile Snapshot() const;

    // Reads a trades file (see TradeFile.h) into the store; throws std::runtime_error on a bad one.
    static void InstallFile(TradeStore& trades, const std::filesystem::path& file);

private:
    mutable std::mutex mutex_;
    TradeFile file_;
};

}  // namespace LocalServer
