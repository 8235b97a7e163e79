/*
 * Runs the bulk save and the single-picture save beneath it. The save loop first asks for album
 * permission, then opens a progress screen and walks the selected posts: it sets up the watermark
 * and rental label, renders each picture through the factory, composes it with header and footer,
 * and awaits its save before starting the next. One linked cancellation source joins the
 * presenter's end, the caller's token and the back button, and is checked after the waits inside
 * the loop. The loop is static and owns the shared state, so it can finish after the presenter has
 * gone.
 */
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/rendering/CanvasCaptureCreator.h"
#include "app/postsharing/Presenter.h"
#include "app/thumbnaildownload/ThumbnailDownloadModel.h"
#include "app/thumbnaildownload/ThumbnailDownloadViewModel.h"
#include "app/thumbnaildownload/presenter/ThumbnailDownloadPresenter.h"
#include "app/thumbnaildownload/presenter/ThumbnailDownloadPresenterState.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/postsharing/PostSharingProgressView.h"
#include "app/ui/postsharing/PostSharingWatermark.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/Screen.h"
#include "engine/platform/Gallery.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::ThumbnailDownload {

namespace {

// Runs at scope exit, also when a coroutine frame is destroyed early.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : f(std::move(f)) {}
    ~ScopeExit() { f(); }
    // A copy would run the same cleanup a second time.
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F f;
};

// The screen stays awake for the length of a run, whatever the way out.
class NeverSleepScope {
public:
    NeverSleepScope() { Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::NeverSleep); }
    // Sets the system's own setting, not the value found at the start, so when two scopes overlap
    // the first to end lets the screen sleep again.
    ~NeverSleepScope() { Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting); }
    NeverSleepScope(const NeverSleepScope&) = delete;
    NeverSleepScope& operator=(const NeverSleepScope&) = delete;
};

// Passed to the factory with each render of the run. It lives as long as the program, so a
// suspended render can go on reading it.
const std::vector<pb::ItemCategory> SavedDecoItemTypes{pb::GIPHY, pb::BALLOON, pb::TEXT, pb::HASH_TAG};

// The share of the run that is done, kept within 0 to 1: 3 of 4 gives 0.75, 5 of 4 gives 1, and a
// total of zero or less counts as finished instead of being divided by. Without the casts, 3 / 4
// would be the integer 0.
float Fraction(int done, int total) {
    if (total <= 0) return 1.0f;
    return std::clamp(static_cast<float>(done) / static_cast<float>(total), 0.0f, 1.0f);
}

}  // namespace

bool ThumbnailDownloadPresenter::CheckPermission() { return CheckPermission(*state); }

bool ThumbnailDownloadPresenter::CheckPermission(State& state) {
    const auto permission =
        Engine::Platform::Gallery::Instance().CheckPermission(Engine::Platform::GalleryPermissionType::Write);
    // Only an outright denial stops the save; every other answer lets it go on.
    if (permission != Engine::Platform::GalleryPermission::Denied) return true;
    Engine::Task<UI::DialogLayer*> dialog = state.layerHandler.ShowSimpleDialog(PostSharing::Presenter::PermissionDeniedText);
    // The dialog is not awaited, so the caller gets its false at once while the explanation is
    // still on show.
    dialog.Forget();
    return false;
}

Engine::Task<bool> ThumbnailDownloadPresenter::SaveImageAsync(std::shared_ptr<Engine::Texture2D> texture,
                                                             Engine::CancellationToken token) {
    return SaveImage(std::move(texture), std::move(token));
}

