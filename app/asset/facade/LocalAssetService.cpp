/*
 * Lists the packages still to fetch, checks free space, asks the user and runs the download under
 * a gauge. DownloadConfirm and DownloadAssetAsync are separate steps; the second neither checks
 * space nor asks. A download gathers what it must undo in one shared scope, disposed by the token
 * or at the end. Content errors and a lost network reach the waiting coroutine through a shared
 * error.
 */
#include "app/asset/facade/LocalAssetService.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <utility>

#include "app/asset/facade/ILocalAssetContent.h"
#include "app/asset/facade/LoadProgress.h"
#include "app/ui/layer/ILocalAssetLayer.h"
#include "app/utility/device/StorageCapacity.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/input/Screen.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Tasks.h"
#include "framework/asset/LoadException.h"
#include "framework/net/GrpcClientException.h"

namespace Tamsine {

namespace {

const std::string errorTitleOfDownload = "エラー";
const std::string okLabelOfDownload = "OK";
const std::string noSpaceBodyOfDownload = "端末の容量が不足しています";
const std::string offlineBodyOfDownload = "ネットワークに接続されていません";
const std::string confirmTitleOfDownload = "ダウンロード";
const std::string confirmBodyOfDownload = "{0}MBのデータをダウンロードします。\nよろしいですか？";
const std::string yesLabelOfDownload = "はい";
const std::string cancelLabelOfDownload = "キャンセル";

bool NetworkLostOfDownload() {
    return Engine::Platform::Reachability::InternetReachability() == Engine::Platform::NetworkReachability::NotReachable;
}

// Opens a one-button error dialog; nobody waits for its button.
Engine::Task<void> ShowErrorOfDownload(ILocalAssetLayer& layer, std::string body) {
    Engine::Task<std::shared_ptr<ILocalAssetLayer::IDialog>> adding = layer.AddDialogAsync(LayerType::Front);
    std::shared_ptr<ILocalAssetLayer::IDialog> dialog = co_await adding;
    if (dialog) dialog->AddTitle(errorTitleOfDownload).AddBody(body).AddPositiveButton(okLabelOfDownload);
}

// The body is moved into the coroutine's own frame, so it outlives this call.
void OpenErrorOfDownload(ILocalAssetLayer& layer, std::string body) {
    Engine::Task<void> showing = ShowErrorOfDownload(layer, std::move(body));
    showing.Forget();
}

// The first button pressed; -1 for a dialog closed without one or a cancelled token.
Engine::Task<std::int32_t> FirstButtonOfDownload(const std::shared_ptr<ILocalAssetLayer::IDialog>& dialog,
                                                 Engine::CancellationToken token) {
    // A button, the end of the button stream and the token compete for this result. TrySetResult
    // keeps the first, so the stream ending after a press changes nothing.
    Engine::TaskCompletionSource<std::int32_t> pressed;
    Engine::CancellationTokenRegistration cancelled = token.Register([pressed]() mutable { pressed.TrySetResult(-1); });
    Engine::Disposable listening = dialog->ButtonObs().Subscribe(
        [pressed](std::int32_t index) mutable { pressed.TrySetResult(index); },
        [pressed]() mutable { pressed.TrySetResult(-1); });
    Engine::Task<std::int32_t> answer = pressed.GetTask();
    const std::int32_t index = co_await answer;
    listening.Dispose();
    co_return index;
}

// The state one download shares with its handlers.
struct DownloadCallOfService {
    Engine::CompositeDisposable scope;
    // Non-null ends the wait and makes the result false. A content error overwrites it; the other
    // sources fill it only when empty.
    std::exception_ptr error;
};

Engine::Task<bool> DownloadCoreOfService(ILocalAssetLayer& layer, ILocalAssetContent& asset,
                                         std::vector<std::string> names, Engine::CancellationToken token) {
    auto call = std::make_shared<DownloadCallOfService>();
    // Runs the undo steps at once on cancellation, so the code below tests the token before adding
    // more of them.
    Engine::CancellationTokenRegistration dropping = token.Register([call] { call->scope.Dispose(); });

    // Read first, since adding the view makes it exist. An open gauge is not set up again.
    const bool wasOpen = layer.Exists(LayerType::System, SubLayerType::AssetDownload);
    std::shared_ptr<ILocalAssetLayer::IAssetDownload> view;
    {
        Engine::Task<std::shared_ptr<ILocalAssetLayer::IAssetDownload>> opening = layer.AddAssetDownloadAsync();
        view = co_await opening;
    }
    if (view) {
        // Cancelled while the view was opening: the scope was disposed before it could hold this
        // view.
        if (token.IsCancellationRequested())
            view->Close();
        else
            call->scope.Add(Engine::Disposable::Create([view] { view->Close(); }));
    }

    if (!token.IsCancellationRequested()) {
        Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::NeverSleep);
        call->scope.Add(Engine::Disposable::Create([] { Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting); }));
        // Weak, because the call owns the scope and the scope this subscription; a strong capture
        // would make a cycle.
        std::weak_ptr<DownloadCallOfService> weakCall = call;
        call->scope.Add(asset.ErrorObservable().Subscribe([weakCall](const Brivel::Asset::LoadException& error) {
            if (auto owner = weakCall.lock()) owner->error = std::make_exception_ptr(error);
        }));
    }

