#include "localserver/TradeStore.h"

#include <utility>

namespace LocalServer {

void TradeStore::Set(TradeFile file) {
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
}

TradeFile TradeStore::Snapshot() const {
    std::lock_guard lock(mutex_);
    return file_;
}

void TradeStore::InstallFile(TradeStore& trades, const std::filesystem::path& file) { trades.Set(ReadTradeFile(file)); }

}  // namespace LocalServer
