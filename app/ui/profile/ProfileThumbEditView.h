#pragma once

#include <memory>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class RawImage;
class RectTransform;
class Texture;
}  // namespace Engine

namespace Tamsine::Input {
struct PinchEventData;
struct SwipeEventData;
}  // namespace Tamsine::Input

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Profile {

// The crop frame for a new profile picture ("UI/Profile/EditView/ProfileIconEditView", 102): the
// picture under a square frame centred on the picture's anchor, moved by swipes and zoomed by
// pinches, always covering the whole frame. Done emits where the frame sits, at the scale of the
// cropped square.
class ProfileThumbEditView : public AbstractSubLayer {
public:
    // In pixels of the cropped picture's scale.
    struct EditData {
        Engine::Vector2 CenterPos;
        Engine::Vector2 TotalSize;
        Engine::Vector2 TrimSize;
    };

    // Set by the template.
    Engine::ObjectRef<Engine::RawImage> thumbImage;
    Engine::ObjectRef<Engine::RectTransform> thumbImageRect;
    Engine::ObjectRef<ExButton> editEndButton;
    float maxScale = 5;
    // The frame's side in screen units.
    float thumbRectSize = 700;
    // The cropped picture's side in pixels.
    float trimSize = 256;

    ProfileThumbEditView();
    ~ProfileThumbEditView() override;

    static void RegisterTemplate();

    Engine::Rx::Observable<EditData> OnEditEndObservable() const { return editEndSubject; }

    // Shows the picture centred at scale 1, its shorter side filling the frame; no picture (or one
    // without pixels) closes the dialog.
    void Setup(std::shared_ptr<Engine::Texture> texture);
    // The picture's size: the shorter side as long as the frame, the aspect kept.
    void Resize(const Engine::Texture& texture);
    void OnDrag(const Input::SwipeEventData& swipe);
    // Moves the picture to `position`, held where it still covers the frame.
    void SetImagePos(Engine::Vector2 position);
    void OnPinch(const Input::PinchEventData& pinch);
    // Where the frame sits now.
    EditData CurrentEditData() const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<EditData> editEndSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Profile