    Engine::Task<void> download;
    if (!token.IsCancellationRequested()) {
        download = asset.LoadAssetBundlesAsync(LocalAssetService::DownloadParallelCount,
                                               LocalAssetService::DownloadOneFrameLimit, names, token);
        // Taken once this download's requests exist, so the gauge runs from 0 to 1 over it.
        if (view && !wasOpen && !token.IsCancellationRequested()) view->Setup(asset.GetProgress());
    }

    bool networkLost = false;
    Engine::Task<void> waiting = Engine::Tasks::WaitUntil(
        [&] {
            // Losing the network becomes an error here, so the wait ends even while the requests
            // still hang.
            if (!networkLost && !call->error && NetworkLostOfDownload()) {
                networkLost = true;
                call->error = std::make_exception_ptr(*Brivel::Net::GrpcClientException::CreateNotReachable());
            }
            return download.IsCompleted() || call->error != nullptr;
        },
        token);
    // Cancellation merely ends the wait; the token is read again below for the result.
    try {
        co_await waiting;
    } catch (const Engine::OperationCanceledException&) {
    }
    if (download.IsFaulted()) {
        Engine::Debug::LogException(download.Exception());
        if (!call->error) call->error = download.Exception();
    }

    const bool arrived = !token.IsCancellationRequested() && !call->error;
    // Reachability is asked again, so a cancelled download also shows the dialog when offline, and
    // a connection already back shows none.
    if (!arrived && NetworkLostOfDownload()) OpenErrorOfDownload(layer, offlineBodyOfDownload);
    call->scope.Dispose();
    // An error ends the wait without cancelling the download, which may still be running.
    if (!download.IsCompleted()) download.Forget();
    co_return arrived;
}

}  // namespace

LocalAssetService::LocalAssetService(ILocalAssetLayer& layer, ILocalAssetContent& asset,
                                     std::vector<std::string> defaultKeys, std::vector<std::string> excludeKeys)
    : layer_(layer), asset_(asset), defaultKeys_(std::move(defaultKeys)), excludeKeys_(std::move(excludeKeys)) {}

std::vector<std::string> LocalAssetService::GetNonCacheAssetBundles() {
    std::vector<std::string> names;
    std::set<std::string> seen;
    // The set copies the name before it is moved out; a, b, a gives a, b.
    for (auto& name : asset_.GetNotCachedAssetBundles(defaultKeys_, excludeKeys_))
        if (seen.insert(name).second) names.push_back(std::move(name));
    return names;
}

double LocalAssetService::CalcDownloadSize(const std::vector<std::string>& names) { return asset_.CalcDownloadSize(names); }

std::string LocalAssetService::SizeText(double megabytes) {
    // A decimal point whatever the device's language.
    return Engine::Format(Engine::CultureInfo::InvariantCulture(), "{0}", megabytes);
}

Engine::Task<bool> LocalAssetService::DownloadConfirm(std::vector<std::string> names, double storageBuffer,
                                                      Engine::CancellationToken token) {
    if (names.empty()) co_return false;
    const double size = CalcDownloadSize(names);
    // Comes before the small-size shortcut, so a tiny download needs room too. For 12.5 MB and a
    // buffer of 100, 112.5 MB free is enough and 112.4 is not.
    if (StorageCapacity::GetFreeDiscSpaceMb() < size + storageBuffer) {
        OpenErrorOfDownload(layer_, noSpaceBodyOfDownload);
        co_return false;
    }
    if (size < 1.0) co_return true;

    std::shared_ptr<ILocalAssetLayer::IDialog> dialog;
    {
        Engine::Task<std::shared_ptr<ILocalAssetLayer::IDialog>> adding = layer_.AddDialogAsync(LayerType::Front);
        dialog = co_await adding;
    }
    if (!dialog || token.IsCancellationRequested()) co_return false;
    std::string body = confirmBodyOfDownload;
    // The text must hold the placeholder: without it find gives npos and replace throws
    // out_of_range.
    body.replace(body.find("{0}"), 3, SizeText(size));
    dialog->AddTitle(confirmTitleOfDownload).AddBody(body).SetupTwoButton(yesLabelOfDownload, cancelLabelOfDownload);
    Engine::Task<std::int32_t> answering = FirstButtonOfDownload(dialog, token);
    const std::int32_t pressed = co_await answering;
    // 0 is the yes button; cancel and -1 give false. The token may have fired since the press.
    co_return pressed == 0 && !token.IsCancellationRequested();
}

Engine::Task<bool> LocalAssetService::DownloadAssetAsync(std::vector<std::string> names, Engine::CancellationToken token) {
    // Must come before the move below, which gives the list away.
    downloadStartSubject_.OnNext(names);
    return DownloadCoreOfService(layer_, asset_, std::move(names), token);
}

}  // namespace Tamsine
