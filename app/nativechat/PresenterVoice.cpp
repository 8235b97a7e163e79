// The bar's sticker and voice buttons: the picker, the recorder and voice sends.

#include <exception>
#include <utility>

#include "app/asset/cache/ChatVoiceLoader.h"
#include "app/audio/AudioClipWavEncoder.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/nativechat/Model.h"
#include "app/nativechat/Presenter.h"
#include "app/nativechat/PresenterOpening.h"
#include "app/network/AwsFileUploader.h"
#include "app/stamp/Presenter.h"
#include "app/ui/chat/voice/VoiceRecordView.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/utility/ZipUtility.h"
#include "engine/core/Debug.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"
#include "proto/upload.pb.h"

namespace Tamsine::NativeChat {

namespace {

using UI::Chat::Voice::VoiceRecordView;

constexpr const char* VoiceEntryName = "voice.wav";
constexpr const char* MicrophoneRefusedText =
    "マイクへのアクセスができません\n\n端末設定からアクセスを許可すると\n利用できるようになります";

// Rethrowing is how the message is read back out of an exception_ptr. A thrown type outside
// std::exception has no what(), hence the fixed text. The pointer must not be null; the callers
// here pass the current exception from inside a catch block.
std::string What(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

// ---- the picker

void Presenter::OpenStamp() {
    // stampOpening drops further taps while a picker is still loading, so one wait cannot stack a
    // second picker.
    if (disposed || !view.Get() || stampOpening) return;
    OpenStampAsync().Forget();
}

Engine::Task<void> Presenter::OpenStampAsync() {
    // This copy of the flag outlives the presenter. After a wait it is read before any member,
    // because the presenter may be destroyed by then; even the reset of stampOpening has to come
    // after that check.
    const std::shared_ptr<bool> live = alive;
    stampOpening = true;
    Stamp::Presenter::StampViewObs picker;
    try {
        Engine::Task<Stamp::Presenter::StampViewObs> opening = stampPresenter.OpenStampView(false, {});
        picker = co_await opening;
    } catch (...) {
        Engine::Debug::LogWarning("The sticker picker did not open: " + What(std::current_exception()));
    }
    if (!*live) co_return;
    stampOpening = false;
    if (!picker.layer) co_return;
    // The chat can close while the picker loads. The picker is then closed here, before the bar is
    // hidden or anything is subscribed.
    if (disposed || !view.Get()) {
        stampPresenter.CloseStampView();
        co_return;
    }
    // Held by both the presenter's disposable and the closing handler, so the scope ends with
    // whichever comes first: the picker starting to close or the disposable going away.
    auto scope = std::make_shared<Engine::Disposable>(FrontLayerScope());
    disposable->Add(*scope);
    SetBarShown(false);
    disposable->Add(StartsClosing(picker.ClosingObs).Subscribe([this, live, scope](Engine::Rx::Unit) {
        // Comes before the live check because the lambda holds the scope itself; uncovering the
        // bar needs a living presenter and an existing view.
        scope->Dispose();
        if (*live && view.Get()) UncoverBar();
    }));
    disposable->Add(picker.SelectedGifObs.Subscribe([this, live](const std::string& url) {
        if (*live && view.Get()) model.SendGiphy(url);
    }));
}

// ---- the recorder

void Presenter::OpenVoiceRecorder() {
    if (disposed || !view.Get() || recorderOpening) return;
    // Voice goes out only in an encrypted archive, so a room without a password has none.
    if (!model.IsEnabledVoice() || model.VoiceEncryptPass().empty()) return;
    OpenVoiceRecorderAsync().Forget();
}

Engine::Task<void> Presenter::OpenVoiceRecorderAsync() {
    const std::shared_ptr<bool> live = alive;
    // Stays set across both waits, the microphone question and the loading of the recorder. Each
    // exit on a living presenter clears it; one that did not would leave OpenVoiceRecorder
    // returning early from then on.
    recorderOpening = true;
    bool usable = false;
    try {
        Engine::Task<bool> asking = VoiceRecordView::CanUseMicrophone();
        // A throw leaves usable false, so a failed question ends in the same dialog as a refusal.
        usable = co_await asking;
    } catch (...) {
        Engine::Debug::LogWarning("The microphone could not be asked for: " + What(std::current_exception()));
    }
    if (!*live) co_return;
    if (disposed || !view.Get()) {
        recorderOpening = false;
        co_return;
    }
    if (!usable) {
        recorderOpening = false;
        ShowOpeningDialog("", MicrophoneRefusedText);
        co_return;
    }
    VoiceRecordView* recorder = nullptr;
    try {
        Engine::Task<VoiceRecordView*> adding =
            layerHandler.AddFirstAsync<VoiceRecordView>(LayerType::Front, SubLayerType::VoiceRecordView, disposable);
        recorder = co_await adding;
    } catch (...) {
        Engine::Debug::LogWarning("The voice recorder did not open: " + What(std::current_exception()));
    }
    if (!*live) co_return;
    recorderOpening = false;
    if (!recorder) co_return;
    if (disposed || !view.Get()) {
        recorder->Dispose();
        co_return;
    }
    auto scope = std::make_shared<Engine::Disposable>(FrontLayerScope());
    disposable->Add(*scope);
    SetBarShown(false);
    // TakeUntilDestroy ends this subscription with the chat view, so the handler tests only live,
    // where the picker's handler tests the view as well.
    disposable->Add(Engine::TakeUntilDestroy(StartsClosing(recorder->ClosingObservable()), *view.Get())
                        .Subscribe([this, live, scope](Engine::Rx::Unit) {
                            scope->Dispose();
                            if (*live) UncoverBar();
                        }));
    disposable->Add(recorder->ClipSendObs().Subscribe([this, live](const std::shared_ptr<Engine::AudioClip>& clip) {
        if (*live) SendVoice(clip);
    }));
}

// ---- voice sends

void Presenter::SendVoice(std::shared_ptr<Engine::AudioClip> audioClip) {
    // Built before the checks so that refusals go through ReportVoice too. The order of the checks
    // picks the reason: a missing clip in a closed chat is reported as "empty", not "closed".
    auto send = std::make_shared<VoiceSend>();
    // The room is taken now: the archive goes to it or nowhere.
    send->opening = current;
    send->sendMid = model.SendMid();
    send->roomId = model.RoomId();
    if (disposed) {
        ReportVoice(*send, false, {}, "disposed");
        return;
    }
    if (!audioClip) {
        ReportVoice(*send, false, {}, "empty");
        return;
    }
    if (!view.Get() || send->sendMid.empty()) {
        ReportVoice(*send, false, {}, "closed");
        return;
    }
    if (model.VoiceEncryptPass().empty()) {
        ReportVoice(*send, false, {}, "nopassword");
        return;
    }
    // Listed before the coroutine starts, so that a report made from it finds the entry to erase.
    voiceSends.push_back(send);
    SendVoiceAsync(send, std::move(audioClip)).Forget();
}

Engine::Task<void> Presenter::SendVoiceAsync(std::shared_ptr<VoiceSend> send, std::shared_ptr<Engine::AudioClip> audioClip) {
    const std::shared_ptr<bool> live = alive;
    // Password and token are taken before the first wait, so a later change of room or of token
    // source does not alter this send.
    const std::string password = model.VoiceEncryptPass();
    const Engine::CancellationToken token = cancellationTokenSource->Token();
    ZipUtility::Bytes zip;
    try {
        Engine::Task<std::vector<std::uint8_t>> encoding = Audio::AudioClipWavEncoder::ToWav(audioClip, true);
        std::vector<std::uint8_t> wav = co_await encoding;
        // A send settled during a wait has already had its report, so the work stops without
        // another one.
        if (!*live || send->settled) co_return;
        Engine::Task<ZipUtility::Bytes> packing = ZipUtility::FileToZipBytes(VoiceEntryName, std::move(wav), password);
        zip = co_await packing;
    } catch (...) {
        Engine::Debug::LogWarning("A voice message could not be packed: " + What(std::current_exception()));
    }
    if (!*live || send->settled) co_return;
    // Covers a throw while encoding or packing as well as an empty result: both leave zip empty.
    if (zip.empty()) {
        ReportVoice(*send, false, {}, "empty");
        co_return;
    }
    if (!uploader) {
        ReportVoice(*send, false, {}, "upload");
        co_return;
    }
    std::optional<std::string> url;
    try {
        // The body is the encrypted archive, not the plain recording. With true for caching, the
        // uploader adds Cache-Control max-age=604800.
        Engine::Task<std::optional<std::string>> uploading = uploader->UploadWavAsync(
            std::string(zip.begin(), zip.end()), pb::UploadType::VOICE_CHAT, true, token);
        url = co_await uploading;
    } catch (...) {
        Engine::Debug::LogWarning("A voice message was not uploaded: " + What(std::current_exception()));
    }
    if (!*live || send->settled) co_return;
    // Tested before the address, because a cancelled upload also comes back without one and would
    // otherwise be reported as "upload".
    if (token.IsCancellationRequested() || disposed) {
        ReportVoice(*send, false, {}, "disposed");
        co_return;
    }
    if (!url || url->empty()) {
        ReportVoice(*send, false, {}, "upload");
        co_return;
    }
    // Sent only into the chat the clip was recorded in, and only while it is still open there.
    const std::shared_ptr<Opening> opening = send->opening.lock();
    if (!view.Get()) {
        Engine::Debug::LogWarning("A voice message was dropped: its chat closed while it uploaded.");
        ReportVoice(*send, false, {}, "closed");
        co_return;
    }
    // An expired opening counts as replaced. The ids are compared too, since the model may have
    // moved to another room while the opening stayed the same.
    if (!opening || !IsCurrent(opening) || !opening->IsViewOpen() || model.SendMid() != send->sendMid ||
        model.RoomId() != send->roomId) {
        Engine::Debug::LogWarning("A voice message was dropped: another chat is open now.");
        ReportVoice(*send, false, {}, "room");
        co_return;
    }
    // The archive is cached under its address before the message goes out, so the entry exists by
    // the time the message does.
    chatVoiceLoader.AddVoice(zip, *url);
    if (!model.SendVoice(*url)) {
        ReportVoice(*send, false, {}, "room");
        co_return;
    }
    ScrollToBottom();
    ReportVoice(*send, true, *url, {});
}

// Settles a send exactly once; later calls return at the first line. The flag is set and the entry
// erased before subscribers run, so a handler that reaches back in finds the send finished. The
// caller must hold its own reference, since erasing drops the list's.
void Presenter::ReportVoice(VoiceSend& send, bool sent, std::string url, std::string reason) {
    if (send.settled) return;
    send.settled = true;
    std::erase_if(voiceSends, [&](const std::shared_ptr<VoiceSend>& held) { return held.get() == &send; });
    voiceSendSubject.OnNext({sent, std::move(url), std::move(reason)});
}

}  // namespace Tamsine::NativeChat
