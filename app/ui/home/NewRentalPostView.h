#pragma once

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

// The rental shop's new-post menu ("UI/Shop/RentalPostView", RentalPostView 120): one button that
// starts a coordinate with the rented items (it emits Avatar and leaves the menu open), the time
// left on the rental and the campaign mark. The back key closes it.
class NewRentalPostView : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> coordBtn;
    Engine::ObjectRef<ExTmpText> expireText;
    Engine::ObjectRef<Engine::GameObject> campaignObject;

    NewRentalPostView();
    ~NewRentalPostView() override;

    // Registers the plain built-in template at its path unless one is registered there.
    static void RegisterTemplate();

    // The time left until the rental's end (server milliseconds since 1970 UTC), read once now:
    // "3日", "5時間", "12分", "1分未満", or "0秒" once it has passed.
    void SetExpireText(std::int64_t expireTime);
    void SetCampaignObjectActive(bool active);
    Engine::Rx::Observable<NewPostType> TypeObservable() const { return typeSubject; }

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<NewPostType> typeSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
