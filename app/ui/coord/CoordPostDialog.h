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

    // A finger on the dialog's controls (tests and the probe). PressOk emits even while a cover
    // lies over the dialog; the others act as a tap does.
    void PressOk() { okSubject.OnNext({}); }
    void PressBack() { Close(false); }
    void PressEditCaption() { editCaptionBodySubject.OnNext({}); }
    void PressAddTag() { addCaptionTagSubject.OnNext({}); }
    // The close button of the tag chip at `index`; nothing out of range.
    void PressDeleteTag(std::size_t index) { (void)index; }
    void PressChange() { changeSubject.OnNext({}); }
    void PressDraft() { draftSubject.OnNext({}); }
    void SetAvatarSaveToggle(bool on) { shouldSaveAvatar = on; }
    // What the dialog shows.
    std::string CaptionText() const { return {}; }
    bool IsNoCaptionShown() const { return false; }
    // The chips' texts ("#tag", cut with "..."), in order.
    std::vector<std::string> TagTexts() const { return {}; }
    bool IsAddTagEnabled() const { return false; }
    bool IsTagCautionShown() const { return false; }
    bool IsCollabOptionShown() const { return false; }
    std::string SwitchLabel() const { return {}; }
    std::string PairLabel() const { return {}; }
    bool IsChangeShown() const { return false; }
    bool IsAvatarSaveShown() const { return false; }
    bool IsDraftShown() const { return false; }
    bool IsRentalLabelShown() const { return false; }
    bool IsCampaignBadgeShown() const { return false; }
    std::size_t ThumbnailCount() const { return 0; }
};

}  // namespace Tamsine::UI
