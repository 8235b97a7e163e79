/*
 * Turns a running count of downloads into a clamped fraction and announces it on every update.
 */
#include "framework/asset/RawImageProgress.h"

#include <algorithm>

namespace Brivel::Asset {

RawImageProgress::RawImageProgress(std::int32_t max, const Engine::Rx::ReadOnlyReactiveProperty<float>& downloaded)
    : max_(max) {
    disposable_ = downloaded.Subscribe([this](float count) { Update(count); });
    // Subscribing has already run Update with the current count; the value starts at 0 regardless.
    value_ = 0;
}

RawImageProgress::~RawImageProgress() { disposable_.Dispose(); }

void RawImageProgress::Update(float downloaded) {
    current_ = downloaded;
    // Nothing to wait for is complete.
    const float ratio = max_ > 0 ? downloaded / static_cast<float>(max_) : 1.0f;
    // 3 of 4 gives 0.75; 5 of 4 stays at 1.
    value_ = std::clamp(ratio, 0.0f, 1.0f);
    onChangedValue_.OnNext(value_);
}

void RawImageProgress::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    Update(current_);
    disposable_.Dispose();
}

}  // namespace Brivel::Asset
