/*
 * Loads assets out of packages that are already open, a limited number at a time, driven by a
 * per-frame update that runs only while there is work. AddRequest queues a request, Start turns it
 * into a load in flight, and TakeFinished publishes the result on the loaded or the error stream.
 * Packages have to be added before assets are requested from them. Subscribers may call back into
 * the loader while a result is published, so Clear moves a generation counter that the running
 * update compares before it goes on.
 */
#include "framework/asset/Loader.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/PlayerLoop.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/rx/TimeOperators.h"
#include "engine/tasks/Tasks.h"
#include "framework/asset/ContentPackage.h"
#include "framework/core/StringExtension.h"

namespace Brivel::Asset {
namespace {

// The entry that holds `assetName`: its name without the extension is the asset name.
std::optional<std::string> EntryOfLoader(const ContentPackage& package, std::string_view assetName) {
    for (const auto& entry : package.index().entries) {
        // The stem drops the folder and the last extension: "ui/hero.png" answers to "hero". Of
        // two entries with the same stem, the first in the index wins.
        if (std::filesystem::path(entry.name).stem().string() == assetName) return entry.name;
    }
    return std::nullopt;
}

}  // namespace

// The loader's whole state. It has to be owned by a shared_ptr, because the frame callbacks and
// the delayed error report hold weak pointers to it.
struct Loader::Core : std::enable_shared_from_this<Loader::Core> {
    // A request still in the queue. The asset is read from the front package only; the other names
    // keep Unload from closing those packages meanwhile.
    struct Request {
        std::vector<std::string> assetBundleNames;
        std::string assetName;
        std::type_index type;
    };
    struct LoadRequest {
        std::vector<std::string> assetBundleNames;
        std::string assetName;
        std::type_index type;
        ContentRequest<Engine::Object> request;
    };

    Core(ParallelLoadParam param, std::vector<std::string> common)
        : loadParam(param), commonAssetBundles(std::move(common)) {}
    ~Core() { StopUpdate(); }

    ParallelLoadParam loadParam;
    std::vector<std::string> commonAssetBundles;
    // A stored pointer may be null; Open then answers as if the name were unknown.
    std::map<std::string, std::shared_ptr<ContentPackage>, std::less<>> assetBundles;
    std::deque<Request> waitingQueue;
    std::deque<std::shared_ptr<LoadRequest>> loadRequests;  // the front is the newest
    Engine::Rx::Subject<LoadedObject> loadedSubject;
    Engine::Rx::Subject<AssetLoadError> erroredSubject;
    Engine::Rx::ReactiveProperty<float> loadedCountProperty{0.0f};
    std::int32_t loadedCount = 0;
    // Updates still to be skipped before the next one does any work.
    std::int32_t waitFrame = 0;
    // Assets delivered in the current update, held against OneFrameLimit; failed loads do not
    // count.
    std::int32_t frameLoadedCount = 0;
    Engine::Disposable update;
    Engine::PlayerLoopRegistration lateUpdate;
    std::uint64_t clearGeneration = 0;  // moves on every Clear: a walk that sees it move ends
    bool disposed = false;

    bool IsCommon(std::string_view name) const {
        return std::any_of(commonAssetBundles.begin(), commonAssetBundles.end(),
                           [&](const std::string& prefix) { return StringExtension::CustomStartsWith(name, prefix); });
    }

    // Looks at all names of a request, not just the front one, so dependencies count as in use
    // too.
    bool IsNamedByALoad(std::string_view name) const {
        return std::any_of(waitingQueue.begin(), waitingQueue.end(),
                           [&](const Request& r) { return ContainsKeyInArray(r.assetBundleNames, name); }) ||
               std::any_of(loadRequests.begin(), loadRequests.end(),
                           [&](const auto& r) { return ContainsKeyInArray(r->assetBundleNames, name); });
    }

    std::shared_ptr<ContentPackage> Open(std::string_view name) const {
        const auto found = assetBundles.find(name);
        return found == assetBundles.end() ? nullptr : found->second;
    }

