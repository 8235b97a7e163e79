/*
 * Decides, when the home scene runs its prompt check, whether to ask the user to link an account
 * or to review the app, and separately fetches the asset packages that the loaded posts need. The
 * prompts depend on saved records holding a start time and flags, which the button handlers change
 * and save. The waiting work runs in static coroutines that take the scene pointer and a shared
 * `alive` flag. That flag outlives the scene, so it has to be tested after a wait before the scene
 * is touched. The review check starts only once the linkage prompt has closed.
 */
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/asset/AssetHelper.h"
#include "app/asset/facade/LocalAssetService.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/TemporaryKey.h"
#include "app/home/HomeModel.h"
#include "app/home/HomePreloadPackages.h"
#include "app/home/HomeScene.h"
#include "app/post/HomePostModel.h"
#include "app/post/PostInfo.h"
#include "app/savedata/PromptDataAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/setting/SettingPresenter.h"
#include "app/system/IServiceProvider.h"
#include "app/ui/home/HomeDefine.h"
#include "app/ui/prompt/LinkageDialog.h"
#include "app/ui/prompt/ReviewDialog.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/device/InAppReviewUtility.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/TaskBridge.h"
#include "engine/scene/Component.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {

using SaveData::PromptData::PromptLinkageData;
using SaveData::PromptData::PromptReviewData;
using UI::HomeDefine;

namespace {

// Whole days since a wait began. A start later than now (the clock was set back, or a bad
// record) has not begun; one before any date the clock can show is long past.
std::int32_t DaysSincePromptBase(std::int64_t baseMillis) {
    // This test keeps negative spans away from the day calculation. A start one hour ahead of the
    // clock gives 0 days, so a threshold of one day or more is not met.
    if (baseMillis > TimeUtility::GetCurrentUnixTimestampMillis()) return 0;
    try {
        return TimeUtility::CalculateDaysElapsed(baseMillis);
    } catch (const Engine::ArgumentOutOfRangeException&) {
        // The largest value passes any `days >=` test, so such a record counts as due instead of
        // ending the whole check with an exception.
        return std::numeric_limits<std::int32_t>::max();
    }
}

// Waits until the prompt has closed (or is gone), or the scene object is destroyed.
template <class Dialog>
Engine::Task<void> WaitPromptClosed(Engine::ObjectRef<Dialog> dialog, Engine::CancellationToken destroyed) {
    // The raw pointer is used only before the coroutine suspends, because the dialog may be
    // destroyed during the wait.
    Dialog* open = dialog.Get();
    if (!open || open->Closed()) co_return;
    // The stream carries a bool, and true values are dropped. For the sequence true, false, the
    // task sees only the false.
    Engine::Task<bool> closing = Engine::TakeUntilDestroy(open->ClosingObservable(), *open)
                                     .Where([](bool starting) { return !starting; })
                                     .ToTask(destroyed, true);
    // Both exceptions count as the end of the wait, so the caller resumes normally and has to test
    // `alive` itself. Other exceptions pass through to it.
    try {
        co_await closing;
    } catch (const Engine::OperationCanceledException&) {
    } catch (const Engine::InvalidOperationException&) {
        // Destroyed without a close.
    }
}

// The prompt opened on the front layer, and whether it was open already (a second check
// meanwhile): an open one is waited for, not wired twice.
template <class Dialog>
struct OpenedPrompt {
    Engine::ObjectRef<Dialog> dialog;
    bool wasOpen = false;
};

template <class Dialog>
Engine::Task<OpenedPrompt<Dialog>> OpenPrompt(LayerHandler* layer, SubLayerType type) {
    Dialog::RegisterTemplate();
    const Dialog* before = layer->GetFirst<Dialog>(LayerType::Front, type);
    // The id is copied before the wait because the dialog behind `before` may be gone afterwards.
    // Zero stands for no dialog.
    const std::int32_t beforeId = before ? before->GetInstanceID() : 0;
    Engine::Task<Dialog*> opening = layer->AddAsync<Dialog>(LayerType::Front, type);
    OpenedPrompt<Dialog> opened;
    opened.dialog = Engine::ObjectRef<Dialog>(co_await opening);
    // Equal ids mean that AddAsync gave back the dialog found earlier: 7 before and 7 after is
    // true. With no dialog before, beforeId is 0 and the result is false whatever the new id is.
    opened.wasOpen = opened.dialog && beforeId != 0 && opened.dialog->GetInstanceID() == beforeId;
    co_return opened;
}

// The prompt goes with the load that opened it.
template <class Dialog>
void CloseWithLoad(Engine::CompositeDisposable& disposables, Engine::ObjectRef<Dialog> dialog) {
    // This may run long after the prompt was answered. Holding an ObjectRef and testing Closed()
    // makes it do nothing for a dialog that is destroyed or already closed.
    disposables.Add(Engine::Disposable::Create([dialog] {
        if (Dialog* open = dialog.Get(); open && !open->Closed()) open->Close(true);
    }));
}

}  // namespace

