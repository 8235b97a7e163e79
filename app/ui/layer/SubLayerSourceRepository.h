#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/define/SubLayerType.h"
#include "app/ui/layer/Repository.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"

namespace Tamsine {

// Where screen templates come from: the template at each kind's resource path, kept in the first
// of an ordered list of caches whose key set holds the kind. A kind's template is loaded once
// while it is cached; requests made while its load runs share that load. Main thread only.
class SubLayerSourceRepository {
public:
    using Source = Engine::Template<Engine::GameObject>;
    using SourceRepository = Repository<SubLayerType, Source>;
    // Loads the template at a path; empty when there is none.
    using Loader = std::function<Engine::Task<Source>(const std::string& path)>;
    // A kind's template path.
    using PathOf = std::function<std::string(SubLayerType)>;

    // By default templates come from the built-in resources at the kind's own path.
    explicit SubLayerSourceRepository(Loader loader = {}, PathOf pathOf = {});
    ~SubLayerSourceRepository();
    SubLayerSourceRepository(const SubLayerSourceRepository&) = delete;
    SubLayerSourceRepository& operator=(const SubLayerSourceRepository&) = delete;

    // Appends a cache for the kinds given that are not developer screens.
    void AddRepository(const std::vector<SubLayerType>& types, std::int32_t cacheLimit);
    // Appends a cache holding every developer screen kind.
    void AddDebugRepository();
    // The first cache that holds the kind; null (logged) when none does.
    SourceRepository* GetRepository(SubLayerType type);
    std::size_t RepositoryCount() const { return repositories.size(); }

    // The cached template, or the one loaded now and cached; empty when the kind has no cache or
    // no template.
    template <class T>
    Engine::Task<Engine::Template<T>> GetAsync(SubLayerType type) {
        Engine::Task<Source> getting = GetSourceAsync(type);
        Source source = co_await getting;
        co_return source.template As<T>();
    }
    // The template at the kind's path, not cached; empty (logged) when there is none.
    template <class T>
    Engine::Task<Engine::Template<T>> LoadAsync(SubLayerType type) {
        Engine::Task<Source> loading = LoadSourceAsync(type);
        Source source = co_await loading;
        co_return source.template As<T>();
    }

    // Whether the path marks a developer screen: it begins with "UI/Debug", ignoring case.
    static bool IsDebugPath(const std::string& path);

private:
    Engine::Task<Source> GetSourceAsync(SubLayerType type);
    Engine::Task<Source> LoadSourceAsync(SubLayerType type);
    static Engine::Task<Source> LoadAndCache(std::shared_ptr<bool> alive, SubLayerSourceRepository* self,
                                             SubLayerType type);

    Loader loader_;
    PathOf pathOf_;
    std::vector<std::unique_ptr<SourceRepository>> repositories;
    // Loads under way, shared by every request for the kind meanwhile.
    std::map<SubLayerType, Engine::Task<Source>> pending;
    // Read by loads that may end after the repository is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine
