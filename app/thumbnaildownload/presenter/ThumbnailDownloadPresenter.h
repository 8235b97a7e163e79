#pragma once

#include <memory>
#include <string>

#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace Engine

namespace Tamsine {
class LayerHandler;
class ThumbTextureFactory;
}  // namespace Tamsine

namespace Tamsine::CanvasCapture {
class CanvasCaptureCreator;
}

namespace Tamsine::UI {
class PostSharingWatermark;
}

namespace Tamsine::ThumbnailDownload {

class ThumbnailDownloadModel;

// Saves the pictures of the user's own posts to the album in one run: the bulk-save grid, its
// selection, sort, filter and back handling, and the save loop that renders each picture again
// with the watermark strip beneath it and the rental label over it. One per home scene; the model
// outlives it and keeps the selection between openings. Main thread.
class ThumbnailDownloadPresenter {
public:
    static constexpr const char* SelectLimitText = "選択できるのは最大{0}枚までです。\n";
    static constexpr const char* BackConfirmText =
        "選択したコーデ画像の保存は\n完了していません\nコーデ画像の保存を終了しますか？";
    static constexpr const char* DownloadConfirmText = "{0}枚を保存します\n時間がかかる場合があります";
    static constexpr const char* OkLabel = "OK";
    static constexpr const char* CancelLabel = "キャンセル";
    static constexpr const char* SavedText = "保存しました";
    static constexpr const char* SaveFailedText = "保存に失敗しました";
    static constexpr float ToastSeconds = 1.5f;
    // Frames between setting up a post's watermark and label and composing its first picture.
    static constexpr int DecorationSettleFrames = 5;
    // Rows before the end at which the next page is asked for.
    static constexpr int MoreLoadMargin = 4;

    // The model and the factory must outlive the presenter.
    ThumbnailDownloadPresenter(Engine::Guid id, LayerHandler& layerHandler, ThumbnailDownloadModel& model,
                               ThumbTextureFactory& factory);
    ~ThumbnailDownloadPresenter();

    ThumbnailDownloadPresenter(const ThumbnailDownloadPresenter&) = delete;
    ThumbnailDownloadPresenter& operator=(const ThumbnailDownloadPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the grid and wires it; does nothing more when it is open already.
    Engine::Task<void> OpenAsync(Engine::CancellationToken token = {});

    // True when every selected picture was saved. Saved posts are deselected as they finish.
    Engine::Task<bool> SaveSelectedThumbsAsync(int totalCount, UI::PostSharingWatermark* watermark,
                                               Engine::GameObject* rentalPostTag,
                                               CanvasCapture::CanvasCaptureCreator* headerCaptureCreator,
                                               CanvasCapture::CanvasCaptureCreator* footerCaptureCreator,
                                               Engine::CancellationToken token);

    // Album write permission; shows the explanation when denied.
    bool CheckPermission();
    // Saves one picture as "{yyyyMMddHHmmss}.png" in the app's album; false on failure or cancellation.
    Engine::Task<bool> SaveImageAsync(std::shared_ptr<Engine::Texture2D> texture, Engine::CancellationToken token);

    // The post picture with the header over its top-left corner and the footer beneath it.
    static std::shared_ptr<Engine::Texture2D> CaptureOneFrame(const Engine::Texture* post,
                                                             const Engine::Texture* header,
                                                             const Engine::Texture* footer);
    static Engine::Texture2D* Capture(Engine::RenderTexture* target, const Engine::Texture* post,
                                      const Engine::Texture* header, const Engine::Texture* footer,
                                      Engine::Texture2D* texture);

    // Closes the grid and every dialog and toast it opened, and ends its work.
    void Dispose();

private:
    struct State;
    struct Screen;

    static Engine::Task<void> Open(std::shared_ptr<State> state, Engine::CancellationToken token);
    static void OnSelect(const std::shared_ptr<State>& state, const std::shared_ptr<Screen>& screen, int index);
    static void OnSort(const std::shared_ptr<State>& state, const std::shared_ptr<Screen>& screen);
    static Engine::Task<void> OnBack(std::shared_ptr<State> state, std::shared_ptr<Screen> screen);
    static Engine::Task<void> OnDownload(std::shared_ptr<State> state, std::shared_ptr<Screen> screen);
    static Engine::Task<bool> SaveSelectedThumbs(std::shared_ptr<State> state, int totalCount,
                                                 Engine::ObjectRef<UI::PostSharingWatermark> watermark,
                                                 Engine::ObjectRef<Engine::GameObject> rentalPostTag,
                                                 CanvasCapture::CanvasCaptureCreator* header,
                                                 CanvasCapture::CanvasCaptureCreator* footer,
                                                 Engine::CancellationToken token);
    static Engine::Task<bool> SaveImage(std::shared_ptr<Engine::Texture2D> texture, Engine::CancellationToken token);
    static bool CheckPermission(State& state);
    static Engine::Task<void> ShowToast(std::shared_ptr<State> state, std::string message);

    Engine::Guid id;
    // Shared with the flows that may end after the presenter.
    std::shared_ptr<State> state;
};

}  // namespace Tamsine::ThumbnailDownload
