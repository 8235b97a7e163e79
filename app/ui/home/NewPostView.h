#pragma once

#include <array>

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

// The new-post menu ("UI/Home/Menu/NewPostView", NewPostView 72): one button per way to start a
// post (Avatar, Choice, History, Multi and Draft; the draft button hidden until shown) and a close
// button. A tap on a type button emits its type; the close button and the back key close it.
class NewPostView : public AbstractSubLayer {
public:
    // The order of the type buttons.
    static constexpr std::array<NewPostType, 5> ButtonTypes{NewPostType::Avatar, NewPostType::Choice,
                                                             NewPostType::History, NewPostType::Multi,
                                                             NewPostType::Draft};

    // Set by the template, in the order of ButtonTypes.
    std::array<Engine::ObjectRef<ExButton>, 5> typeButtons;
    Engine::ObjectRef<ExButton> closeButton;
    Engine::ObjectRef<Engine::GameObject> campaignObject;

    NewPostView();
    ~NewPostView() override;

    // Registers the plain built-in template at its path unless one is registered there.
    static void RegisterTemplate();

    // For a page of a post of several pictures: the Multi button hides; the draft button stays
    // hidden.
    void SetupMultiMode();
    void SetCampaignObjectActive(bool active);
    // Shows the draft button.
    void SetDraftButtonActive(bool active);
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
