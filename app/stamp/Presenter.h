#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class IGifLoader;
class LayerHandler;
}  // namespace Tamsine

namespace Tamsine::Stamp {

class Model;

// The tabs of the sticker and GIF picker.
enum class StampTab : int { Sticker = 0, Gif = 1 };

// The sticker and GIF picker as the decoration screens drive it: which GIFs the picture already
// uses, opening it on the tab used last, and the GIFs the user confirms there.
class Presenter {
public:
    // What the open picker reports; its streams end when the presenter is disposed.
    struct StampViewObs {
        Engine::Rx::Observable<std::string> SelectedGifObs;
        // True when the picker starts closing, false once it has gone.
        Engine::Rx::Observable<bool> ClosingObs;
    };

    // The model, layer facade and GIF loader are borrowed and may be null.
    Presenter(Engine::Guid id, Model* model, LayerHandler* layerHandler, IGifLoader* gifLoader);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }
    void SetUsingStickerUrls(std::vector<std::string> urls) { usingStickerUrls = std::move(urls); }
    const std::vector<std::string>& UsingStickerUrls() const { return usingStickerUrls; }
    // Opens the picker limited to `tabs` (all of them when empty); with isOpenPrev on the tab used
    // last when it is among them, else on the first. Refused once disposed.
    Engine::Task<StampViewObs> OpenStampView(bool isOpenPrev, std::vector<StampTab> tabs);
    bool IsOpen() const { return isOpen; }
    StampTab CurrentTab() const { return currentTab; }
    // A GIF the user confirmed in the open picker: recorded in the history and published; the
    // picker stays open. Ignored while closed or for an empty address.
    void SelectGif(const std::string& url);
    // Closes the open picker (closing reports true, then false).
    void CloseStampView();
    Engine::Rx::Observable<std::string> SelectedGifObs() const { return selectedGifSubject; }
    void Dispose();

private:
    Engine::Guid id;
    Model* model;
    [[maybe_unused]] LayerHandler* layerHandler;
    [[maybe_unused]] IGifLoader* gifLoader;
    std::vector<std::string> usingStickerUrls;
    Engine::Rx::Subject<std::string> selectedGifSubject;
    Engine::Rx::Subject<bool> closingSubject;
    StampTab currentTab = StampTab::Sticker;
    StampTab lastTab = StampTab::Sticker;
    bool isOpen = false;
    bool disposed = false;
};

}  // namespace Tamsine::Stamp
