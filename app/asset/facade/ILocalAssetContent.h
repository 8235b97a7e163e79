#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/asset/LoadException.h"

namespace Tamsine {

class LoadProgress;

// The content facade as the local content download uses it. Main thread.
class ILocalAssetContent {
public:
    virtual ~ILocalAssetContent() = default;

    // The packages named by or below `keys`, less those below `excludes`, that are not cached.
    virtual std::vector<std::string> GetNotCachedAssetBundles(const std::vector<std::string>& keys,
                                                              const std::vector<std::string>& excludes) = 0;
    // The distinct packages' sizes in megabytes, rounded up to one decimal.
    virtual double CalcDownloadSize(const std::vector<std::string>& names) = 0;
    // A new progress over the requests pending now, with the finished counts reset; the caller
    // disposes it.
    virtual std::shared_ptr<LoadProgress> GetProgress() = 0;
    // Fetches the packages into the disk cache, `parallelCount` at once and `oneFrameLimit`
    // finished per frame; the usual limits return afterwards.
    virtual Engine::Task<void> LoadAssetBundlesAsync(std::int32_t parallelCount, std::int32_t oneFrameLimit,
                                                     std::vector<std::string> names,
                                                     Engine::CancellationToken token) = 0;
    // Every content failure.
    virtual Engine::Rx::Observable<Brivel::Asset::LoadException> ErrorObservable() const = 0;
};

}  // namespace Tamsine
