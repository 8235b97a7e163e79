/*
 * Passes requests from the waiters to the handler's delegates and raises results as events. Each
 * waiter is a set of four callbacks held in parallel lists, and queries walk those lists in
 * registration order. Every result is raised first and followed by CheckUnload, which triggers the
 * closing of packages once all waiters count zero. Callbacks are copied out of their lists before
 * they run, because they may re-enter the bridge.
 */
#include "framework/asset/WaiterBridge.h"

#include <exception>
#include <utility>

#include "engine/core/Debug.h"

namespace Brivel::Asset {

// The answered state is read at each step, not when the snapshot was built. If the second of three
// requests is answered after the first was returned, the next call returns the third.
std::shared_ptr<IAssetRequest> WaiterBridge::Requests::Next() {
    while (position_ < snapshot_.size()) {
        auto request = snapshot_[position_++];
        if (request && !request->IsAnswered()) return request;
    }
    return nullptr;
}

WaiterBridge::WaiterBridge(AddRequestDelegate addRequest, CleanRequestDelegate cleanRequest,
                           CleanAssetBundleDelegate cleanAssetBundle)
    : addRequestDelegate_(std::move(addRequest)),
      cleanRequestDelegate_(std::move(cleanRequest)),
      cleanAssetBundleDelegate_(std::move(cleanAssetBundle)) {}

void WaiterBridge::SetGetAllDependenciesFunc(GetAllDependenciesFunc func) { getAllDependenciesFunc_ = std::move(func); }

std::vector<std::string> WaiterBridge::GetAllDependencies(std::string_view assetBundleName) const {
    if (!getAllDependenciesFunc_) return {};
    // The copy keeps the callable alive if the lookup itself leads to SetGetAllDependenciesFunc or
    // Dispose.
    const auto lookup = getAllDependenciesFunc_;
    return lookup(assetBundleName);
}

void WaiterBridge::AddWaiter(ContainsRequestDelegate containsRequest, FindRequestsDelegate getRequests,
                             GetRequestCountDelegate getRequestCount, WaiterDispose dispose) {
    // The four lists grow together, so one index means the same waiter in each.
    contains_.push_back(std::move(containsRequest));
    requests_.push_back(std::move(getRequests));
    requestCounts_.push_back(std::move(getRequestCount));
    waiterDisposes_.push_back(std::move(dispose));
}

void WaiterBridge::AddRequest(std::shared_ptr<IAssetRequest> request) {
    if (addRequestDelegate_) addRequestDelegate_(std::move(request));
}

void WaiterBridge::CleanRequest(const std::vector<std::string>& assetBundleNames) {
    for (const auto& name : assetBundleNames) {
        // The handler is asked only after every waiter denies the name, so one remaining request
        // keeps the package open.
        if (!ContainsRequest(name) && cleanRequestDelegate_) cleanRequestDelegate_(name);
    }
}

bool WaiterBridge::ContainsRequest(std::string_view assetBundleName) const {
    // A waiter may register while the walk runs: index, never iterators.
    for (std::size_t i = 0; i < contains_.size(); ++i) {
        // Copied because a registration during the call can reallocate the list and destroy the
        // callable being run.
        const auto contains = contains_[i];
        if (contains(assetBundleName)) return true;
    }
    return false;
}

// Asks every waiter at once, so requests added afterwards are not part of the walk.
WaiterBridge::Requests WaiterBridge::FindRequests(std::string_view assetBundleName) const {
    std::vector<std::shared_ptr<IAssetRequest>> all;
    for (std::size_t i = 0; i < requests_.size(); ++i) {
        const auto find = requests_[i];
        auto found = find(assetBundleName);
        all.insert(all.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return Requests(std::move(all));
}

std::int32_t WaiterBridge::GetRequestCount() const {
    std::int32_t total = 0;
    for (std::size_t i = 0; i < requestCounts_.size(); ++i) {
        const auto count = requestCounts_[i];
        total += count();
    }
    return total;
}

void WaiterBridge::CheckUnload() {
    for (std::size_t i = 0; i < requestCounts_.size(); ++i) {
        const auto count = requestCounts_[i];
        // One waiter with a pending request is enough to keep the packages, so the rest are not
        // asked. With no waiters registered the loop falls through and the clean delegate runs.
        if (count() != 0) return;
    }
    if (cleanAssetBundleDelegate_) {
        const auto clean = cleanAssetBundleDelegate_;
        clean();
    }
}

template <class V>
void WaiterBridge::Raise(const Engine::Rx::Subject<V>& subject, const V& value) {
    // A subscriber's exception ends here, so the CheckUnload that follows each raise still runs.
    try {
        subject.OnNext(value);
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

void WaiterBridge::OnLoaded(const std::string& assetBundleName, const std::string& assetName,
                            std::shared_ptr<Engine::Object> asset) {
    const auto keepAlive = weak_from_this().lock();  // a handler may destroy the bridge's owner
    // The subscribers run before the counts are read, so a request that a handler adds keeps the
    // packages open. The lock above holds the bridge only if a shared_ptr owns it.
    Raise(onAssetLoaded_, LoadedObject{assetBundleName, assetName, std::move(asset)});
    CheckUnload();
}

void WaiterBridge::OnError(const std::string& assetBundleName) {
    const auto keepAlive = weak_from_this().lock();  // a handler may destroy the bridge's owner
    Raise(onDownloadedError_, assetBundleName);
    CheckUnload();
}

void WaiterBridge::OnError(const std::string& assetBundleName, const std::string& assetName) {
    const auto keepAlive = weak_from_this().lock();  // a handler may destroy the bridge's owner
    Raise(onLoadedError_, LoadedError{assetBundleName, assetName});
    CheckUnload();
}

void WaiterBridge::Dispose() {
    for (std::size_t i = 0; i < waiterDisposes_.size(); ++i) {
        const auto dispose = waiterDisposes_[i];
        // Caught per waiter, so one failing notification does not keep the others from theirs.
        try {
            dispose();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }
    getAllDependenciesFunc_ = nullptr;
}

}  // namespace Brivel::Asset
