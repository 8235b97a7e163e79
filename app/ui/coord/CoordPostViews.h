#pragma once

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The post preview ("UI/Coord/CoordPostPreview", CoordPostPreview 53).
class CoordPostPreview final : public CoordViewBase, public ICoordPostPreview {
public:
    void Setup(std::shared_ptr<Engine::Texture> picture, const std::vector<Coord::ClientEquippedItem>& decorations,
               std::int32_t postType, const std::vector<std::string>& avatarNames,
               const std::vector<std::string>& sourceAvatarNames, bool isMulti, Engine::Color footerColor,
               bool isRental) override;
    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() override { return uiEventSubject; }
};

// The post dialog ("UI/Coord/CoordPostDialog", CoordPostDialog 52).
class CoordPostDialog final : public CoordViewBase, public ICoordPostDialog {
public:
    Engine::Rx::Subject<Engine::Rx::Unit> editCaptionBodySubject, addCaptionTagSubject, okSubject, draftSubject,
        changeSubject;
    Engine::Rx::Subject<std::string> deleteCaptionTagSubject;
    bool shouldSaveAvatar = false;

    void Setup(const PostSettingData& setting, bool isRental, bool isCollab, bool isTwin, bool isMulti,
               bool showDraftButton, bool campaign) override;
    void ShowAvatarSaveOption() override { Record("ShowAvatarSaveOption"); }
    void SetThumbnail(const std::vector<std::shared_ptr<Engine::Texture>>& textures) override {
        Record("SetThumbnail", static_cast<std::int32_t>(textures.size()));
    }
    void SetCaptionBody(const std::string& text) override { Record("SetCaptionBody", text); }
    void SetCaptionTag(const std::vector<std::string>& tags) override {
        Record("SetCaptionTag", static_cast<std::int32_t>(tags.size()));
    }
    bool ShouldSaveAvatar() const override { return shouldSaveAvatar; }
    Engine::Rx::Observable<Engine::Rx::Unit> EditCaptionBodyObservable() override { return editCaptionBodySubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> AddCaptionTagObservable() override { return addCaptionTagSubject; }
    Engine::Rx::Observable<std::string> DeleteCaptionTagObservable() override { return deleteCaptionTagSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OkObservable() override { return okSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> DraftObservable() override { return draftSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> ChangeObservable() override { return changeSubject; }
};

// The caption body editor ("UI/Coord/CoordPostCaptionBodyEditView", CoordPostCaptionBodyEditView 51).
class CoordCaptionBodyEditView final : public CoordViewBase, public ICoordCaptionBodyEditView {
public:
    Engine::Rx::Subject<std::string> commentEditedSubject;
    void SetDefaultComment(const std::string& text) override { Record("SetDefaultComment", text); }
    Engine::Rx::Observable<std::string> CommentEditedObs() override { return commentEditedSubject; }
};

// The switch and mix settings ("UI/Coord/CoordPostSetting", CoordPostSetting 54).
class CoordPostSetting final : public CoordViewBase, public ICoordPostSetting {
public:
    Engine::Rx::Subject<PostSettingData> okSubject;
    void Setup(const PostSettingData& setting, bool isTwin) override { Record("Setup", isTwin); }
    Engine::Rx::Observable<PostSettingData> OkObservable() override { return okSubject; }
};

// The loading overlay shown while a post is sent ("UI/Post/PostLoading", PostLoading 86).
class PostLoadingView final : public CoordViewBase {};

}  // namespace Tamsine::UI