// Names come out in the order they are first met, each once: items that map to packages a, b, a
// give a, b. Null posts, null thumbs and empty names are skipped.
std::vector<std::string> PreloadPackageNames(const Post::Model& posts) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    const auto add = [&](const std::string& itemId) {
        std::string name;
        try {
            name = AssetHelper::GetAssetBundleName(itemId);
        } catch (const Engine::ArgumentException&) {
            // An id of a kind this client has no packages for: nothing to fetch.
            return;
        }
        // The set takes its own copy of the name, so the string can be moved into the result
        // afterwards. `second` is false for a name seen before.
        if (!name.empty() && seen.insert(name).second) names.push_back(std::move(name));
    };
    for (const Post::Model::PostInfoPtr& post : posts.PostInfos()) {
        if (!post) continue;
        for (const std::shared_ptr<Post::PostThumbInfo>& thumb : post->thumbInfos.Value()) {
            if (!thumb) continue;
            for (const Post::PostThumbAvatarInfo& avatar : thumb->postThumbAvatarInfos)
                for (const Coord::ClientEquippedItem& item : avatar.fashionItems) add(item.Id);
            // Origin avatars may wear items that the thumb's own avatars do not, so both lists are
            // walked. Packages they share are dropped by `seen`.
            for (const Post::PostThumbAvatarInfo& avatar : thumb->originPostThumbAvatarInfos)
                for (const Coord::ClientEquippedItem& item : avatar.fashionItems) add(item.Id);
            for (const Coord::ClientEquippedItem& item : thumb->roomItems) add(item.Id);
        }
    }
    return names;
}

// The coroutine gets its own copy of the `alive` pointer, so the flag can still be read after the
// scene is destroyed.
Engine::Task<void> HomeScene::RunPromptCheck(bool showPostToast, Engine::CancellationToken ct) {
    return RunPromptCheckCore(this, alive, showPostToast, ct);
}

Engine::Task<void> HomeScene::RunPromptCheckCore(HomeScene* self, std::shared_ptr<bool> alive, bool showPostToast,
                                                 Engine::CancellationToken ct) {
    if (!*alive || ct.IsCancellationRequested()) co_return;
    SaveData::LocalDbAccessor* db = self->LocalDbAccessor();
    Tamsine::TemporaryData* temporary = self->TemporaryData();
    if (!db || !temporary) co_return;
    SaveData::PromptData::PromptDataAccessor& prompts = db->PromptDataAccessor();
    const std::shared_ptr<PromptLinkageData> linkage = prompts.GetLinkageData();
    const std::shared_ptr<PromptReviewData> review = prompts.GetReviewData();
    const bool fromTitle = temporary->Get<bool>(TemporaryKey::TitleToHome, false);

    if (!linkage->IsComplete && fromTitle) {
        const std::int32_t days = DaysSincePromptBase(linkage->BaseTimeStampMillis);
        bool due = false;
        // The first prompt has a threshold of its own. If that were 3 days and the later one 30,
        // day 5 would be due with the flag unset but not with it set, and day 30 would be due
        // either way. The flag is set before the dialog opens, so a check running meanwhile
        // already uses the later threshold.
        if (!linkage->AlreadyFirstPrompt && days >= HomeDefine::FirstLinkagePromptDay) {
            linkage->AlreadyFirstPrompt = true;
            due = true;
        } else if (days >= HomeDefine::LinkagePromptDay) {
            due = true;
        }
        if (due) {
            Engine::Task<void> prompting = self->OpenLinkageDialog(linkage);
            co_await prompting;
            // The scene may have gone while the prompt was open. Stopping here keeps the review
            // prompt from being opened on it.
            if (!*alive || ct.IsCancellationRequested()) co_return;
        }
    }

    if (showPostToast && !review->NoShow) {
        const std::int32_t days = DaysSincePromptBase(review->BaseTimeStampMillis);
        // Enough posts and enough days are both required. Once the first show is done, only the
        // second pair of thresholds counts.
        if (!review->AlreadyFirstShow && review->PostCount >= HomeDefine::FirstReviewPromptPostCount &&
            days >= HomeDefine::FirstReviewPromptDay) {
            Engine::Task<void> prompting = self->OpenPromptReviewDialog(review);
            co_await prompting;
            // Set only after the dialog has closed, because Setup reads the old value while
            // opening. The coroutine holds the record through a shared pointer, so this write does
            // not need a living scene.
            review->AlreadyFirstShow = true;
        } else if (review->PostCount >= HomeDefine::ReviewPromptPostCount && days >= HomeDefine::ReviewPromptDay) {
            Engine::Task<void> prompting = self->OpenPromptReviewDialog(review);
            co_await prompting;
        }
    }
}

