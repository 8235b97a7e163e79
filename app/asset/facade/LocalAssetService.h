#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {

class ILocalAssetContent;
class ILocalAssetLayer;

// Downloads content packages into the disk cache before the screens that need them, with a
// progress gauge on the System layer and the screen kept awake; stops early on a content failure
// or when the network goes. It can ask the user first, with the size and a free-space check.
// Stateless between calls; main thread. The screen and content facades must outlive it.
class LocalAssetService {
public:
    // Parallel downloads and finished packages per frame of a download.
    static constexpr std::int32_t DownloadParallelCount = 20;
    static constexpr std::int32_t DownloadOneFrameLimit = 5;

    LocalAssetService(ILocalAssetLayer& layer, ILocalAssetContent& asset, std::vector<std::string> defaultKeys,
                      std::vector<std::string> excludeKeys);

    // The packages of the default keys that are not cached, each once.
    std::vector<std::string> GetNonCacheAssetBundles();
    // Megabytes, rounded up to one decimal.
    double CalcDownloadSize(const std::vector<std::string>& names);
    // May the download of `names` start: false for an empty list, and (with a dialog, not waited
    // for) when the free space is less than the size plus `storageBuffer` megabytes; true under 1
    // megabyte; otherwise the user's answer to the size dialog.
    Engine::Task<bool> DownloadConfirm(std::vector<std::string> names, double storageBuffer,
                                       Engine::CancellationToken token = {});
    // True when every package arrived; false on cancellation, a content failure or a lost network
    // (then with a dialog when the network is gone).
    Engine::Task<bool> DownloadAssetAsync(std::vector<std::string> names, Engine::CancellationToken token = {});
    // The list each DownloadAssetAsync is handed, as it starts: what tools and tests watch.
    Engine::Rx::Observable<std::vector<std::string>> DownloadStartObservable() const { return downloadStartSubject_; }

    const std::vector<std::string>& DefaultKeys() const { return defaultKeys_; }
    const std::vector<std::string>& ExcludeKeys() const { return excludeKeys_; }

    // The size text of the confirmation: the shortest form that reads back ("1.5", "0.1", "20").
    static std::string SizeText(double megabytes);

private:
    ILocalAssetLayer& layer_;
    ILocalAssetContent& asset_;
    std::vector<std::string> defaultKeys_;
    std::vector<std::string> excludeKeys_;
    Engine::Rx::Subject<std::vector<std::string>> downloadStartSubject_;
};

}  // namespace Tamsine
