/*
 * Fetches the routes document, downloads the builds it picks and puts them into a shared state
 * object, from which the lookups answer. Load drives this: it uses LoadEntry for the fixed and
 * cache-prioritised builds and LoadBuild for the default one, and LoadBuild gathers three files
 * into one set. The coroutines are static and hold the state by shared pointer, so they can
 * outlast the handler, whose destructor cancels the lifetime token. Most package lookups go
 * through Serving, which prefers the fixed build for the packages it lists. The local CRC copy is
 * read separately and answers only while the default build has no CRC list.
 */
#include "framework/asset/ManifestHandler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"
#include "framework/asset/AssetPath.h"
#include "framework/asset/ManifestHelper.h"
#include "framework/core/StringExtension.h"

namespace Brivel::Asset {

namespace {

// With the last attempt at 1000 s and a valid build held, a call at 1500 s is skipped (500 < 600)
// and one at 1600 s loads again.
constexpr float ManifestReloadGuardSeconds = 600.0f;
constexpr int ManifestLoadAttempts = 3;

// A routes entry kept by value, so a load needs nothing of the routes document once it started.
std::optional<ManifestItem> RoutesEntryCopy(const ManifestItem* entry) {
    // At namespace scope ManifestItem is the routes entry, not the loaded build of the same name
    // nested in ManifestHandler.
    if (!entry) return std::nullopt;
    return *entry;
}

}  // namespace

// Everything a running coroutine needs, kept apart from the handler so that it lives until the
// last coroutine using it ends.
struct ManifestHandler::State {
    std::string baseUrl;
    std::string routesName;
    bool useFixed = true;
    std::shared_ptr<Engine::Net::HttpClient> httpClient;
    std::string platform;
    std::string sizeFileName;
    std::string crcFileName;
    std::string appVersion;
    bool cacheCrc = false;
    std::string cacheCrcPath;
    std::shared_ptr<const SecureString> password;
    std::shared_ptr<const SecureString> crcPassword;
    ManifestSet fixedManifest;
    ManifestSet cacheManifest;
    ManifestSet defaultManifest;
    std::shared_ptr<const CrcManifest> localCacheCrcManifest;
    // Before the first attempt this is the largest float, which makes the elapsed time hugely
    // negative and so below the guard limit. It is the IsValid test beside it that lets the first
    // load run.
    float lastUpdateTime = std::numeric_limits<float>::max();

    // Cancelled when the handler goes, so a load in flight ends quietly.
    Engine::CancellationTokenSource lifetime;
    // Number of the newest read of the local CRC copy; a read carrying an older number must not
    // touch localCacheCrcManifest.
    std::uint64_t copyReadGeneration = 0;
    Engine::Task<void> copyRead;

