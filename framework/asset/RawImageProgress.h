#pragma once

#include <cstdint>

#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "framework/asset/IProgress.h"

namespace Brivel::Asset {

// Progress over a count of finished downloads: `max` of them make 1. Main-thread object.
class RawImageProgress final : public IProgress {
public:
    // Follows `downloaded` (which gives its current value at once).
    RawImageProgress(std::int32_t max, const Engine::Rx::ReadOnlyReactiveProperty<float>& downloaded);
    ~RawImageProgress() override;
    RawImageProgress(const RawImageProgress&) = delete;
    RawImageProgress& operator=(const RawImageProgress&) = delete;

    float Value() const override { return value_; }
    Engine::Rx::Observable<float> OnChangedValue() const override { return onChangedValue_; }
    // Reports the last count once more and stops following it.
    void Dispose() override;

    void Update(float downloaded);

private:
    float value_ = 0;
    Engine::Rx::Subject<float> onChangedValue_;
    std::int32_t max_;
    float current_ = 0;
    Engine::Disposable disposable_;
    bool disposed_ = false;
};

}  // namespace Brivel::Asset