void HomeScene::SavePrompts() {
    if (SaveData::LocalDbAccessor* db = LocalDbAccessor()) db->PromptDataAccessor().Save();
}

Engine::Task<void> HomeScene::OpenLinkageDialog(std::shared_ptr<PromptLinkageData> data) {
    return OpenLinkageDialogCore(this, alive, std::move(data));
}

Engine::Task<void> HomeScene::OpenLinkageDialogCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                    std::shared_ptr<PromptLinkageData> data) {
    LayerHandler* layer = self->Layer();
    if (!*alive || !layer || !data) co_return;
    const Engine::CancellationToken destroyed = self->DestroyToken();
    OpenedPrompt<UI::Prompt::LinkageDialog> opened;
    {
        Engine::Task<OpenedPrompt<UI::Prompt::LinkageDialog>> opening =
            OpenPrompt<UI::Prompt::LinkageDialog>(layer, SubLayerType::LinkageDialog);
        opened = co_await opening;
    }
    const Engine::ObjectRef<UI::Prompt::LinkageDialog> dialog = opened.dialog;
    if (!dialog) co_return;
    const bool wasOpen = opened.wasOpen;
    // The scene went while the dialog was loading. Its buttons are not wired yet, so it is closed
    // here rather than left on screen without a handler.
    if (!*alive) {
        dialog->Close(true);
        co_return;
    }
    if (!wasOpen) {
        CloseWithLoad(self->Disposable(), dialog);
        // One button acts, once.
        auto answered = std::make_shared<bool>(false);
        Engine::TakeUntilDestroy(dialog->LaterBtnObs(), *dialog)
            .Subscribe([self, alive, dialog, data, answered](Engine::Rx::Unit) {
                if (*answered) return;
                *answered = true;
                if (UI::Prompt::LinkageDialog* open = dialog.Get()) open->Close(false);
                // The dialog closes in either case, but the record is changed and saved only while
                // the scene lives.
                if (!*alive) return;
                // Restarts the wait: a check made right after this counts 0 days.
                data->BaseTimeStampMillis = TimeUtility::GetCurrentUnixTimestampMillis();
                self->SavePrompts();
            });
        Engine::TakeUntilDestroy(dialog->SettingBtnObs(), *dialog)
            .Subscribe([self, alive, dialog, answered](Engine::Rx::Unit) {
                if (*answered) return;
                *answered = true;
                // This answer leaves the linkage record alone; only the other button moves its
                // start time.
                if (*alive) {
                    if (Setting::Presenter* setting = self->SettingPresenter()) setting->OpenAccountLinkPage();
                }
                if (UI::Prompt::LinkageDialog* open = dialog.Get()) open->Close(false);
            });
    }
    // Reached both by the caller that wired the dialog and by one that found it open. It returns
    // at once if the dialog has closed already.
    Engine::Task<void> closing = WaitPromptClosed(dialog, destroyed);
    co_await closing;
}

Engine::Task<void> HomeScene::OpenPromptReviewDialog(std::shared_ptr<PromptReviewData> data) {
    return OpenPromptReviewDialogCore(this, alive, std::move(data));
}