Engine::Task<bool> ThumbnailDownloadPresenter::SaveImage(std::shared_ptr<Engine::Texture2D> texture,
                                                        Engine::CancellationToken token) {
    // Filled by the gallery's callback and polled by the wait below. A failed save sets loaded as
    // well, so the wait ends on either result.
    struct Outcome {
        bool successSave = false;
        bool loaded = false;
    };
    // Shared with the callback, which may still come after a cancelled wait has let this coroutine
    // finish.
    auto outcome = std::make_shared<Outcome>();
    if (!texture || texture->IsBeingDestroyed() || token.IsCancellationRequested()) co_return false;
    try {
        Engine::Platform::Gallery::Instance().SaveImageToGallery(
            *texture, Engine::SystemInfo::productName(), PostSharing::ExportFileName(".png"),
            [outcome, token](bool success, const std::string&) {
                // After a cancellation the flags stay untouched and the token ends the wait
                // instead.
                if (token.IsCancellationRequested()) return;
                outcome->successSave = success;
                outcome->loaded = true;
            });
        Engine::Task<void> waiting = Engine::Tasks::WaitUntil([outcome] { return outcome->loaded; }, token);
        co_await waiting;
    } catch (const std::exception& error) {
        // A cancelled wait ends quietly, as does an album that could not be reached.
        if (!dynamic_cast<const Engine::OperationCanceledException*>(&error))
            Engine::Debug::LogWarning(std::string("A picture could not be saved to the album: ") + error.what());
    }
    // Still false when the wait was cancelled before a result came or the gallery threw.
    co_return outcome->successSave;
}

Engine::Texture2D* ThumbnailDownloadPresenter::Capture(Engine::RenderTexture* target, const Engine::Texture* post,
                                                      const Engine::Texture* header, const Engine::Texture* footer,
                                                      Engine::Texture2D* texture) {
    return PostSharing::Presenter::Capture(target, post, header, footer, texture, 1.0f);
}

// Composing is left to the post sharing presenter, so a change there changes the pictures saved
// here too.
std::shared_ptr<Engine::Texture2D> ThumbnailDownloadPresenter::CaptureOneFrame(const Engine::Texture* post,
                                                                              const Engine::Texture* header,
                                                                              const Engine::Texture* footer) {
    return PostSharing::Presenter::CaptureOneFrame(post, header, footer);
}

Engine::Task<bool> ThumbnailDownloadPresenter::SaveSelectedThumbsAsync(
    int totalCount, UI::PostSharingWatermark* watermark, Engine::GameObject* rentalPostTag,
    CanvasCapture::CanvasCaptureCreator* headerCaptureCreator,
    CanvasCapture::CanvasCaptureCreator* footerCaptureCreator, Engine::CancellationToken token) {
    // The watermark and the label are wrapped in references that are looked up again at each use,
    // as they may be destroyed while the loop is suspended. The two capture creators stay plain
    // pointers and must live until the run ends.
    return SaveSelectedThumbs(state, totalCount, Engine::ObjectRef<UI::PostSharingWatermark>(watermark),
                              Engine::ObjectRef<Engine::GameObject>(rentalPostTag), headerCaptureCreator,
                              footerCaptureCreator, std::move(token));
}

