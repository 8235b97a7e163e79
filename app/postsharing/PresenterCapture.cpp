/*
 * Draws a post, an optional header and a footer into one render texture, and turns that into a
 * still texture or an mp4 in the temporary cache folder. The video path opens a progress dialog,
 * runs the frame loop, then keeps the file, deletes it or reports a failure by toast. Its
 * coroutines hold the shared state and the textures by value and never use the presenter itself,
 * so they can go on after it is gone; the state is therefore asked again after waits. The dialog's
 * back event and the presenter's token meet in one linked source, which the loop polls before each
 * frame.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/postsharing/Presenter.h"
#include "app/postsharing/PresenterState.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/postsharing/PostSharingProgressView.h"
#include "app/utility/TaskExtension.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/render/GL.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "framework/media/TextureRecorder.h"

namespace Tamsine::PostSharing {

namespace {

// One frame's step in whole milliseconds (41), as the recorder stamps it.
constexpr std::int64_t FrameMilSec = static_cast<std::int64_t>(Presenter::MovieOneFrameSec * 1000);
// The loop runs one step past the nominal length, so the video is never shorter than it.
constexpr std::int64_t LastFrameMilSec = Presenter::MovieLengthMilSec + FrameMilSec;

// Runs at scope exit, also when a coroutine frame is destroyed early.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : f(std::move(f)) {}
    // The destructor is implicitly noexcept, so the action must not throw: an exception leaving it
    // would end the program.
    ~ScopeExit() { f(); }
    // A copy would run the action a second time.
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F f;
};

// Rounds to the nearest whole pixel; under the default rounding mode a tie goes to the even
// number, so 101 at scale 0.5 is 50.5 and gives 50, while 103 gives 52.
int ScaledSide(int pixels, float scale) {
    const float rounded = std::nearbyint(static_cast<float>(pixels) * scale);
    // Checked before the cast, because converting a NaN or an out-of-range float to int is
    // undefined. A source side of 0 ends here too.
    if (!std::isfinite(rounded) || rounded < 1 || rounded > static_cast<float>(Engine::Texture::MaxSize))
        throw Engine::ArgumentException("The video frame's side is out of range.");
    return static_cast<int>(rounded);
}

bool IsExportFileName(const std::string& name) {
    // 14 digits and the 4 characters of ".mp4" make 18, so "12345678901234.mp4" passes and a .png
    // does not. The size is tested first because compare throws when its start lies past the end
    // of a shorter name.
    if (name.size() != 18 || name.compare(14, 4, ".mp4") != 0) return false;
    return std::all_of(name.begin(), name.begin() + 14, [](char c) { return c >= '0' && c <= '9'; });
}

// An empty path means there is nothing to delete. A file that is already gone sets no error, so
// only a real failure is logged, and nothing is thrown.
void DeleteFile(const std::string& path) {
    if (path.empty()) return;
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) Engine::Debug::LogWarning("An exported video could not be deleted: " + error.message());
}

}  // namespace

// The pattern gives 4+2+2+2+2+2 = 14 digits. IsExportFileName recognises exactly this shape with
// ".mp4", so the two must change together.
std::string ExportFileName(const char* extension) {
    return Engine::DateTime::Now().ToString("yyyyMMddHHmmss", Engine::CultureInfo::InvariantCulture()) + extension;
}

// Looks only at the top level of the folder and picks files by name alone. It does not consult
// lastExportPath, so a call while a video preview is open would take that preview's file as well.
void Presenter::DeleteLeftExports() {
    std::error_code error;
    const std::filesystem::path folder = Engine::Paths::temporaryCachePath();
    // A folder that cannot be opened yields the end iterator, so the loop body does not run; a
    // failed step to the next entry ends the sweep without throwing.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Each entry has error codes of its own: one file that cannot be examined or removed does
        // not stop the loop, which watches only the outer code.
        std::error_code kind;
        if (!it->is_regular_file(kind) || !IsExportFileName(it->path().filename().string())) continue;
        std::error_code removing;
        std::filesystem::remove(it->path(), removing);
    }
}

// The variant for live render textures draws no header; the frame loop uses it with a null tex.
Engine::Texture2D* Presenter::Capture(Engine::RenderTexture* tempRt, const Engine::RenderTexture* postRt,
                                      const Engine::RenderTexture* footerRt, Engine::Texture2D* tex, float scale) {
    if (!postRt) throw Engine::ArgumentNullException("postRt");
    if (!footerRt) throw Engine::ArgumentNullException("footerRt");
    return Capture(tempRt, static_cast<const Engine::Texture*>(postRt), nullptr, footerRt, tex, scale);
}

// Stacks the footer under the post and lays the header over the post's top left corner. For
// example, a 100x200 post and a 100x50 footer at scale 0.5 become 50x100 at y 0 and 50x25 at y
// 100, which fills a 50x125 target. The caller sizes tempRt and keeps ownership of everything; the
// return value is tex itself, null when none was given.
Engine::Texture2D* Presenter::Capture(Engine::RenderTexture* tempRt, const Engine::Texture* post,
                                      const Engine::Texture* header, const Engine::Texture* footer,
                                      Engine::Texture2D* tex, float scale) {
    if (!tempRt) throw Engine::ArgumentNullException("tempRt");
    if (!post) throw Engine::ArgumentNullException("post");
    if (!footer) throw Engine::ArgumentNullException("footer");
    // The active target is global state, so the earlier one is put back on each way out,
    // exceptions included.
    Engine::RenderTexture* const previous = Engine::RenderTexture::active();
    Engine::RenderTexture::SetActive(tempRt);
    ScopeExit restore([previous] { Engine::RenderTexture::SetActive(previous); });

    // Opaque black replaces whatever the target held before, so nothing of an earlier frame shows
    // where the new one is transparent or does not reach.
    Engine::GL::Clear(true, true, Engine::Color(0, 0, 0, 1));
    Engine::GL::PushMatrix();
    {
        // The inner block ends the matrix change before the pixels are read, while tempRt is still
        // the active target; restore runs only when the method returns.
        ScopeExit pop([] { Engine::GL::PopMatrix(); });
        // Top is 0 and bottom is the height, so y grows downwards and postH is the line just under
        // the picture.
        Engine::GL::LoadPixelMatrix(0, static_cast<float>(tempRt->width()), static_cast<float>(tempRt->height()), 0);
        const float postW = static_cast<float>(post->width()) * scale;
        const float postH = static_cast<float>(post->height()) * scale;
        Engine::GL::DrawTexture(Engine::Rect(0, 0, postW, postH), post);
        // Transparent but for the label, so the picture shows through around it.
        if (header) {
            Engine::GL::DrawTexture(Engine::Rect(0, 0, static_cast<float>(header->width()) * scale,
                                                 static_cast<float>(header->height()) * scale),
                                    header);
        }
        Engine::GL::DrawTexture(Engine::Rect(0, postH, static_cast<float>(footer->width()) * scale,
                                             static_cast<float>(footer->height()) * scale),
                                footer);
    }
    // Without a tex the picture stays in tempRt, which is all the recorder needs, and the copy out
    // of the target is skipped.
    if (tex) {
        tex->ReadPixels(Engine::Rect(0, 0, static_cast<float>(tempRt->width()), static_cast<float>(tempRt->height())),
                        0, 0);
        tex->Apply();
    }
    return tex;
}

std::shared_ptr<Engine::Texture2D> Presenter::CaptureOneFrame(const Engine::RenderTexture* postRt,
                                                             const Engine::RenderTexture* footerRt) {
    if (!postRt) throw Engine::ArgumentNullException("postRt");
    if (!footerRt) throw Engine::ArgumentNullException("footerRt");
    return CaptureOneFrame(static_cast<const Engine::Texture*>(postRt), nullptr, footerRt);
}

// Makes a still at full size, for instance 1000x1200 from a 1000x1000 post and a footer 200 high.
// The width is the post's alone, so a wider footer is cut at the right edge.
std::shared_ptr<Engine::Texture2D> Presenter::CaptureOneFrame(const Engine::Texture* post,
                                                             const Engine::Texture* header,
                                                             const Engine::Texture* footer) {
    if (!post) throw Engine::ArgumentNullException("post");
    if (!footer) throw Engine::ArgumentNullException("footer");
    // Both heights are at most Texture::MaxSize, so the sum stays far inside int.
    const int width = post->width();
    const int height = post->height() + footer->height();
    auto temp = Engine::RenderTexture::GetTemporary(width, height, 32);
    // Hands the temporary target back even if creating the texture or drawing throws. By then
    // Capture has restored the earlier active target.
    ScopeExit release([&temp] { Engine::RenderTexture::ReleaseTemporary(temp); });
    auto tex = Engine::Texture2D::Create(width, height, Engine::TextureFormat::RGBA32, false);
    Capture(temp.get(), post, header, footer, tex.get(), 1.0f);
    return tex;
}

namespace {

// The frame loop; a static so that it never touches a presenter that went meanwhile.
Engine::Task<std::string> RecordFrames(std::shared_ptr<Engine::RenderTexture> postRt,
                                       std::shared_ptr<Engine::RenderTexture> footerRt,
                                       Presenter::DecoPauseScope decoPauseScope, Presenter::DecoSkip decoSkip,
                                       Presenter::Progress onProgress, Engine::CancellationToken token) {
    using P = Presenter;
    // An empty path tells CreateVideoCore that there is no video. It checks only postRt itself, so
    // a missing footer is caught here and ends in the failure toast.
    if (!postRt || !footerRt) co_return std::string();
    std::int64_t elapsedMilSec = 0;
    // Both sides are worked out outside the try, so a side out of range reaches the caller as an
    // exception instead of an empty path.
    const int width = ScaledSide(postRt->width(), P::MovieScale);
    // The heights are added before scaling, so rounding happens once for the whole frame.
    const int height = ScaledSide(postRt->height() + footerRt->height(), P::MovieScale);
    const std::string fileName = ExportFileName(".mp4");
    const std::string folder = Engine::Paths::temporaryCachePath().string();
    // A recorder that cannot be made throws to the caller.
    auto recorder = std::make_unique<Brivel::Media::TextureRecorder>(P::MovieTargetFrameRate, width, height, folder,
                                                                     fileName);
    ScopeExit releaseRecorder([&recorder] { recorder->Dispose(); });
    Engine::Disposable scope;
    // Declared after the recorder's release, so it runs first: the decorations resume before the
    // recorder is disposed, also when an exception leaves the loop.
    ScopeExit releaseScope([&scope] { scope.Dispose(); });
    try {
        recorder->Start(token);
        // Taken only once the recorder has started; a failed start leaves the decorations running.
        if (decoPauseScope) scope = decoPauseScope();
        // With a length of 1000 ms the limit would be 1041: frames are drawn at 0, 41 and so on up
        // to 1025, which makes 26, and the counter ends at 1066.
        while (elapsedMilSec <= LastFrameMilSec) {
            // Once cancelled nothing would be read back: no more frames are drawn.
            if (token.IsCancellationRequested()) break;
            // Moves the decorations on by one video frame, so their motion follows the video's
            // time and not how long drawing and encoding take.
            if (decoSkip) decoSkip(P::MovieOneFrameSec);
            P::Capture(recorder->RenderTexture(), postRt.get(), footerRt.get(), nullptr, 1.0f);
            Engine::Task<void> capturing = recorder->CaptureAsync(P::MovieOneFrameSec);
            // The next frame is not drawn until this one has been taken.
            co_await capturing;
            elapsedMilSec += FrameMilSec;
            if (onProgress) onProgress(static_cast<float>(elapsedMilSec) / static_cast<float>(P::MovieLengthMilSec));
        }
        // Also reached when a cancel broke the loop. A path is then returned for a video cut
        // short, and CreateVideoCore deletes it.
        Engine::Task<void> ending = recorder->SafeEnd();
        co_await ending;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("The video export failed: ") + error.what());
        co_return std::string();
    }
    // Ends the pause before the path is handed on; releaseScope calls Dispose again at exit, so a
    // second call has to be harmless.
    scope.Dispose();
    co_return (std::filesystem::path(folder) / fileName).string();
}

}  // namespace

Engine::Task<std::string> Presenter::CaptureFrames(std::shared_ptr<Engine::RenderTexture> postRt,
                                                   std::shared_ptr<Engine::RenderTexture> footerRt,
                                                   DecoPauseScope decoPauseScope, DecoSkip decoSkip,
                                                   Progress onProgress, Engine::CancellationToken token) {
    return RecordFrames(std::move(postRt), std::move(footerRt), std::move(decoPauseScope), std::move(decoSkip),
                        std::move(onProgress), std::move(token));
}

Engine::Task<std::string> Presenter::CreateVideo(std::shared_ptr<Engine::RenderTexture> postRt,
                                                 std::shared_ptr<Engine::RenderTexture> footerRt,
                                                 DecoPauseScope decoPauseScope, DecoSkip decoSkip) {
    return CreateVideoCore(state, std::move(postRt), std::move(footerRt), std::move(decoPauseScope),
                           std::move(decoSkip));
}

// Returns the file's path, or an empty string when the export was refused, cancelled or failed. A
// toast explains only a cancel by the user and a failure.
Engine::Task<std::string> Presenter::CreateVideoCore(std::shared_ptr<State> state,
                                                     std::shared_ptr<Engine::RenderTexture> postRt,
                                                     std::shared_ptr<Engine::RenderTexture> footerRt,
                                                     DecoPauseScope decoPauseScope, DecoSkip decoSkip) {
    if (!postRt || state->Gone()) co_return std::string();
    // Only the newest export is kept for its preview.
    DeleteFile(state->lastExportPath);
    state->lastExportPath.clear();

    // A source of its own lets the back button stop this export without cancelling the presenter's
    // token, while a cancel of that token still arrives here.
    auto linkedCts = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({state->token}));
    auto adding = state->layerHandler.AddFirstAsync<UI::PostSharingProgressView>(
        LayerType::Front, SubLayerType::ExportDialog, state->screens);
    UI::PostSharingProgressView* opened = co_await adding;
    // The presenter may have gone while the dialog was opening.
    if (state->Gone()) co_return std::string();
    // Another export's dialog is open: this one does not start.
    if (!opened || opened->Closed()) co_return std::string();

    Engine::ObjectRef<UI::PostSharingProgressView> progress(opened);
    // Runs however the coroutine ends. The reference gives null once the dialog is gone, so
    // closing it earlier does no harm.
    ScopeExit closeProgress([progress] {
        if (auto* open = progress.Get()) open->Dispose();
    });
    // Closes the dialog at the moment of the cancel; the loop may still be waiting for a frame or
    // for the recorder to finish.
    auto closeOnCancel = linkedCts->Token().Register([progress] {
        if (auto* open = progress.Get()) open->Dispose();
    });
    // Back only cancels; the registration above does the closing. A second press finds the source
    // already cancelled.
    auto backSubscription = opened->BackObservable().Subscribe([linkedCts](const Engine::Rx::Unit&) {
        if (!linkedCts->IsCancellationRequested()) linkedCts->Cancel();
    });
    ScopeExit unsubscribe([&backSubscription] { backSubscription.Dispose(); });

    // Shared because a Progress is copied on its way into the loop, and each copy must see the
    // last value. With 41 ms steps of 1000 the bar goes from 0 to 0.041, then from 0.041 to 0.082.
    auto prevPercent = std::make_shared<float>(0.0f);
    Progress onProgress = [progress, prevPercent](float p) {
        // The last step lies past the nominal length; the bar stops at its frame.
        const float clamped = std::min(p, 1.0f);
        if (auto* open = progress.Get()) open->UpdateProgress(*prevPercent, clamped);
        *prevPercent = clamped;
    };

    std::string path;
    try {
        Engine::Task<std::string> capturing = RecordFrames(postRt, footerRt, std::move(decoPauseScope),
                                                            std::move(decoSkip), onProgress, linkedCts->Token());
        Engine::Task<std::string> ignoring = TaskExtension::IgnoreOperationCanceledAsync(std::move(capturing));
        path = co_await ignoring;
    } catch (const std::exception& error) {
        // The recorder or its encoder could not be made.
        Engine::Debug::LogError(std::string("The video recorder could not be made: ") + error.what());
        path.clear();
    }

    // Asked before the path is looked at, since a cancelled recording can still return one.
    if (linkedCts->IsCancellationRequested()) {
        DeleteFile(path);
        // The linked source is also cancelled when the presenter goes, and then there is nobody to
        // tell.
        if (!state->alive || state->token.IsCancellationRequested()) co_return std::string();
        Engine::Task<UI::TopToastLayer*> toast =
            state->layerHandler.AddTopToast(ExportCancelledText, ToastSeconds, state->token);
        Engine::Task<UI::TopToastLayer*> waiting = TaskExtension::IgnoreOperationCanceledAsync(std::move(toast));
        co_await waiting;
        co_return std::string();
    }
    std::error_code error;
    // The error overload does not throw: a file that cannot be examined counts as missing and
    // leads to the failure toast.
    if (!path.empty() && std::filesystem::exists(path, error)) {
        // Remembered so that the next export can delete it.
        state->lastExportPath = path;
        co_return path;
    }
    if (state->Gone()) co_return std::string();
    Engine::Task<UI::TopToastLayer*> toast = state->layerHandler.AddTopToast(ExportFailedText, ToastSeconds, state->token);
    Engine::Task<UI::TopToastLayer*> waiting = TaskExtension::IgnoreOperationCanceledAsync(std::move(toast));
    co_await waiting;
    co_return std::string();
}

}  // namespace Tamsine::PostSharing
