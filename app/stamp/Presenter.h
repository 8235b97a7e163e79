#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The picker's inline accessors reach its parts through handles, which need their full types.
#include "app/ui/control/ExButton.h"
#include "app/ui/stamp/GifImage.h"
#include "app/ui/stamp/StampScrollView.h"
#include "app/ui/stamp/StampView.h"
#include "app/ui/stamp/StampViewTab.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine {
class IGifLoader;
class LayerHandler;
}  // namespace Tamsine

namespace Tamsine::Stamp {

class Model;

using StampTab = UI::StampView::TabType;

// Opens the sticker and GIF picker over one stamp model: loads each tab on its first show, wires
// searches, past words and pages, remembers the last tab and scroll positions between openings,
// and records what the user picks in the use histories. One picker at a time; main thread only.
class Presenter {
public:
    // What one opening gives the caller: the picker's picks and closing stream, and the picker
    // itself. When nothing opened, the layer is null and both streams end at once.
    struct StampViewObs {
        Engine::Rx::Observable<std::string> SelectedGifObs;
        // True when the picker starts closing, false once it has gone.
        Engine::Rx::Observable<bool> ClosingObs;
        UI::StampView::StampView* layer = nullptr;
    };

    // The model, layer facade and GIF loader are borrowed and must outlive the presenter; any may
    // be null (nothing opens without a model and a layer facade).
    Presenter(Engine::Guid id, Model* model, LayerHandler* layerHandler, IGifLoader* gifLoader);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens a new picker on the Front layer limited to `activeTabTypes` (all when empty). With
    // isOpenPrev a tab loaded before is restored with its word, rows and scroll position; without,
    // each tab loads trending items on its first show. Nothing opens while a picker is open or
    // once disposed.
    Engine::Task<StampViewObs> OpenStampView(bool isOpenPrev, std::vector<StampTab> activeTabTypes);
    // The stickers on the outfit being decorated, for the next opening's used section.
    void SetUsingStickerUrls(std::vector<std::string> urls);
    // With the open picker: picking shows the item large with a confirm button first.
    void SetSelectConfirm(bool isShowConfirm);

    // Loads (isModelLoad, or a tab never loaded) or restores one tab and binds it to the picker.
    // Without force the word already shown does nothing. Failures end quietly.
    Engine::Task<void> LoadSticker(std::string word, bool force, bool isModelLoad);
    Engine::Task<void> LoadGif(std::string word, bool force, bool isModelLoad);
    // The tab's next page, again while the end of the list stays in view.
    Engine::Task<void> MoreLoadSticker(Engine::CancellationToken token);
    Engine::Task<void> MoreLoadGif(Engine::CancellationToken token);

    // The picker of the last opening until it starts closing, else null.
    UI::StampView::StampView* OpenLayer() const;
    bool IsOpen() const { return OpenLayer() != nullptr; }
    // A confirmed pick of `url` in the open picker, as its items and confirm button make one: the
    // caller's stream and the use history get it, then the picker closes. Ignored without an open
    // picker or for an empty address.
    void SelectGif(const std::string& url);
    // Closes the open picker with its transition, as its close button does.
    void CloseStampView();

    // Cancels both page chains and closes an open picker at once. Safe twice.
    void Dispose();

private:
    struct TabChain {
        std::unique_ptr<Engine::CancellationTokenSource> cancellation;
        Engine::SerialDisposable subscription;
        void End();
    };

    // One opening's picker and what is known of it after it has gone.
    struct Opening {
        Engine::ObjectRef<UI::StampView::StampView> view;
        StampTab shownTab = StampTab::Sticker;
        bool closing = false;
    };

    UI::StampView::StampView* Layer() const { return current ? current->view.Get() : nullptr; }
    // A new page chain for the tab, ended with the picker or the tab's next load.
    void StartMoreLoadChain(UI::StampView::StampView& view, bool sticker);
    // Scrolls the tab's result list back to the row the user left it at.
    Engine::Task<void> RestoreScroll(UI::StampView::StampView& view, bool sticker, std::int32_t index);
    StampViewObs WirePicker(UI::StampView::StampView& view, bool isOpenPrev,
                            const std::vector<StampTab>& activeTabTypes);

    Engine::Guid id;
    Model* model;
    LayerHandler* layerHandler;
    IGifLoader* gifLoader;
    std::shared_ptr<Opening> current;
    // Picks made for the user (SelectGif), joined to the open picker's own.
    Engine::Rx::Subject<std::string> pickSubject;
    StampTab prevSelectedTab = StampTab::Sticker;
    TabChain stickerChain;
    TabChain gifChain;
    std::int32_t lastStickerDisplayIndex = 0;
    std::int32_t lastGifDisplayIndex = 0;
    bool opening = false;
    bool disposed = false;
    // Closes the picker of the last opening at once.
    Engine::SerialDisposable openPicker;
    // Loads started without awaiting check it before touching the presenter again.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Stamp
