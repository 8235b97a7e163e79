#pragma once

#include <cstdint>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/asset/IProgress.h"

namespace Tamsine {

// The progress of a batch of package downloads and asset loads: finished downloads plus loaded
// assets over the expected counts of both, from 0 to 1; 1 when nothing is expected. Main thread.
class LoadProgress final : public Brivel::Asset::IProgress {
public:
    LoadProgress(std::int32_t downloadCount, std::int32_t assetCount);
    ~LoadProgress() override;
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // Follows the two finished counts; each new value recomputes Value and is announced.
    void SetObservable(const Engine::Rx::Observable<float>& download, const Engine::Rx::Observable<float>& assetLoad);

    // 0 until the first count arrives.
    float Value() const override { return value_; }
    Engine::Rx::Observable<float> OnChangedValue() const override { return onChangedValue_; }
    // Stops following the counts.
    void Dispose() override;

    std::int32_t downloadCount() const { return downloadCount_; }
    std::int32_t assetCount() const { return assetCount_; }

private:
    void Update();

    std::int32_t downloadCount_;
    std::int32_t assetCount_;
    float downloadProgress_ = 0;
    float assetLoadProgress_ = 0;
    float value_ = 0;
    Engine::Rx::Subject<float> onChangedValue_;
    Engine::CompositeDisposable disposables_;
};

}  // namespace Tamsine
