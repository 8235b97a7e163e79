#pragma once

#include <memory>
#include <vector>

#include "app/utility/input/IProcessor.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::Input {

class PinchProcessor;
class RotateProcessor;
class SwipeProcessor;

// Owns the shared pinch, rotate and swipe processors (process-wide) and drives them once per frame
// while a ScreenInput component exists and Enable is on. A component switches the extended touch
// support on while it lives. Processors are made on first request and stay; engine shutdown drops
// them quietly. Main thread only.
class ScreenInput final : public Engine::MonoBehaviour {
public:
    // Off: no new gesture starts; running ones go on to their end.
    static inline bool Enable = true;

    static PinchProcessor& Pinch();
    static SwipeProcessor& Swipe();
    static RotateProcessor& Rotate();
    // Every processor made so far, in order of first request.
    static const std::vector<std::shared_ptr<IProcessor>>& Processors();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Tamsine::Input
