/*
 * Turns two running counts into one fraction: each count that arrives is kept in its field, then
 * Update recomputes and announces the value.
 */
#include "app/asset/facade/LoadProgress.h"

#include <algorithm>

namespace Tamsine {

LoadProgress::LoadProgress(std::int32_t downloadCount, std::int32_t assetCount)
    : downloadCount_(downloadCount), assetCount_(assetCount) {}

LoadProgress::~LoadProgress() { disposables_.Dispose(); }

void LoadProgress::SetObservable(const Engine::Rx::Observable<float>& download,
                                 const Engine::Rx::Observable<float>& assetLoad) {
    disposables_.Add(download.Subscribe([this](float value) {
        downloadProgress_ = value;
        Update();
    }));
    disposables_.Add(assetLoad.Subscribe([this](float value) {
        assetLoadProgress_ = value;
        Update();
    }));
}

void LoadProgress::Dispose() { disposables_.Clear(); }

void LoadProgress::Update() {
    // Summed in 64 bits so two large counts cannot overflow. With 3 downloads and 2 assets
    // expected, 2 and 1 finished give 3 / 5 = 0.6.
    const std::int64_t total = std::int64_t{downloadCount_} + assetCount_;
    value_ = total <= 0 ? 1.0f
                        : std::clamp((downloadProgress_ + assetLoadProgress_) / static_cast<float>(total), 0.0f, 1.0f);
    onChangedValue_.OnNext(value_);
}

}  // namespace Tamsine
