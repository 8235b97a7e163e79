#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"

namespace Brivel::UI {
class NativeText;
}
namespace Engine {
class GameObject;
class HorizontalLayoutGroup;
class RawImage;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {

class CommonHeader;
class ExButton;
class ExRawImage;
class ExTmpText;
class ExToggle;

// One caption hashtag of the post dialog: "#name" cut to maxTagNameWidth, and a close button.
class CoordPostDialogTagItem : public Engine::MonoBehaviour {
public:
    static constexpr const char* Suffix = "...";
    // Room around the name and the close button's width; the chip is as wide as its content.
    static constexpr float SidePadding = 20;
    static constexpr float CloseWidth = 48;
    static constexpr float Height = 56;

    // Set by the template.
    Engine::ObjectRef<Brivel::UI::NativeText> tagNameText;
    Engine::ObjectRef<ExButton> closeButton;
    // 0 or less: never shortened.
    float maxTagNameWidth = 400;

    void SetTagName(const std::string& name);
    Engine::Rx::Observable<Engine::Rx::Unit> CloseButtonObservable() const;
    // What the chip shows, and its width after SetTagName.
    std::string Text() const;
    float Width() const;
};

// The post dialog ("UI/Coord/CoordPostDialog", CoordPostDialog 52).
class CoordPostDialog final : public CoordViewBase, public ICoordPostDialog {
public:
    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<Engine::GameObject> rentalLabel;
    Engine::ObjectRef<Engine::RectTransform> thumbnailRoot;
    Engine::Template<ExRawImage> thumbnailItemPrefab;
    // The width of a thumbnail cell, as the template makes it.
    float thumbnailItemWidth = 0;
    Engine::ObjectRef<Engine::HorizontalLayoutGroup> thumbnailLayoutGroup;
    Engine::ObjectRef<Brivel::UI::NativeText> captionBodyText;
    Engine::ObjectRef<ExButton> editCaptionBodyButton;
    Engine::ObjectRef<Engine::GameObject> noCaptionBodyObject;
    Engine::ObjectRef<Engine::RectTransform> captionTagRoot;
    Engine::Template<CoordPostDialogTagItem> captionTagItemPrefab;
    Engine::ObjectRef<ExButton> addCaptionTagButton;
    Engine::ObjectRef<Engine::GameObject> captionTagCautionObject;
    Engine::ObjectRef<Engine::GameObject> addTagLabelObject;
    Engine::ObjectRef<Engine::GameObject> collabOptionRoot;
    Engine::ObjectRef<ExTmpText> switchStatus;
    Engine::ObjectRef<ExTmpText> pairStatus;
    Engine::ObjectRef<ExButton> changeButton;
    Engine::ObjectRef<ExButton> okButton;
    Engine::ObjectRef<ExButton> draftButton;
    Engine::ObjectRef<Engine::GameObject> avatarSaveOptionRoot;
    Engine::ObjectRef<ExToggle> avatarSaveToggle;
    Engine::ObjectRef<Engine::GameObject> tagCampaignBadge;
    Engine::ObjectRef<Engine::RectTransform> saveTutorialPosRectTransform;
    // The scrolled column and its sections, stacked top to bottom in this order when shown.
    Engine::ObjectRef<Engine::RectTransform> bodyContent;
    std::vector<Engine::ObjectRef<Engine::RectTransform>> sections;
    // The tag section: its fixed part above the chips, the chips' spacing and the caution's room.
    float tagSectionTop = 64;
    float tagSpacing = 12;
    float tagCautionHeight = 44;
    Engine::ObjectRef<Engine::RectTransform> tagSection;
    // The post button's place beside the draft button; alone it takes the middle.
    float okOffsetWithDraft = 0;

    Engine::Rx::Subject<Engine::Rx::Unit> editCaptionBodySubject, addCaptionTagSubject, okSubject, draftSubject,
        changeSubject;
    Engine::Rx::Subject<std::string> deleteCaptionTagSubject;

    CoordPostDialog();
    ~CoordPostDialog() override;

    static void RegisterTemplates();

    void Setup(const PostSettingData& setting, bool isRental, bool isCollab, bool isTwin, bool isMulti,
               bool showDraftButton, std::function<bool()> isCampaign) override;
    void ShowAvatarSaveOption() override;
    void SetThumbnail(const std::vector<std::shared_ptr<Engine::Texture>>& textures) override;
    void SetCaptionBody(const std::string& text) override;
    void SetCaptionTag(const std::vector<std::string>& tags) override;
    bool ShouldSaveAvatar() const override;
    Engine::RectTransform* SaveTutorialPosRectTransform() const override { return saveTutorialPosRectTransform.Get(); }
    Engine::Rx::Observable<Engine::Rx::Unit> EditCaptionBodyObservable() override { return editCaptionBodySubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> AddCaptionTagObservable() override { return addCaptionTagSubject; }
    Engine::Rx::Observable<std::string> DeleteCaptionTagObservable() override { return deleteCaptionTagSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OkObservable() override { return okSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> DraftObservable() override { return draftSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> ChangeObservable() override { return changeSubject; }

    // A finger on the dialog's controls (tests and the probe). PressOk emits even while a cover
    // lies over the dialog; the others act as a tap does.
    void PressOk();
    void PressBack();
    void PressEditCaption();
    void PressAddTag();
    // The close button of the tag chip at `index`; nothing out of range.
    void PressDeleteTag(std::size_t index);
    void PressChange();
    void PressDraft();
    void SetAvatarSaveToggle(bool on);
    // What the dialog shows.
    std::string CaptionText() const;
    bool IsNoCaptionShown() const;
    // The chips' texts ("#tag", cut with "..."), in order.
    std::vector<std::string> TagTexts() const;
    bool IsAddTagEnabled() const;
    bool IsTagCautionShown() const;
    bool IsCollabOptionShown() const;
    std::string SwitchLabel() const;
    std::string PairLabel() const;
    bool IsChangeShown() const;
    bool IsAvatarSaveShown() const;
    bool IsDraftShown() const;
    bool IsRentalLabelShown() const;
    bool IsCampaignBadgeShown() const;
    std::size_t ThumbnailCount() const;
    // The chips as laid out (tests).
    const std::vector<Engine::ObjectRef<CoordPostDialogTagItem>>& TagItems() const { return tagItems; }

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    // Puts the chips and the add-tag label in rows within the tag root's width, then stacks the
    // shown sections.
    void LayoutTags();
    void LayoutSections();

    std::vector<Engine::ObjectRef<ExRawImage>> thumbnailCells;
    std::vector<Engine::ObjectRef<CoordPostDialogTagItem>> tagItems;
    Engine::CompositeDisposable tagSubscriptions;
    Engine::CompositeDisposable openSubscriptions;
};

}  // namespace Tamsine::UI
