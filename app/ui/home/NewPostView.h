#pragma once

#include <array>
#include <cstdint>

#include "app/coord/NewPostType.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The new-post menu ("UI/Home/Menu/NewPostView", NewPostView 72): one button per way to start a
// post (Avatar, Choice, History, Multi and Draft; the draft button hidden until activated) and a
// close button. A tap on a type button emits its type and leaves the menu open; the close button
// and the back key close it.
class NewPostView : public AbstractSubLayer {
public:
    static constexpr const char* DraftFormat = "下書き({0})";
    // The order of the type buttons.
    static constexpr std::array<NewPostType, 5> ButtonTypes{NewPostType::Avatar, NewPostType::Choice,
                                                             NewPostType::History, NewPostType::Multi,
                                                             NewPostType::Draft};

    // Set by the template.
    Engine::ObjectRef<ExButton> avatarBtn;
    Engine::ObjectRef<ExButton> choiceBtn;
    Engine::ObjectRef<ExButton> historyBtn;
    Engine::ObjectRef<ExButton> multiBtn;
    Engine::ObjectRef<ExButton> draftBtn;
    Engine::ObjectRef<ExTmpText> draftBtnText;
    Engine::ObjectRef<ExButton> closeBtn;
    Engine::ObjectRef<Engine::GameObject> campaignObject;

    NewPostView();
    ~NewPostView() override;

    // Registers the plain built-in template at its path unless one is registered there.
    static void RegisterTemplate();

    // For a page of a post of several pictures: the Multi button hides.
    void SetupMultiMode();
    // Shows the draft button labelled with the count, 0 included.
    void ActivateDraftButton(std::int32_t draftCount);
    void SetCampaignObjectActive(bool active);
    Engine::Rx::Observable<NewPostType> TypeObservable() const { return typeSubject; }

    // The type button, or null.
    ExButton* TypeButton(NewPostType type) const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<NewPostType> typeSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
