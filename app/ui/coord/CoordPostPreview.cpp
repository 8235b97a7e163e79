/*
 * Fills the post cell with the picture about to be posted and closes the screen on a click. Awake
 * subscribes to the close button, Setup sorts the picture into one of two reactive properties and
 * hands those to the cell, and OnDestroy ends the subscription. The properties belong to the view,
 * so a later Setup writes new values into the same ones.
 */
#include "app/ui/coord/CoordPostPreview.h"

#include <optional>
#include <utility>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/post/PostInfo.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {

void CoordPostPreview::Awake() {
    CoordViewBase::Awake();
    // The callback keeps a reference instead of this and looks the view up at each click, so a
    // click after the view is gone does nothing.
    Engine::ObjectRef<CoordPostPreview> self(this);
    lifetime.Add(OnClickAsObservable(closeButton.Get()).Subscribe([self](Engine::Rx::Unit) {
        if (CoordPostPreview* view = self.Get()) view->Close(false);
    }));
}

void CoordPostPreview::Setup(std::shared_ptr<Engine::Texture> picture,
                             const std::vector<Coord::ClientEquippedItem>& decorations, std::int32_t postType,
                             const ClientUser::IReadOnlyProfileBasicModel* owner,
                             const std::vector<std::string>& avatarNames,
                             const std::vector<std::string>& sourceAvatarNames, bool isMulti,
                             Engine::Color footerColor, bool isRental) {
    Record("Setup", picture != nullptr, static_cast<std::int32_t>(decorations.size()), postType, isMulti, isRental);
    if (PostRelationGroupItem* cell = postGroupItem.Get()) {
        // The finish screen hands over its live render target; a still picture shows as one.
        auto live = std::dynamic_pointer_cast<Engine::RenderTexture>(picture);
        // At most one of live and still is set. A render texture leaves still null, a Texture2D
        // leaves live null, and a null picture leaves both null.
        auto still = live ? nullptr : std::dynamic_pointer_cast<Engine::Texture2D>(picture);
        liveTexture.SetValue(live);
        // Both properties are written on every call, so a live picture after a still one clears
        // the old thumbnail.
        stillTexture.SetValue(still ? std::make_shared<ThumbData>(still) : nullptr);
        footer.SetValue(footerColor);
        cell->Setup(Engine::Rx::ReadOnlyReactiveProperty<bool>(forceUiDisable));
        std::optional<PostRenderItem::ThumbTex> thumb;
        if (still) thumb = PostRenderItem::ThumbTex(stillTexture);
        cell->UpdateInfoForPreview(PostRenderItem::AvatarTex(liveTexture), std::move(thumb), decorations,
                                   Engine::Rx::ReadOnlyReactiveProperty<Engine::Color>(footer),
                                   static_cast<Post::PostInfo::PostType>(postType), owner, avatarNames,
                                   sourceAvatarNames, isMulti, isRental);
    }
    // The two buttons swap: with isMulti true Save is hidden and SaveDraftMulti shown, with false
    // the reverse.
    if (CoordUIEvent* save = FindEventButton(Coord::UiEvent::Save)) save->gameObject()->SetActive(!isMulti);
    if (CoordUIEvent* saveMulti = FindEventButton(Coord::UiEvent::SaveDraftMulti))
        saveMulti->gameObject()->SetActive(isMulti);
}

void CoordPostPreview::PressClose() {
    ExButton* button = closeButton.Get();
    if (!button || !button->gameObject()->activeInHierarchy()) return;
    // The flag is static, so it is cleared for ExButton as a whole before the click goes in.
    ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

void CoordPostPreview::OnDestroy() {
    lifetime.Dispose();
    CoordViewBase::OnDestroy();
}

}  // namespace Tamsine::UI
