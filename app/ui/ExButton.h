#pragma once

#include <functional>
#include <string>

#include "app/audio/UISeType.h"
#include "engine/ui/Button.h"

namespace Tamsine::UI {

// The app's button. A plain click takes the app-wide button lock: for 300 ms of real time after any
// accepted click (or back key), further clicks on every button are dropped. An accepted click plays
// the tap sound, then raises onClick.
class ExButton : public Engine::Button {
public:
    using PlaySeMethod = std::function<void(const std::string& key, float delay)>;

    // Seconds the lock lasts after an accepted action.
    static constexpr double MashLimitTime = 0.3;

    // Set per template.
    Audio::UISeType tapSound = Audio::UISeType::None;
    Audio::UISeType holdSound = Audio::UISeType::None;

    ExButton();
    ~ExButton() override;

    // Installs the callback that plays every button's sounds; a null callback is ignored.
    static void SetPlaySeMethod(PlaySeMethod playSe);
    // Nothing while no callback is installed.
    static void PlaySe(Audio::UISeType type, float delay);

    // A button action is under way somewhere in the app.
    static bool AnyProcess();
    static void SetAnyProcess(bool value);
    // Sets AnyProcess, and clears it once 300 ms of real time have passed (unaffected by the time
    // scale). Overlapping calls each clear it when their own wait ends. Not awaited.
    static void AnyButtonAsync();

    void OnPointerClick(Engine::PointerEventData& eventData) override;
};

}  // namespace Tamsine::UI