    bool IsValid() const { return defaultManifest && defaultManifest->manifest; }
};

ManifestHandler::ManifestHandler(std::shared_ptr<Engine::Net::HttpClient> httpClient, const LoadParameter& parameter,
                                 std::string appVersion)
    : state_(std::make_shared<State>()) {
    auto& s = *state_;
    s.httpClient = std::move(httpClient);
    s.appVersion = std::move(appVersion);
    s.baseUrl = parameter.BaseUrl;
    s.platform = parameter.PlatformFolder;
    s.routesName = parameter.ManifestRoutesName;
    s.sizeFileName = parameter.SizeManifestFileName;
    s.crcFileName = parameter.CrcManifestFileName;
    s.cacheCrcPath = AssetPath::Combine(parameter.CachePath, "crc");
    s.password = parameter.Password;
    s.cacheCrc = parameter.CrcCachePassword != nullptr;
    s.crcPassword = parameter.CrcCachePassword;
    // Comes last because it reads the passwords and cacheCrcPath set above.
    LoadCacheCrcManifest();
}

ManifestHandler::~ManifestHandler() { state_->lifetime.Cancel(); }

bool ManifestHandler::IsValid() const { return state_->IsValid(); }

bool ManifestHandler::CachePrioritize() const { return state_->useFixed && state_->cacheManifest; }

bool ManifestHandler::IsFixed(std::string_view assetBundleName) const {
    const auto& fixed = state_->fixedManifest;
    // `targets` is filled in by LoadEntry for the fixed build only; without it no package counts
    // as fixed.
    if (!fixed || !fixed->manifest || !fixed->targets) return false;
    const auto& targets = *fixed->targets;
    return std::find(targets.begin(), targets.end(), assetBundleName) != targets.end();
}

// The pointer is borrowed from the state and may dangle once a load or Clear replaces the build,
// so use it at once and never across an await. It is null when the package is not fixed and no
// default build is held.
const ManifestHandler::ManifestItem* ManifestHandler::Serving(std::string_view assetBundleName) const {
    if (IsFixed(assetBundleName)) return state_->fixedManifest.get();
    return state_->defaultManifest.get();
}

Hash128 ManifestHandler::GetAssetBundleHash(std::string_view assetBundleName) const {
    const ManifestItem* set = Serving(assetBundleName);
    return set && set->manifest ? set->manifest->GetAssetBundleHash(assetBundleName) : Hash128();
}

Hash128 ManifestHandler::GetCacheAssetBundleHash(std::string_view assetBundleName) const {
    const auto& set = state_->cacheManifest;
    return set && set->manifest ? set->manifest->GetAssetBundleHash(assetBundleName) : Hash128();
}

std::uint32_t ManifestHandler::GetAssetBundleCrc(std::string_view assetBundleName) const {
    const auto& defaultSet = state_->defaultManifest;
    if (defaultSet && defaultSet->crcManifest) {
        const ManifestItem* set = Serving(assetBundleName);
        // `set` cannot be null here: Serving returns either the fixed build IsFixed has just
        // checked or the default build tested above. A fixed build without a CRC list gives 0 and
        // does not fall back to the local copy.
        return set->crcManifest ? set->crcManifest->GetCrc(assetBundleName) : 0;
    }
    if (state_->localCacheCrcManifest) return state_->localCacheCrcManifest->GetCrc(assetBundleName);
    return 0;
}

std::int64_t ManifestHandler::GetAssetBundleSize(std::string_view assetBundleName) const {
    const ManifestItem* set = Serving(assetBundleName);
    return set && set->sizeManifest ? set->sizeManifest->GetSize(assetBundleName) : 0;
}

std::string ManifestHandler::GetAssetBundleFilePath(std::string_view assetBundleName) const {
    const ManifestItem* set = Serving(assetBundleName);
    // Hash "ab12" with platform folder "p1" gives "ab12/p1", the same layout LoadBuild downloads
    // the manifests from.
    return set ? set->hash + "/" + state_->platform : std::string();
}

std::vector<std::string> ManifestHandler::GetAllDependencies(std::string_view assetBundleName) const {
    const ManifestItem* set = Serving(assetBundleName);
    return set && set->manifest ? set->manifest->GetAllDependencies(assetBundleName) : std::vector<std::string>();
}

std::vector<std::string> ManifestHandler::GetAssetBundleNames(std::string_view key) const {
    std::vector<std::string> names;
    if (!IsValid()) return names;
    for (auto& name : state_->defaultManifest->manifest->GetAllAssetBundles())
        if (StringExtension::CustomStartsWith(name, key)) names.push_back(std::move(name));
    return names;
}

std::vector<std::string> ManifestHandler::GetAllAssetBundleNames() const {
    if (!IsValid()) return {};
    return state_->defaultManifest->manifest->GetAllAssetBundles();
}

std::optional<std::string> ManifestHandler::HashToName(std::string_view hash) const {
    if (!IsValid()) return std::nullopt;
    // Scans the names and formats a hash for each, so the cost grows with the build. The match is
    // on text, so `hash` must be spelled exactly as ToString writes it.
    const auto& manifest = *state_->defaultManifest->manifest;
    for (auto& name : manifest.GetAllAssetBundles())
        if (manifest.GetAssetBundleHash(name).ToString() == hash) return name;
    return std::nullopt;
}

Engine::Task<void> ManifestHandler::LoadManifestAsync(Engine::CancellationToken token) {
    ENGINE_ASSERT_MAIN_THREAD("ManifestHandler::LoadManifestAsync");
    return Load(state_, token);
}

// `state` is a by-value parameter, so the coroutine frame owns a share of it and `s` stays valid
// across awaits even if the handler is destroyed.
Engine::Task<void> ManifestHandler::Load(std::shared_ptr<State> state, Engine::CancellationToken token) {
    State& s = *state;
    if (!s.httpClient) {
        Engine::Debug::LogError("manifest handler http client is null.");
        co_return;
    }
    if (s.IsValid() && Engine::Time::realtimeSinceStartup() - s.lastUpdateTime < ManifestReloadGuardSeconds) {
        Engine::Debug::Log("skip reload manifest.");
        co_return;
    }
    // Either the caller's token or the handler's destruction ends the load. Cancellation is tested
    // again after each await, because the state may only be changed while the load is still
    // wanted.
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({token, s.lifetime.Token()});
    const Engine::CancellationToken cancel = linked.Token();
    // What a cancelled load gives back: the builds and the attempt time from before it.
    const ManifestSet heldFixed = s.fixedManifest;
    const ManifestSet heldCache = s.cacheManifest;
    const ManifestSet heldDefault = s.defaultManifest;
    const float heldTime = s.lastUpdateTime;
    // Needed because the fields change step by step: a load cancelled during the default build has
    // already replaced the fixed and cache builds. The held pointers keep the old builds alive
    // until then.
    auto restore = [&] {
        s.fixedManifest = heldFixed;
        s.cacheManifest = heldCache;
        s.defaultManifest = heldDefault;
        s.lastUpdateTime = heldTime;
    };

    // Set before the first await, so a second call made while this one is running and a valid
    // build is held is turned away by the guard above.
    s.lastUpdateTime = Engine::Time::realtimeSinceStartup();
    std::exception_ptr failure;
    try {
        bool valid = false;
        // Repeats only when an attempt ends without a valid default build, fetching the routes
        // afresh each time. An exception leaves the loop at once and is not retried.
        for (int attempt = 0; attempt < ManifestLoadAttempts && !valid; ++attempt) {
            auto fetch = ManifestHelper::LoadManifestHash(s.httpClient, AssetPath::Combine(s.baseUrl, "manifest"), s.routesName);
            const std::string text = co_await fetch;
            if (cancel.IsCancellationRequested()) {
                restore();
                co_return;
            }
            // The attempt time stays set here, so with a valid build the next call within the
            // guard time is skipped too.
            if (text.empty()) co_return;
            const ManifestRoutes routes = ManifestRoutes::Parse(text);

            if (s.useFixed) {
                auto fixedLoad = LoadEntry(state, RoutesEntryCopy(routes.First(ManifestType::Fixed)), ManifestType::Fixed,
                                           s.fixedManifest, cancel);
                auto cacheLoad = LoadEntry(state, RoutesEntryCopy(routes.First(ManifestType::CachePrioritize)),
                                           ManifestType::CachePrioritize, s.cacheManifest, cancel);
                auto both = Engine::Tasks::WhenAll(fixedLoad, cacheLoad);
                co_await both;
                // Must come before the results are taken: a cancelled LoadEntry returns null,
                // which would otherwise look like a routes document without that entry.
                if (cancel.IsCancellationRequested()) {
                    restore();
                    co_return;
                }
                s.fixedManifest = fixedLoad.Result();
                s.cacheManifest = cacheLoad.Result();
            }

            // No match clears the default build and so leads to another attempt. A match with the
            // hash already held downloads nothing; any other hash is loaded, and only this build
            // may write the local CRC copy.
            const auto* chosen = routes.SelectDefault(s.appVersion);
            if (!chosen) {
                s.defaultManifest = nullptr;
            } else if (!(s.IsValid() && s.defaultManifest->hash == chosen->hash)) {
                auto build = LoadBuild(state, chosen->hash, s.cacheCrc, cancel);
                auto loaded = co_await build;
                if (cancel.IsCancellationRequested()) {
                    restore();
                    co_return;
                }
                s.defaultManifest = loaded;
            }
            if (cancel.IsCancellationRequested()) {
                restore();
                co_return;
            }
            valid = s.IsValid();
        }
        // Thrown inside the try, so it goes through the same cleanup as a failed download.
        if (!valid) throw Engine::Exception("manifest load failure.");
        // GetAssetBundleCrc does not consult the local copy while the default build has its own
        // list, so the copy can be released.
        if (s.defaultManifest->crcManifest) s.localCacheCrcManifest = nullptr;
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure that arrives after cancellation is swallowed and the earlier builds come back; the
    // caller sees a quiet end.
    if (cancel.IsCancellationRequested()) {
        restore();
        co_return;
    }
    // With the default build gone IsValid is false, so the guard does not hold back the next call,
    // however soon it comes.
    s.fixedManifest = nullptr;
    s.defaultManifest = nullptr;
    s.lastUpdateTime = 0;
    std::rethrow_exception(failure);
}

Engine::Task<ManifestHandler::ManifestSet> ManifestHandler::LoadHashManifestAsync(const ManifestRoutes& routes,
                                                                                  ManifestType targetType, ManifestSet old,
                                                                                  Engine::CancellationToken token) {
    return LoadEntry(state_, RoutesEntryCopy(routes.First(targetType)), targetType, std::move(old), token);
}

// `entry` is the routes entry, spelled with its full namespace because plain ManifestItem means
// the loaded build inside this class.
Engine::Task<ManifestHandler::ManifestSet> ManifestHandler::LoadEntry(std::shared_ptr<State> state,
                                                                      std::optional<::Brivel::Asset::ManifestItem> entry,
                                                                      ManifestType targetType, ManifestSet old,
                                                                      Engine::CancellationToken token) {
    // No entry means no build: Load stores this null and thereby drops the one held before. An
    // entry with the held hash returns `old` without any download.
    if (!entry) co_return nullptr;
    if (old && old->hash == entry->hash) co_return old;
    auto build = LoadBuild(state, entry->hash, false, token);
    auto loaded = co_await build;
    if (token.IsCancellationRequested()) co_return nullptr;
    if (targetType != ManifestType::Fixed) co_return loaded;
    // A loaded build is const, so a copy is made to add the targets; the manifests themselves are
    // shared, not duplicated.
    auto fixed = std::make_shared<ManifestItem>(*loaded);
    std::vector<std::string> served;
    // Keeps only targets the fixed manifest really contains. With targets a and b and a manifest
    // holding just a, b is left out and Serving takes it from the default build.
    for (const auto& target : entry->targets)
        if (fixed->manifest && fixed->manifest->Contains(target)) served.push_back(target);
    fixed->targets = std::move(served);
    co_return fixed;
}

Engine::Task<ManifestHandler::ManifestSet> ManifestHandler::LoadHashManifestAsync(std::string hash, bool useCache,
                                                                                  Engine::CancellationToken token) {
    return LoadBuild(state_, std::move(hash), useCache, token);
}

Engine::Task<ManifestHandler::ManifestSet> ManifestHandler::LoadBuild(std::shared_ptr<State> state, std::string hash,
                                                                      bool useCache, Engine::CancellationToken token) {
    const State& s = *state;
    const std::string folder = AssetPath::Combine({s.baseUrl, hash, s.platform});
    const std::string copyPath = useCache ? s.cacheCrcPath : std::string();
    // Declared empty so that both branches fill the same three tasks and one WhenAll awaits them.
    // An exception from any of them passes to the caller, so no partly filled set is returned.
    Engine::Task<std::shared_ptr<PackageManifest>> manifest;
    Engine::Task<std::shared_ptr<SizeManifest>> sizes;
    Engine::Task<std::shared_ptr<CrcManifest>> crcs;
    if (s.password) {
        manifest = ManifestHelper::LoadSecureManifestAsync(s.httpClient, folder, s.platform, s.password, token);
        sizes = ManifestHelper::LoadSecureSizeManifestAsync(s.httpClient, folder, s.sizeFileName, s.password, token);
        crcs = ManifestHelper::LoadSecureCrcManifestAsync(s.httpClient, folder, s.crcFileName, s.password, copyPath, token);
    } else {
        manifest = ManifestHelper::LoadManifestAsync(s.httpClient, folder, s.platform, token);
        sizes = ManifestHelper::LoadSizeManifestAsync(s.httpClient, folder, s.sizeFileName);
        crcs = ManifestHelper::LoadCrcManifestAsync(s.httpClient, folder, s.crcFileName, s.crcPassword, copyPath, token);
    }
    auto all = Engine::Tasks::WhenAll(manifest, sizes, crcs);
    co_await all;
    auto set = std::make_shared<ManifestItem>();
    set->hash = std::move(hash);
    set->manifest = manifest.Result();
    set->sizeManifest = sizes.Result();
    set->crcManifest = crcs.Result();
    co_return set;
}

void ManifestHandler::LoadCacheCrcManifest() {
    auto& s = *state_;
    // The same choice LoadBuild makes when it passes on the copy path: the content password when
    // set, else the CRC cache password.
    auto key = s.password ? s.password : s.crcPassword;
    if (!key) return;
    // If Clear starts read 2 while read 1 is running, read 1 ends with 1 against a stored 2 and
    // leaves the result to read 2.
    s.copyRead = ReadCacheCrc(state_, std::move(key), ++s.copyReadGeneration);
}

Engine::Task<void> ManifestHandler::ReadCacheCrc(std::shared_ptr<State> state, std::shared_ptr<const SecureString> password,
                                                 std::uint64_t generation) {
    // Shared with the loading call, which records in it the file it met, so that the cleanup below
    // can tell that file from a newer one at the same path.
    auto seen = std::make_shared<ManifestHelper::CrcCopyFile>();
    std::string failure;
    try {
        auto read = ManifestHelper::LoadCrcManifestCacheAsync(state->cacheCrcPath, std::move(password), {}, seen);
        auto copy = co_await read;
        if (generation == state->copyReadGeneration) state->localCacheCrcManifest = std::move(copy);
        co_return;
    } catch (const std::exception& e) {
        // The text is copied out because the exception object may be gone after the handler; the
        // cleanup runs outside it.
        failure = Engine::ExceptionMessage(e);
    }
    if (generation == state->copyReadGeneration) state->localCacheCrcManifest = nullptr;
    // Only the copy that failed: a fresh one renamed into place meanwhile stays.
    if (seen->seen) ManifestHelper::DeleteCrcCopy(state->cacheCrcPath, *seen);
    Engine::Debug::LogWarning(failure);
}

void ManifestHandler::Clear() {
    auto& s = *state_;
    s.fixedManifest = nullptr;
    s.defaultManifest = nullptr;
    s.lastUpdateTime = std::numeric_limits<float>::max();
    LoadCacheCrcManifest();
}

// Builds already held stay in use, and LoadManifestAsync still skips within the guard time while
// they are valid; call Clear first to load from the new address at once.
void ManifestHandler::ChangeBaseUrl(std::string url) {
    if (!url.empty()) state_->baseUrl = std::move(url);
}

// An empty name keeps the current one, while the switch is set in either case. Load reads both on
// each attempt.
void ManifestHandler::ChangeRoutesStatus(std::string routesName, bool useFixed) {
    state_->useFixed = useFixed;
    if (!routesName.empty()) state_->routesName = std::move(routesName);
}

// A load in progress uses the new client from its next request on; with null, later calls of Load
// log an error and end.
void ManifestHandler::UpdateHttpClient(std::shared_ptr<Engine::Net::HttpClient> client) { state_->httpClient = std::move(client); }

const std::string& ManifestHandler::baseUrl() const { return state_->baseUrl; }
const std::string& ManifestHandler::routesName() const { return state_->routesName; }
bool ManifestHandler::useFixed() const { return state_->useFixed; }
const std::string& ManifestHandler::platform() const { return state_->platform; }
const std::string& ManifestHandler::appVersion() const { return state_->appVersion; }
bool ManifestHandler::cacheCrc() const { return state_->cacheCrc; }
const std::string& ManifestHandler::cacheCrcPath() const { return state_->cacheCrcPath; }
// The returned shared pointer keeps its build alive and unchanged after a later load or Clear puts
// another in its place, so a caller can hold it across awaits.
ManifestHandler::ManifestSet ManifestHandler::fixedManifest() const { return state_->fixedManifest; }
ManifestHandler::ManifestSet ManifestHandler::cacheManifest() const { return state_->cacheManifest; }
ManifestHandler::ManifestSet ManifestHandler::defaultManifest() const { return state_->defaultManifest; }
std::shared_ptr<const CrcManifest> ManifestHandler::localCacheCrcManifest() const { return state_->localCacheCrcManifest; }
float ManifestHandler::lastUpdateTime() const { return state_->lastUpdateTime; }
Engine::Task<void> ManifestHandler::cacheCrcRead() const { return state_->copyRead; }

}  // namespace Brivel::Asset
