#pragma once

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Utf16.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Observable.h"
#include "framework/asset/IAssetLoader.h"
#include "framework/asset/IClearable.h"
#include "framework/asset/Request.h"
#include "framework/asset/WaiterBridge.h"
#include "framework/core/StringExtension.h"

namespace Brivel::Asset {

// A typed asset requester for the packages below one folder (its key): it turns a name into a
// package name, shares one request among callers of the same package and asset, hands new ones to
// the handler through the bridge and answers each caller's stream once (null for any failure).
// A caller may call back into the waiter from its handler. Main-thread object; it may go before
// the bridge, whose delegates then find nothing.
template <class T>
class AssetWaiter : public IAssetLoader<T>, public IClearable {
public:
    using Asset = std::shared_ptr<T>;
    using Stream = Engine::Rx::Observable<Asset>;

    explicit AssetWaiter(std::string_view key) : Key_(Engine::ToLowerInvariant(key)) {}
    ~AssetWaiter() override {
        *alive_ = false;
        subscriptions_.Dispose();
    }
    AssetWaiter(const AssetWaiter&) = delete;
    AssetWaiter& operator=(const AssetWaiter&) = delete;

    const std::string& Key() const { return Key_; }

    // Connects the waiter to `waiterBridge` once: its three events and its four delegates.
    void SetBridge(const std::shared_ptr<WaiterBridge>& waiterBridge) {
        bridge_ = waiterBridge;
        std::weak_ptr<bool> alive = alive_;
        subscriptions_.Add(waiterBridge->OnAssetLoaded().Subscribe([this, alive](const LoadedObject& loaded) {
            if (Alive(alive)) OnLoaded(loaded.assetBundleName, loaded.assetName, loaded.asset);
        }));
        subscriptions_.Add(waiterBridge->OnDownloadedError().Subscribe([this, alive](const std::string& name) {
            if (Alive(alive)) OnError(name);
        }));
        subscriptions_.Add(waiterBridge->OnLoadedError().Subscribe([this, alive](const WaiterBridge::LoadedError& error) {
            if (Alive(alive)) OnError(error.assetBundleName, error.assetName);
        }));
        waiterBridge->AddWaiter(
            [this, alive](std::string_view name) { return Alive(alive) && ContainsRequest(name); },
            [this, alive](std::string_view name) {
                return Alive(alive) ? FindRequests(name) : std::vector<std::shared_ptr<IAssetRequest>>{};
            },
            [this, alive] { return Alive(alive) ? GetRequestCount() : 0; },
            [this, alive] {
                if (Alive(alive)) Dispose();
            });
    }

    // Stops listening to the bridge; its delegates stay registered there.
    virtual void Dispose() { subscriptions_.Clear(); }

    // Answers every pending request with null. Packages stay open.
    void Clear() override {
        auto pending = std::exchange(requests_, {});
        for (const auto& request : pending) request->Answer(nullptr, true);
    }

    void Compress() override {}

    // The asset as T; null for none.
    virtual Asset GetAsset(const std::shared_ptr<Engine::Object>& asset) { return std::dynamic_pointer_cast<T>(asset); }

    Stream LoadAsync(const std::string& assetName, bool prioritize) override {
        if (assetName.empty()) return Nothing();
        return LoadInternalAsync(assetName, assetName, {}, prioritize);
    }
    Stream LoadVariantAsync(const std::string& assetName, const std::string& variant, bool prioritize) override {
        if (assetName.empty()) return Nothing();
        return LoadInternalAsync(assetName, assetName, variant, prioritize);
    }
    Stream LoadBundleAsync(const std::string& assetBundleName, const std::string& assetName, bool prioritize) override {
        if (assetBundleName.empty()) return Nothing();
        return LoadInternalAsync(assetBundleName, assetName, {}, prioritize);
    }
    Stream LoadBundleVariantAsync(const std::string& assetBundleName, const std::string& assetName,
                                  const std::string& variant, bool prioritize) override {
        if (assetBundleName.empty()) return Nothing();
        return LoadInternalAsync(assetBundleName, assetName, variant, prioritize);
    }

    bool ContainsRequest(std::string_view assetBundleName) const {
        return std::any_of(requests_.begin(), requests_.end(),
                           [&](const auto& request) { return request->Contains(assetBundleName); });
    }

