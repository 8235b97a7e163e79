#include "app/coord/presenter/CoordFinishPresenter.h"

#include "app/define/LayerType.h"
#include "app/hashtag/HashTagService.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/coord/CoordPostViews.h"

namespace Tamsine::Coord {

namespace {

constexpr const char* HideCampaignBodyOfPost = "ハッシュタグ候補から\nキャンペーンハッシュタグを削除します";

UI::DialogLayer* OpenOfPost(const Engine::ObjectRef<UI::DialogLayer>& ref) {
    UI::DialogLayer* view = ref.Get();
    return view && !view->Closed() ? view : nullptr;
}

// Asks whether to take the campaign tag out of the suggestions; the dialog goes with the presenter.
Engine::Task<void> OpenHideCampaignDialogOfPost(std::shared_ptr<bool> alive, LayerHandler& layerHandler,
                                              HashTag::HashTagService* service,
                                              std::shared_ptr<Engine::CompositeDisposable> owner, std::int64_t tagId) {
    auto opening = layerHandler.AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await opening;
    if (!*alive || !dialog) co_return;
    if (owner->IsDisposed()) {
        dialog->Close(true);
        co_return;
    }
    owner->Add(Engine::Disposable::Create([ref = Engine::ObjectRef<UI::DialogLayer>(dialog)] {
        if (UI::DialogLayer* open = OpenOfPost(ref)) open->Close(true);
    }));
    dialog->AddBody(HideCampaignBodyOfPost).SetupTwoButton("OK", "キャンセル");
    owner->Add(dialog->ButtonObs().Subscribe([alive, service, tagId](const std::int32_t& index) {
        if (*alive && service && index == 0) service->HideCampaign(tagId);
    }));
}

}  // namespace

Engine::Task<void> CoordFinishPresenter::OpenPostPreviewAsync() { return OpenPostPreviewCore(alive, this); }

Engine::Task<void> CoordFinishPresenter::OpenPostPreviewCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self) {
    (void)alive;
    (void)self;
    co_return;
}

void CoordFinishPresenter::OpenPostDialog() { OpenPostDialogCore(alive, this).Forget(); }

Engine::Task<void> CoordFinishPresenter::OpenPostDialogCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self) {
    (void)alive;
    (void)self;
    co_return;
}

void CoordFinishPresenter::SaveCoord(bool shouldSaveAvatar, std::string captionBody,
                                     std::vector<std::string> captionTags) {
    SaveCoordCore(alive, this, shouldSaveAvatar, std::move(captionBody), std::move(captionTags)).Forget();
}

Engine::Task<void> CoordFinishPresenter::SaveCoordCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                                       bool shouldSaveAvatar, std::string captionBody,
                                                       std::vector<std::string> captionTags) {
    (void)alive;
    (void)self;
    (void)shouldSaveAvatar;
    (void)captionBody;
    (void)captionTags;
    co_return;
}

void CoordFinishPresenter::ShowNotAllowedPublishOptionMashUp() {}
void CoordFinishPresenter::ShowNotAllowedPublishOptionMix() {}

std::string CoordFinishPresenter::NotAllowedPublishOptionText(bool isMashup, pb::MixMashUpPublishOption::Enum option) {
    (void)isMashup;
    (void)option;
    return {};
}

std::string CoordFinishPresenter::PostResultText(std::int32_t result) {
    (void)result;
    return {};
}

void CoordFinishPresenter::ChangeTagCampaignStatus() {}

// The least form: the dialog and the service call; the text field is not hidden under it yet.
void CoordFinishPresenter::OpenConfirmHideTagCampaign(std::int64_t hashTagId) {
    HashTag::HashTagService* service = services.hashTagService;
    if (!service || disposed) return;
    OpenHideCampaignDialogOfPost(alive, layerHandler, service, disposable, hashTagId).Forget();
}

UI::CoordPostDialog* CoordFinishPresenter::PostDialog() const {
    UI::CoordPostDialog* view = postDialog.Get();
    return view && !view->Closed() ? view : nullptr;
}

void CoordFinishPresenter::SetupPostSide(UI::CoordConfirm& view, const std::shared_ptr<Engine::CompositeDisposable>& screen) {
    (void)view;
    (void)screen;
}

void CoordFinishPresenter::ReturnHome(const pb::NewPostResponse& response) { (void)response; }

}  // namespace Tamsine::Coord