    void StartUpdate() {
        waitFrame = 0;
        // Already running: the subscriptions stay, so a request added from a result handler does
        // not cost the loop a frame.
        if (!update.IsEmpty()) return;
        // A strong pointer in the callbacks would form a cycle, as Core owns the subscriptions,
        // and Core would never be destroyed.
        std::weak_ptr<Core> weak = shared_from_this();
        update = Engine::Rx::EveryUpdate().Subscribe([weak](std::int64_t) {
            if (auto self = weak.lock()) self->EveryUpdate();
        });
        lateUpdate = Engine::PlayerLoop::Register(Engine::FramePhase::LateUpdate, [weak] {
            if (auto self = weak.lock()) self->UpdateProgress();
        });
    }

    // May run inside the very callback it ends. The member is emptied before the old subscription
    // is disposed, so the loader already counts as stopped by then.
    void StopUpdate() {
        waitFrame = 0;
        std::exchange(update, {}).Dispose();
        lateUpdate.Dispose();
    }

    // Runs in late update, so several assets finished in one update reach progress listeners as a
    // single change.
    void UpdateProgress() { loadedCountProperty.SetValue(static_cast<float>(loadedCount)); }

    // False when a subscriber cleared or ended the loader meanwhile.
    template <class Subject, class Value>
    bool Publish(const Subject& subject, const Value& value, std::uint64_t generation) {
        // An exception that escapes from a subscriber is logged and goes no further, so the
        // remaining results are still delivered.
        try {
            subject.OnNext(value);
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
        return generation == clearGeneration && !disposed;
    }

    // The weak pointer lets the loader go away during the wait, and the error is held by value
    // because the caller's copy is gone by then. The delay means AddRequest has returned before
    // its failure is published.
    static Engine::Task<void> ReportMissingLater(std::weak_ptr<Core> weak, AssetLoadError error) {
        try {
            auto wait = Engine::Tasks::DelayFrame(2);
            co_await wait;
        } catch (const Engine::OperationCanceledException&) {
            co_return;
        }
        // Only disposal drops the report, a Clear does not. No walk follows, so the result of
        // Publish and the generation passed to it do not matter.
        if (auto self = weak.lock(); self && !self->disposed) self->Publish(self->erroredSubject, error, 0);
    }

    void AddRequest(std::vector<std::string> names, std::string assetName, std::type_index type) {
        if (disposed) throw Engine::ObjectDisposedException("Loader");
        if (names.empty()) throw Engine::ArgumentException("a request names no package.", "assetBundleNames");
        const auto package = Open(names.front());
        // The name is checked now, the type only when the load ends. A package that is not open
        // and an entry that does not exist lead to the same NotFoundAsset error.
        if (package && EntryOfLoader(*package, assetName)) {
            waitingQueue.push_back(Request{std::move(names), std::move(assetName), type});
            StartUpdate();
            return;
        }
        AssetLoadError error{ErrorType::NotFoundAsset, names.front(), std::move(assetName), std::string(NoAssetMessage)};
        ReportMissingLater(weak_from_this(), std::move(error)).Forget();
    }

    void Start(Request request) {
        // Two requests for "hero" of the same type from the same front package share one load and
        // bring one published result. Another type starts a load of its own.
        const auto same = [&](const std::shared_ptr<LoadRequest>& running) {
            return running->assetBundleNames.front() == request.assetBundleNames.front() &&
                   running->assetName == request.assetName && running->type == request.type;
        };
        // The load in flight brings the same result to every waiter.
        if (std::any_of(loadRequests.begin(), loadRequests.end(), same)) return;
        const auto package = Open(request.assetBundleNames.front());
        const auto entry = package ? EntryOfLoader(*package, request.assetName) : std::nullopt;
        ContentRequest<Engine::Object> load;
        // A package closed by force since the request was queued loads nothing.
        if (entry) load = package->LoadAssetAsync(*entry, request.type);
        else load = ContentRequest<Engine::Object>(Engine::Tasks::FromResult(std::shared_ptr<Engine::Object>()));
        loadRequests.push_front(std::make_shared<LoadRequest>(
            LoadRequest{std::move(request.assetBundleNames), std::move(request.assetName), request.type, std::move(load)}));
    }

    // False when the load has already left the list, for example because a subscriber cleared the
    // loader.
    bool Remove(const std::shared_ptr<LoadRequest>& load) {
        const auto found = std::find(loadRequests.begin(), loadRequests.end(), load);
        if (found == loadRequests.end()) return false;
        loadRequests.erase(found);
        return true;
    }

    // Finished loads, oldest first; false when the frame's work has to end.
    bool TakeFinished(std::uint64_t generation) {
        // Subscribers may change loadRequests during the walk, which would invalidate its
        // iterators. The copy also keeps the loads alive.
        const std::vector<std::shared_ptr<LoadRequest>> snapshot(loadRequests.rbegin(), loadRequests.rend());
        for (const auto& load : snapshot) {
            // A load leaves the list before it is published, so its result goes out at most once.
            if (!load->request.isDone() || !Remove(load)) continue;
            auto asset = load->request.result();
            const std::string& first = load->assetBundleNames.front();
            if (!asset) {
                AssetLoadError error{ErrorType::NotFoundAsset, first, load->assetName, std::string(NoAssetOfTypeMessage)};
                if (!Publish(erroredSubject, error, generation)) return false;
                continue;
            }
            // Counted before publishing, so a subscriber that reads loadedCount() finds this asset
            // included, and one that resets the count leaves it at 0.
            ++loadedCount;
            ++frameLoadedCount;
            if (!Publish(loadedSubject, LoadedObject{first, load->assetName, std::move(asset)}, generation)) return false;
            // With a limit of 2 and five finished loads, the second one ends the walk; the other
            // three stay in the list, still taking up parallel places, until a later update. A
            // limit below 1 means none.
            if (loadParam.OneFrameLimit >= 1 && frameLoadedCount >= loadParam.OneFrameLimit) break;
        }
        return true;
    }

    void EveryUpdate() {
        // Keeps Core alive to the end of the call, even if a subscriber destroys the Loader.
        const auto keepAlive = shared_from_this();
        if (waitFrame >= 1) {
            --waitFrame;
            return;
        }
        if (loadRequests.empty() && waitingQueue.empty()) {
            // Published here because StopUpdate also removes the late update that would otherwise
            // do it.
            UpdateProgress();
            StopUpdate();
            return;
        }
        frameLoadedCount = 0;
        // After a Clear the queue may already hold new requests; they belong to the subscription
        // that StartUpdate made for them.
        if (!TakeFinished(clearGeneration)) return;
        // With a limit of 4 and three loads in flight, one more is started. A request that joins a
        // running load takes no place, so the loop goes on to the next. A limit below 1 starts the
        // whole queue.
        while (!waitingQueue.empty() &&
               (loadParam.ParallelLimit < 1 || loadRequests.size() < static_cast<std::size_t>(loadParam.ParallelLimit))) {
            Request request = std::move(waitingQueue.front());
            waitingQueue.pop_front();
            Start(std::move(request));
        }
        // A value of 2 makes the next two updates count down to 0 and the third one work again.
        waitFrame = loadParam.UpdateWaitFrame;
    }

    // Does nothing for an unknown name. Force overrides the protection of common packages, but not
    // that of a package named by a queued or running load.
    void Unload(const std::string& name, bool force) {
        const auto found = assetBundles.find(name);
        if (found == assetBundles.end()) return;
        if (!force && IsCommon(name)) return;
        if (IsNamedByALoad(name)) return;
        // Taken out of the map before it is closed, so the loader no longer offers a package that
        // is being unloaded.
        auto package = std::move(found->second);
        assetBundles.erase(found);
        if (package) package->Unload(force);
    }

    // Unlike Unload, this is not held up by pending work: queued and running requests are dropped
    // without an answer. Common packages stay open unless force is set.
    void Clear(bool force) {
        StopUpdate();
        ++clearGeneration;
        waitingQueue.clear();
        loadRequests.clear();
        // Packages are closed only after the walk, when the map is complete again and no iterator
        // into it is in use.
        std::vector<std::shared_ptr<ContentPackage>> closing;
        for (auto it = assetBundles.begin(); it != assetBundles.end();) {
            if (force || !IsCommon(it->first)) {
                closing.push_back(std::move(it->second));
                it = assetBundles.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& package : closing)
            if (package) package->Unload(force);
    }

    void Dispose() {
        if (disposed) return;
        Clear(true);
        // Set before the streams complete, so a subscriber that calls Dispose again returns at
        // once and one that adds a request gets an exception.
        disposed = true;
        loadedSubject.OnCompleted();
        erroredSubject.OnCompleted();
    }
};

Loader::Loader(ParallelLoadParam loadParam, std::vector<std::string> commonAssetBundles)
    : core_(std::make_shared<Core>(loadParam, std::move(commonAssetBundles))) {}

Loader::~Loader() {
    // An exception leaving a destructor would end the program.
    try {
        core_->Dispose();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

Engine::Rx::Observable<LoadedObject> Loader::LoadObservable() const { return core_->loadedSubject; }
Engine::Rx::Observable<AssetLoadError> Loader::ErrorObservable() const { return core_->erroredSubject; }
Engine::Rx::ReadOnlyReactiveProperty<float> Loader::LoadedCount() const { return core_->loadedCountProperty; }
// The limits are read anew in each working update. Lowering them cancels nothing in flight; it
// only holds back new starts.
void Loader::UpdateLoadParam(ParallelLoadParam loadParam) { core_->loadParam = loadParam; }
const ParallelLoadParam& Loader::loadParam() const { return core_->loadParam; }
const std::vector<std::string>& Loader::commonAssetBundles() const { return core_->commonAssetBundles; }

// A package already held under the same path is replaced.
void Loader::AddAssetBundle(std::string path, std::shared_ptr<ContentPackage> assetBundle) {
    core_->assetBundles.insert_or_assign(std::move(path), std::move(assetBundle));
}

bool Loader::ContainsKey(std::string_view path) const { return core_->Open(path) != nullptr; }

// True for an empty list.
bool Loader::AllExist(const std::vector<std::string>& assetBundleNames) const {
    return std::all_of(assetBundleNames.begin(), assetBundleNames.end(),
                       [&](const std::string& name) { return ContainsKey(name); });
}

std::shared_ptr<ContentPackage> Loader::GetAssetBundle(std::string_view assetBundleName) const {
    return core_->Open(assetBundleName);
}

std::vector<std::string> Loader::GetAllAssetNames(std::string_view assetBundleName) const {
    const auto package = core_->Open(assetBundleName);
    return package ? package->GetAllAssetNames() : std::vector<std::string>{};
}

// The names come out sorted, as the map keeps them.
std::vector<std::string> Loader::AssetBundleNames() const {
    std::vector<std::string> names;
    for (const auto& [name, package] : core_->assetBundles)
        if (package) names.push_back(name);
    return names;
}

void Loader::AddRequest(std::vector<std::string> assetBundleNames, std::string assetName, std::type_index type) {
    core_->AddRequest(std::move(assetBundleNames), std::move(assetName), type);
}

void Loader::Unload(const std::string& assetBundleName, bool force) { core_->Unload(assetBundleName, force); }
void Loader::Clear(bool force) { core_->Clear(force); }

// Loads in flight are not touched; they count from zero when they finish.
void Loader::ResetProgressCount() {
    core_->loadedCount = 0;
    core_->loadedCountProperty.SetValue(0.0f);
}

void Loader::Dispose() { core_->Dispose(); }

bool Loader::ContainsKeyInArray(const std::vector<std::string>& values, std::string_view key) {
    return std::find(values.begin(), values.end(), key) != values.end();
}

std::size_t Loader::WaitingCount() const { return core_->waitingQueue.size(); }
std::size_t Loader::LoadingCount() const { return core_->loadRequests.size(); }
// Counts loads that are done but not yet taken by an update, such as those held back by
// OneFrameLimit.
std::size_t Loader::FinishedCount() const {
    return static_cast<std::size_t>(std::count_if(core_->loadRequests.begin(), core_->loadRequests.end(),
                                                  [](const auto& load) { return load->request.isDone(); }));
}
bool Loader::IsUpdating() const { return !core_->update.IsEmpty(); }
std::int32_t Loader::loadedCount() const { return core_->loadedCount; }

}  // namespace Brivel::Asset