    std::vector<std::shared_ptr<IAssetRequest>> FindRequests(std::string_view assetBundleName) const {
        std::vector<std::shared_ptr<IAssetRequest>> found;
        for (const auto& request : requests_)
            if (assetBundleName.empty() || request->Contains(assetBundleName)) found.push_back(request);
        return found;
    }

    std::int32_t GetRequestCount() const { return static_cast<std::int32_t>(requests_.size()); }

    // An asset arrived (null: it failed): every matching request of a package below the key is
    // answered, newest first. An asset of another type belongs to another waiter's load. An answer
    // without an asset name is for the requests that only wanted the package: a request for an
    // asset of it still waits for its load.
    void OnLoaded(const std::string& assetBundleName, const std::string& assetName,
                  const std::shared_ptr<Engine::Object>& asset) {
        if (!StringExtension::CustomStartsWith(assetBundleName, Key_)) return;
        if (asset && !std::dynamic_pointer_cast<T>(asset)) return;
        AnswerWhere(
            [&](const Request<T>& request) {
                return request.Equals(assetBundleName, assetName) && (!assetName.empty() || request.AssetName().empty());
            },
            asset);
    }

    // A package failed for good: every request that needs it gets null, whichever folder it is in.
    void OnError(const std::string& assetBundleName) {
        AnswerWhere([&](const Request<T>& request) { return request.Contains(assetBundleName); }, nullptr);
    }

    void OnError(const std::string& assetBundleName, const std::string& assetName) {
        OnLoaded(assetBundleName, assetName, nullptr);
    }

protected:
    static Stream Nothing() { return Engine::Rx::Return(Asset()); }

    Stream LoadInternalAsync(const std::string& assetBundleName, const std::string& assetName,
                             const std::string& variant, bool prioritize) {
        std::string name;
        std::string packageName;
        try {
            name = Engine::ToLowerInvariant(assetName);
            packageName = PackageNameOf(assetBundleName);
            if (packageName.empty() || StringExtension::CustomEndsWith(packageName, "/")) return Nothing();
            if (!variant.empty()) packageName += "." + variant;
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
            return Nothing();
        }
        for (const auto& request : requests_)
            if (request->Equals(packageName, name)) return request->Subject();
        const auto bridge = bridge_.lock();
        if (!bridge) {
            Engine::Debug::LogError("[AssetWaiter] " + Key_ + " is not connected to a content handler.");
            return Nothing();
        }
        auto request = std::make_shared<Request<T>>(packageName, bridge->GetAllDependencies(packageName), name, prioritize);
        requests_.push_back(request);
        bridge->AddRequest(request);
        return request->Subject();
    }

private:
    static bool Alive(const std::weak_ptr<bool>& alive) {
        const auto flag = alive.lock();
        return flag && *flag;
    }

    std::string PackageNameOf(const std::string& assetBundleName) const {
        std::string name = Engine::ToLowerInvariant(assetBundleName);
        if (!Key_.empty()) name = Key_ + (Key_.ends_with('/') ? "" : "/") + name;
        std::replace(name.begin(), name.end(), '\\', '/');
        return name;
    }

    template <class Match>
    void AnswerWhere(const Match& match, const std::shared_ptr<Engine::Object>& asset) {
        const auto alive = alive_;  // a caller's handler may destroy the waiter
        const auto bridge = bridge_.lock();
        const std::vector<std::shared_ptr<Request<T>>> snapshot(requests_.rbegin(), requests_.rend());
        for (const auto& request : snapshot) {
            if (!match(*request)) continue;
            const auto found = std::find(requests_.begin(), requests_.end(), request);
            if (found == requests_.end()) continue;  // answered meanwhile by a re-entrant call
            requests_.erase(found);
            const bool listened = request->HasObservers();
            Asset value;
            if (listened && asset) {
                try {
                    value = GetAsset(asset);
                } catch (...) {
                    Engine::Debug::LogException(std::current_exception());
                }
            }
            request->Answer(value, listened);
            if (bridge) bridge->CleanRequest(request->AssetBundleNames());
            if (!*alive) return;
        }
    }

    std::string Key_;
    std::weak_ptr<WaiterBridge> bridge_;
    std::vector<std::shared_ptr<Request<T>>> requests_;
    Engine::CompositeDisposable subscriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Brivel::Asset
