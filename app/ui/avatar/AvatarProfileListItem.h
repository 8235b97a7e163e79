#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/avatar/AvatarSelectListItem.h"

namespace Tamsine::UI::Avatar {

// A cell of a profile's avatar row: the avatar's picture and name. It is rebound on every data
// change.
class AvatarProfileListItem : public Engine::MonoBehaviour, public Brivel::UI::IListItem {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<Engine::RawImage> thumbImage;
    Engine::ObjectRef<ExTmpText> nameText;

    AvatarProfileListItem();
    ~AvatarProfileListItem() override;

    void Initialize(AvatarInfoSource getSource);

    Engine::RectTransform* RectTransform() override;
    bool UpdateData(int index) override;
    void Release() override;
    bool DataEquals(int index) override { return false; }

    // The bound avatar's id; 0 with none bound.
    std::int64_t AvatarId() const;
    // Clicks while a record is bound, as its avatar id. Completes when the cell is destroyed.
    Engine::Rx::Observable<std::int64_t> SelectObservable() const { return selectSubject; }

protected:
    void OnDestroy() override;

private:
    AvatarInfoSource getSource;
    std::shared_ptr<AvatarInfo> record;
    Engine::CompositeDisposable subscriptions;
    Engine::Disposable buttonSubscription;
    Engine::Rx::Subject<std::int64_t> selectSubject;
    Engine::RectTransform* rect = nullptr;
};

}  // namespace Tamsine::UI::Avatar
