#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Brivel::UI {
class NativeText;
}
namespace Engine {
class RawImage;
class Texture2D;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;

// The dialog after a draft was saved ("UI/Coord/CoordDraftSavedDialog", CoordDraftSavedDialog 45):
// the saved picture, "下書きに保存しました" or "下書きに上書き保存しました" with "({0}/{1})", and the
// end and continue buttons, which only report. The back key closes it without either.
class CoordDraftSavedDialog final : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::RawImage> thumbImage;
    Engine::ObjectRef<Brivel::UI::NativeText> messageText;
    Engine::ObjectRef<ExButton> endButton;
    Engine::ObjectRef<ExButton> continueButton;

    CoordDraftSavedDialog();
    ~CoordDraftSavedDialog() override;

    // The built-in template at "UI/Coord/CoordDraftSavedDialog", unless one is registered there.
    static void RegisterTemplate();

    void Setup(const std::optional<std::vector<std::uint8_t>>& thumbBin, bool isOverrideDraft,
               std::int32_t currentDraftCount, std::int32_t maxDraftCount);
    // The picture from PNG or JPEG bytes within the picture caps; hidden when they do not decode.
    void SetThumbBinary(const std::optional<std::vector<std::uint8_t>>& thumbBinary);
    Engine::Rx::Observable<Engine::Rx::Unit> EndObservable() { return endSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> ContinueObservable() { return continueSubject; }

    // For tests and the probe.
    std::string MessageText() const;
    bool IsThumbShown() const;
    // Presses as a finger makes them, once the button lock has passed.
    void PressEnd();
    void PressContinue();

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Texture2D> texture;
    Engine::Rx::Subject<Engine::Rx::Unit> endSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> continueSubject;
    Engine::CompositeDisposable wiring;
};

}  // namespace Tamsine::UI
