#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/ClientEquippedItem.h"
#include "app/coord/UiEvent.h"
#include "app/coord/view/ICoordFilter.h"
#include "app/master/IItemMaster.h"
#include "app/savedata/draft/CoordPostSettingAccessor.h"
#include "engine/core/Color.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "proto/post_enum.pb.h"

namespace Engine {
class RectTransform;
class Texture;
}

namespace Tamsine::ClientUser {
class IReadOnlyProfileBasicModel;
}

namespace Tamsine::UI {

// The balloon picker: its stream gives the chosen balloon key.
class ICoordBalloon {
public:
    virtual ~ICoordBalloon() = default;
    // The chosen balloon's key; the picker closes after it.
    virtual Engine::Rx::Observable<std::string> SelectedObs() = 0;
};

// The layout templates of the finish screen.
class ICoordConfirmPositionList {
public:
    virtual ~ICoordConfirmPositionList() = default;
    // The layout templates' item rows, in the order shown.
    virtual void Setup(const std::vector<Master::IItemMaster::ItemData>& templateList) = 0;
    // The chosen template's item id.
    virtual Engine::Rx::Observable<std::string> SelectObservable() = 0;
};

// The post shown as a feed cell before it is sent.
class ICoordPostPreview {
public:
    virtual ~ICoordPostPreview() = default;
    // `postType` is a Post::PostInfo::PostType number (Solo 1, Mix 2, Mashup 3); `owner` may be null.
    virtual void Setup(std::shared_ptr<Engine::Texture> picture, const std::vector<Coord::ClientEquippedItem>& decorations,
                       std::int32_t postType, const ClientUser::IReadOnlyProfileBasicModel* owner,
                       const std::vector<std::string>& avatarNames, const std::vector<std::string>& sourceAvatarNames,
                       bool isMulti, Engine::Color footerColor, bool isRental) = 0;
    // The Save button only for a single picture, SaveDraftMulti only for several.
    virtual Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() = 0;
};

// The post dialog ("コーデを投稿").
class ICoordPostDialog {
public:
    using PostSettingData = SaveData::CoordPostSettingAccessor::PostSettingData;

    virtual ~ICoordPostDialog() = default;
    // `isCampaign` is asked each time the dialog is set up; it may be empty (no campaign).
    virtual void Setup(const PostSettingData& setting, bool isRental, bool isCollab, bool isTwin, bool isMulti,
                       bool showDraftButton, std::function<bool()> isCampaign) = 0;
    virtual void ShowAvatarSaveOption() = 0;
    virtual void SetThumbnail(const std::vector<std::shared_ptr<Engine::Texture>>& textures) = 0;
    virtual void SetCaptionBody(const std::string& text) = 0;
    // Adding is offered only below 20 tags.
    virtual void SetCaptionTag(const std::vector<std::string>& tags) = 0;
    virtual bool ShouldSaveAvatar() const = 0;
    // The anchor of the post button's hint; may be null.
    virtual Engine::RectTransform* SaveTutorialPosRectTransform() const = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> EditCaptionBodyObservable() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> AddCaptionTagObservable() = 0;
    virtual Engine::Rx::Observable<std::string> DeleteCaptionTagObservable() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> OkObservable() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> DraftObservable() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> ChangeObservable() = 0;
};

// The caption body editor.
class ICoordCaptionBodyEditView {
public:
    virtual ~ICoordCaptionBodyEditView() = default;
    virtual void SetDefaultComment(const std::string& text) = 0;
    virtual Engine::Rx::Observable<std::string> CommentEditedObs() = 0;
};

// The switch and mix settings ("switch / mix 設定").
class ICoordPostSetting {
public:
    using PostSettingData = SaveData::CoordPostSettingAccessor::PostSettingData;

    virtual ~ICoordPostSetting() = default;
    virtual void Setup(const PostSettingData& setting, bool isTwin) = 0;
    virtual Engine::Rx::Observable<PostSettingData> OkObservable() = 0;
};

// The two permissions of an existing post, as wire values.
class ICoordPostSimpleDialog {
public:
    virtual ~ICoordPostSimpleDialog() = default;
    virtual void ShowSetting(pb::MixMashUpPublishOption::Enum switchOption, pb::MixMashUpPublishOption::Enum mixOption) = 0;
};

}  // namespace Tamsine::UI