Engine::Task<void> HomeScene::OpenPromptReviewDialogCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                         std::shared_ptr<PromptReviewData> data) {
    LayerHandler* layer = self->Layer();
    if (!*alive || !layer || !data) co_return;
    const Engine::CancellationToken destroyed = self->DestroyToken();
    OpenedPrompt<UI::Prompt::ReviewDialog> opened;
    {
        Engine::Task<OpenedPrompt<UI::Prompt::ReviewDialog>> opening =
            OpenPrompt<UI::Prompt::ReviewDialog>(layer, SubLayerType::ReviewDialog);
        opened = co_await opening;
    }
    const Engine::ObjectRef<UI::Prompt::ReviewDialog> dialog = opened.dialog;
    if (!dialog) co_return;
    const bool wasOpen = opened.wasOpen;
    if (!*alive) {
        dialog->Close(true);
        co_return;
    }
    if (!wasOpen) {
        // False on the first show, since RunPromptCheckCore raises the flag only after this method
        // has finished.
        dialog->Setup(data->AlreadyFirstShow);
        CloseWithLoad(self->Disposable(), dialog);
        auto answered = std::make_shared<bool>(false);
        Engine::TakeUntilDestroy(dialog->LaterBtnObs(), *dialog)
            .Subscribe([self, alive, dialog, data, answered](Engine::Rx::Unit) {
                if (*answered) return;
                *answered = true;
                if (UI::Prompt::ReviewDialog* open = dialog.Get()) open->Close(false);
                if (!*alive) return;
                data->BaseTimeStampMillis = TimeUtility::GetCurrentUnixTimestampMillis();
                // Both conditions start over. With the count at 0 and the start at now, neither
                // new posts nor elapsed days alone bring the prompt back.
                data->PostCount = 0;
                self->SavePrompts();
            });
        Engine::TakeUntilDestroy(dialog->ReviewBtnObs(), *dialog)
            .Subscribe([self, alive, dialog, data, answered](Engine::Rx::Unit) {
                if (*answered) return;
                *answered = true;
                if (*alive) {
                    // The store's flow runs on by itself and only logs its errors.
                    Engine::Task<void> reviewing = App::Scripts::Utility::InAppReviewUtility::RequestReview();
                    reviewing.Forget();
                    // Set as soon as the request has been started, whatever comes of it, so the
                    // review prompt is not opened again by later checks.
                    data->NoShow = true;
                    self->SavePrompts();
                }
                if (UI::Prompt::ReviewDialog* open = dialog.Get()) open->Close(false);
            });
        Engine::TakeUntilDestroy(dialog->NoShowBtnObs(), *dialog)
            .Subscribe([self, alive, dialog, data, answered](Engine::Rx::Unit) {
                if (*answered) return;
                *answered = true;
                if (UI::Prompt::ReviewDialog* open = dialog.Get()) open->Close(false);
                if (!*alive) return;
                // The count and start time need no reset, because RunPromptCheckCore tests NoShow
                // before it looks at them.
                data->NoShow = true;
                self->SavePrompts();
            });
    }
    Engine::Task<void> closing = WaitPromptClosed(dialog, destroyed);
    co_await closing;
}

Engine::Task<void> HomeScene::PreloadAssetDownload() { return PreloadAssetDownloadCore(this, alive); }

Engine::Task<void> HomeScene::PreloadAssetDownloadCore(HomeScene* self, std::shared_ptr<bool> alive) {
    HomeModel* bundle = self->Model();
    IServiceProvider* provider = self->Provider();
    if (!*alive || !bundle) co_return;
    std::vector<std::string> names = PreloadPackageNames(bundle->HomePostModel());
    // Subscribers get the list even when there is no asset service. This has to come before the
    // download, which moves `names` away.
    self->preloadSubject.OnNext(names);
    LocalAssetService* service = provider ? provider->LocalAsset() : nullptr;
    if (!service) co_return;
    // Whether every package arrived does not matter here: the screens fetch what is missing.
    Engine::Task<bool> downloading = service->DownloadAssetAsync(std::move(names), self->DestroyToken());
    // Only cancellation, which the destroy token can cause, is swallowed. Other exceptions reach
    // whoever awaits the task.
    try {
        (void)co_await downloading;
    } catch (const Engine::OperationCanceledException&) {
    }
}

}  // namespace Tamsine::Home