Engine::Task<bool> ThumbnailDownloadPresenter::SaveSelectedThumbs(
    std::shared_ptr<State> state, int totalCount, Engine::ObjectRef<UI::PostSharingWatermark> watermark,
    Engine::ObjectRef<Engine::GameObject> rentalPostTag, CanvasCapture::CanvasCaptureCreator* header,
    CanvasCapture::CanvasCaptureCreator* footer, Engine::CancellationToken token) {
    if (state->Gone() || !CheckPermission(*state)) co_return false;
    NeverSleepScope awake;

    // Held by shared pointer because the back handler below keeps it too. Cancelling it ends this
    // run only, not the presenter's other work.
    auto loopCts = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({state->Token(), token}));
    const Engine::CancellationToken loopToken = loopCts->Token();

    Engine::ObjectRef<UI::PostSharingProgressView> progress;
    // Declared before the subscriptions, so at the end of the run it acts after them: the back
    // handler is gone by the time the progress screen closes.
    ScopeExit closeProgress([&progress] {
        if (auto* open = progress.Get()) open->Dispose();
    });
    Engine::CancellationTokenRegistration closeOnCancel;
    Engine::Disposable backSubscription;
    ScopeExit unsubscribe([&backSubscription] { backSubscription.Dispose(); });

    try {
        auto adding = state->layerHandler.AddFirstAsync<UI::PostSharingProgressView>(
            LayerType::Front, SubLayerType::ExportDialog, state->disposable);
        UI::PostSharingProgressView* opened = co_await adding;
        if (opened && !opened->Closed()) {
            progress = Engine::ObjectRef<UI::PostSharingProgressView>(opened);
            // Captures the reference by value, so it has to be registered after progress is set.
            // It closes the screen at the cancellation, without waiting for the loop to reach its
            // next check.
            closeOnCancel = loopToken.Register([progress] {
                if (auto* open = progress.Get()) open->Dispose();
            });
            backSubscription = opened->BackObservable().Subscribe([loopCts](const Engine::Rx::Unit&) {
                if (!loopCts->IsCancellationRequested()) loopCts->Cancel();
            });
        }
        // The run may have been cancelled while the screen was opening. If no screen came but
        // nothing was cancelled, the save goes on without a progress bar.
        if (loopToken.IsCancellationRequested()) co_return false;

        float prevPercent = 0;
        int currentCount = 0;
        // Taken once before the loop, so deselecting finished posts below does not disturb the
        // walk.
        const auto selected = state->model.GetAllSelectedViewModels();
        for (const auto& vm : selected) {
            // Checked again here, since a post may have been deselected during the waits for
            // earlier ones.
            if (!vm || !vm->IsSelected().Value()) continue;
            if (auto* strip = watermark.Get()) strip->Setup(vm->UserName(), vm->UserId(), vm->OpponentName(), vm->IsMix(), vm->IsSwitch());
            const auto& thumbs = vm->PostThumbInfoList();
            // The first picture decides for the whole post; a post without pictures counts as not
            // rental.
            const bool isRental = !thumbs.empty() && thumbs.front() && thumbs.front()->IsRentalPost;
            if (auto* label = rentalPostTag.Get()) label->SetActive(isRental);

            // One wait per post is enough, because its pictures share the same strip and label.
            Engine::Task<void> settling = Engine::Tasks::DelayFrame(DecorationSettleFrames, loopToken);
            co_await settling;
            if (loopToken.IsCancellationRequested()) co_return false;

            int saved = 0;
            for (const auto& thumb : thumbs) {
                if (!thumb) continue;
                Engine::Task<void> rendering =
                    state->factory.CreateTextureAsync(vm->PostId(), thumb, true, loopToken, SavedDecoItemTypes);
                co_await rendering;
                if (loopToken.IsCancellationRequested()) co_return false;
                const std::shared_ptr<ThumbData> thumbData = thumb->thumbTex.Value();
                if (!thumbData || !thumbData->texture()) co_return false;
                // The header is optional and goes in as null when there is no creator; the footer
                // is required.
                const auto headerTex = header ? header->RenderTex() : nullptr;
                const auto footerTex = footer ? footer->RenderTex() : nullptr;
                // Without the strip the picture would go out unmarked.
                if (!footerTex) co_return false;
                std::shared_ptr<Engine::Texture2D> composed;
                {
                    // The source picture is held only while it is being read. The save that
                    // follows works on the composed one.
                    Engine::Disposable inUse = thumbData->Scope();
                    composed = CaptureOneFrame(thumbData->texture().get(), headerTex.get(), footerTex.get());
                    inUse.Dispose();
                }
                // Destroys the composed picture at the end of each pass, after its save has been
                // awaited, and also on the early return when that save fails. This keeps a long
                // run from piling up full pictures.
                ScopeExit release([composed] { Engine::Object::Destroy(composed.get()); });
                Engine::Task<bool> saving = SaveImage(composed, loopToken);
                const bool ok = co_await saving;
                if (!ok) co_return false;
                ++saved;
            }
            // Reached only when all of the post's pictures are saved, so a run that stops halfway
            // leaves the post selected for another try.
            vm->SetIsSelected(false);
            currentCount += saved;
            // Progress moves once per post but counts pictures: with a total of 4, a post of one
            // picture moves the bar from 0 to 0.25, and a following post of three from 0.25 to 1.
            const float percent = Fraction(currentCount, totalCount);
            if (auto* open = progress.Get()) open->UpdateProgress(prevPercent, percent);
            prevPercent = percent;
        }
        // Also the result when nothing was selected.
        co_return true;
    } catch (const Engine::OperationCanceledException&) {
        co_return false;
    } catch (const std::exception& error) {
        // Ends as a failed run: the caller shows the failure; the scopes above restore the rest.
        Engine::Debug::LogError(std::string("The bulk save stopped: ") + error.what());
        co_return false;
    }
}

}  // namespace Tamsine::ThumbnailDownload
