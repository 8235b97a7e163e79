/*
 * Finds, loads and caches screen templates by kind. A request goes to the first cache registered
 * for the kind, then to a load already running, and only then starts a new load, whose result is
 * cached when it ends. Caches must be added before requests, since a kind that no cache holds is
 * answered with an empty template and no load. Loads can outlive the repository, so they check the
 * shared `alive_` flag before touching it again.
 */
#include "app/ui/layer/SubLayerSourceRepository.h"

#include <cctype>
#include <exception>
#include <string_view>
#include <utility>

#include "app/define/SubLayerTypeExtension.h"
#include "engine/core/EnumInfo.h"
#include "engine/tasks/Tasks.h"
#include "framework/core/EnumExtension.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {

namespace {

constexpr std::string_view DebugPathPrefixOfRepository = "UI/Debug";

}  // namespace

SubLayerSourceRepository::SubLayerSourceRepository(Loader loader, PathOf pathOf)
    : loader_(loader ? std::move(loader)
                     : Loader([](const std::string& path) { return Source::LoadAsync(path); })),
      pathOf_(pathOf ? std::move(pathOf)
                     : PathOf([](SubLayerType type) { return SubLayerTypeExtension::ToResourcePath(type); })) {}

SubLayerSourceRepository::~SubLayerSourceRepository() { *alive_ = false; }

bool SubLayerSourceRepository::IsDebugPath(const std::string& path) {
    if (path.size() < DebugPathPrefixOfRepository.size()) return false;
    for (std::size_t i = 0; i < DebugPathPrefixOfRepository.size(); ++i) {
        // The conversion to unsigned char is required, because std::tolower is undefined for
        // negative values other than EOF.
        const auto a = static_cast<unsigned char>(path[i]);
        const auto b = static_cast<unsigned char>(DebugPathPrefixOfRepository[i]);
        // Only the prefix counts: "ui/debug/Menu" and "UI/DebugMenu" both match, while "UI/Deb" is
        // too short.
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

void SubLayerSourceRepository::AddRepository(const std::vector<SubLayerType>& types, std::int32_t cacheLimit) {
    std::vector<SubLayerType> kept;
    for (SubLayerType type : types)
        if (!IsDebugPath(pathOf_(type))) kept.push_back(type);
    repositories.push_back(std::make_unique<SourceRepository>(std::move(kept), cacheLimit));
}

void SubLayerSourceRepository::AddDebugRepository() {
    std::vector<SubLayerType> debugTypes;
    for (SubLayerType type : Brivel::EnumExtension::ToEnumerable<SubLayerType>())
        if (IsDebugPath(pathOf_(type))) debugTypes.push_back(type);
    // Read before the list is moved away. A limit equal to the number of kinds means nothing is
    // ever evicted from this cache.
    const auto limit = static_cast<std::int32_t>(debugTypes.size());
    repositories.push_back(std::make_unique<SourceRepository>(std::move(debugTypes), limit));
}

SubLayerSourceRepository::SourceRepository* SubLayerSourceRepository::GetRepository(SubLayerType type) {
    // Order of registration decides: a kind listed in two caches is always served by the earlier
    // one.
    for (const auto& repository : repositories)
        if (repository->ContainsKey(type)) return repository.get();
    Brivel::R7Debug::LogWarning(Engine::Enums::ToString(type) + " : unregistered key.");
    return nullptr;
}

Engine::Task<SubLayerSourceRepository::Source> SubLayerSourceRepository::GetSourceAsync(SubLayerType type) {
    SourceRepository* repository = GetRepository(type);
    if (!repository) return Engine::Tasks::FromResult(Source());
    Source cached;
    if (repository->TryGet(type, cached)) return Engine::Tasks::FromResult(cached);
    // The caller gets the running task itself, so a failure of that load reaches everyone waiting
    // on it.
    if (auto running = pending.find(type); running != pending.end()) return running->second;
    // If the load ends within this call, its erase from `pending` has already happened; an entry
    // added afterwards would stay and keep answering with the old result.
    Engine::Task<Source> loading = LoadAndCache(alive_, this, type);
    // A load that ended inside the call has cached its template already.
    if (!loading.IsCompleted()) pending.emplace(type, loading);
    return loading;
}

Engine::Task<SubLayerSourceRepository::Source> SubLayerSourceRepository::LoadAndCache(
    std::shared_ptr<bool> alive, SubLayerSourceRepository* self, SubLayerType type) {
    Source source;
    // The exception is kept rather than passed on at once, so that a failed load also leaves
    // `pending` and the next request can try again.
    std::exception_ptr failure;
    try {
        Engine::Task<Source> loading = self->LoadSourceAsync(type);
        source = co_await loading;
    } catch (...) {
        failure = std::current_exception();
    }
    // `self` may be gone after the wait, so the flag, held by this coroutine's own copy, is
    // checked first. The waiting callers still get their template if it is.
    if (*alive) {
        self->pending.erase(type);
        // An empty template is not cached, so a missing resource is looked up again on each new
        // request.
        if (!failure && !source.IsEmpty())
            if (SourceRepository* repository = self->GetRepository(type)) repository->Add(type, source);
    }
    if (failure) std::rethrow_exception(failure);
    co_return source;
}

Engine::Task<SubLayerSourceRepository::Source> SubLayerSourceRepository::LoadSourceAsync(SubLayerType type) {
    // The path is a local so that the string passed by reference lasts through the wait. Members
    // are used only before the wait, which lets the load finish after the repository is destroyed.
    const std::string path = pathOf_(type);
    Engine::Task<Source> loading = loader_(path);
    Source source = co_await loading;
    if (source.IsEmpty()) Brivel::R7Debug::LogWarning(Engine::Enums::ToString(type) + " : not found resource.");
    co_return source;
}

}  // namespace Tamsine
