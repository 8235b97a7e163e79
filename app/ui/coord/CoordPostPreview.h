#pragma once

#include <memory>
#include <vector>

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class RenderTexture;
}

namespace Tamsine {
class ThumbData;
}

namespace Tamsine::UI {

class ExButton;
class PostRelationGroupItem;

// The post preview ("UI/Coord/CoordPostPreview", CoordPostPreview 53): the feed's post cell showing
// the picture that is about to be posted, a close button and the code buttons under it (Save for
// one picture, SaveDraftMulti for several, MenuConfirm), whose codes go to the finish presenter.
class CoordPostPreview final : public CoordViewBase, public ICoordPostPreview {
public:
    static constexpr const char* SaveLabel = "投稿する";
    static constexpr const char* SaveDraftMultiLabel = "保存する";
    static constexpr const char* MenuConfirmLabel = "編集に戻る";
    static constexpr const char* CloseLabel = "閉じる";

    // Set by the template.
    Engine::ObjectRef<PostRelationGroupItem> postGroupItem;
    Engine::ObjectRef<ExButton> closeButton;

    // A render texture is shown live; any other texture as a still picture.
    void Setup(std::shared_ptr<Engine::Texture> picture, const std::vector<Coord::ClientEquippedItem>& decorations,
               std::int32_t postType, const ClientUser::IReadOnlyProfileBasicModel* owner,
               const std::vector<std::string>& avatarNames, const std::vector<std::string>& sourceAvatarNames,
               bool isMulti, Engine::Color footerColor, bool isRental) override;
    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() override { return uiEventSubject; }

    static void RegisterTemplate();

    // ---- a finger on the preview (tests and the probe)
    void PressClose();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // What the cell follows; kept for the cell's binding.
    Engine::Rx::ReactiveProperty<bool> forceUiDisable{false};
    Engine::Rx::ReactiveProperty<std::shared_ptr<Engine::RenderTexture>> liveTexture{nullptr};
    Engine::Rx::ReactiveProperty<std::shared_ptr<ThumbData>> stillTexture{nullptr};
    Engine::Rx::ReactiveProperty<Engine::Color> footer{Engine::Color::white()};
    Engine::CompositeDisposable lifetime;
};

}  // namespace Tamsine::UI
