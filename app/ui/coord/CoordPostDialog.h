#pragma once

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The post dialog ("UI/Coord/CoordPostDialog", CoordPostDialog 52).
class CoordPostDialog final : public CoordViewBase, public ICoordPostDialog {
public:
    Engine::Rx::Subject<Engine::Rx::Unit> editCaptionBodySubject, addCaptionTagSubject, okSubject, draftSubject,
        changeSubject;
    Engine::Rx::Subject<std::string> deleteCaptionTagSubject;
    bool shouldSaveAvatar = false;

    void Setup(const PostSettingData& setting, bool isRental, bool isCollab, bool isTwin, bool isMulti,
               bool showDraftButton, std::function<bool()> isCampaign) override;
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

}  // namespace Tamsine::UI
