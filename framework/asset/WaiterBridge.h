#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/asset/IAssetRequest.h"
#include "framework/asset/Loader.h"

namespace Brivel::Asset {

// Connects any number of waiters to the one content handler: requests go from the waiters to the
// handler through its delegates, results come back to every waiter through the three events, and
// packages close once no waiter needs them. Events may be raised, and waiters may subscribe or
// leave, from inside an event handler. Main-thread object.
class WaiterBridge : public std::enable_shared_from_this<WaiterBridge> {
public:
    using AddRequestDelegate = std::function<void(std::shared_ptr<IAssetRequest>)>;
    using CleanRequestDelegate = std::function<void(const std::string& assetBundleName)>;
    using CleanAssetBundleDelegate = std::function<void()>;
    using ContainsRequestDelegate = std::function<bool(std::string_view assetBundleName)>;
    // A snapshot of the waiter's requests that name the package (all for an empty name).
    using FindRequestsDelegate = std::function<std::vector<std::shared_ptr<IAssetRequest>>(std::string_view)>;
    using GetRequestCountDelegate = std::function<std::int32_t()>;
    using WaiterDispose = std::function<void()>;
    using GetAllDependenciesFunc = std::function<std::vector<std::string>(std::string_view assetBundleName)>;

    struct LoadedError {
        std::string assetBundleName;
        std::string assetName;
    };

    // A walk over the requests of every waiter, taken at its first step: requests answered since
    // are skipped.
    class Requests {
    public:
        explicit Requests(std::vector<std::shared_ptr<IAssetRequest>> snapshot) : snapshot_(std::move(snapshot)) {}
        // The next request still pending; null at the end.
        std::shared_ptr<IAssetRequest> Next();

    private:
        std::vector<std::shared_ptr<IAssetRequest>> snapshot_;
        std::size_t position_ = 0;
    };

    WaiterBridge(AddRequestDelegate addRequest, CleanRequestDelegate cleanRequest,
                 CleanAssetBundleDelegate cleanAssetBundle);
    WaiterBridge(const WaiterBridge&) = delete;
    WaiterBridge& operator=(const WaiterBridge&) = delete;

    Engine::Rx::Observable<LoadedObject> OnAssetLoaded() const { return onAssetLoaded_; }
    Engine::Rx::Observable<std::string> OnDownloadedError() const { return onDownloadedError_; }
    Engine::Rx::Observable<LoadedError> OnLoadedError() const { return onLoadedError_; }

    void SetGetAllDependenciesFunc(GetAllDependenciesFunc func);
    // Through the installed lookup; none while there is none.
    std::vector<std::string> GetAllDependencies(std::string_view assetBundleName) const;

    void AddWaiter(ContainsRequestDelegate containsRequest, FindRequestsDelegate getRequests,
                   GetRequestCountDelegate getRequestCount, WaiterDispose dispose);
    void AddRequest(std::shared_ptr<IAssetRequest> request);
    // Asks the handler to close each package no waiter still names.
    void CleanRequest(const std::vector<std::string>& assetBundleNames);
    bool ContainsRequest(std::string_view assetBundleName) const;
    // The waiters' requests that name the package, in waiter registration order.
    Requests FindRequests(std::string_view assetBundleName) const;
    // With no request left in any waiter, the handler closes every package that is not common.
    void CheckUnload();
    std::int32_t GetRequestCount() const;

    void OnLoaded(const std::string& assetBundleName, const std::string& assetName,
                  std::shared_ptr<Engine::Object> asset);
    // The package failed for good.
    void OnError(const std::string& assetBundleName);
    // The asset failed to load.
    void OnError(const std::string& assetBundleName, const std::string& assetName);

    // Every waiter's dispose notification, then the dependency lookup goes.
    void Dispose();

private:
    template <class V>
    static void Raise(const Engine::Rx::Subject<V>& subject, const V& value);

    AddRequestDelegate addRequestDelegate_;
    CleanRequestDelegate cleanRequestDelegate_;
    CleanAssetBundleDelegate cleanAssetBundleDelegate_;
    std::vector<ContainsRequestDelegate> contains_;
    std::vector<FindRequestsDelegate> requests_;
    std::vector<GetRequestCountDelegate> requestCounts_;
    std::vector<WaiterDispose> waiterDisposes_;
    Engine::Rx::Subject<LoadedObject> onAssetLoaded_;
    Engine::Rx::Subject<std::string> onDownloadedError_;
    Engine::Rx::Subject<LoadedError> onLoadedError_;
    GetAllDependenciesFunc getAllDependenciesFunc_;
};

}  // namespace Brivel::Asset
