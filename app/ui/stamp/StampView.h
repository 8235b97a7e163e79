#pragma once

#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::StampView {

class GifImage;
class StampScrollView;
class StampViewTab;

enum class TabType : int { Sticker = 0, Gif = 1 };

// What a caller of the picker receives.
class IStampViewObs {
public:
    virtual ~IStampViewObs() = default;
    // True when closing starts, false when the picker has gone.
    virtual Engine::Rx::Observable<bool> ClosingObservable() = 0;
    // The address of the picked sticker or GIF; the picker closes right after.
    virtual Engine::Rx::Observable<std::string> SelectedGifObs() = 0;
};

// The sticker and GIF picker ("UI/Stamp/StampView"): a header of two tabs, one list per tab, an
// optional confirmation area showing the picked item large, and a close button. Passive: the
// presenter binds the rows and handles searches and paging.
class StampView : public Tamsine::AbstractSubLayer, public IStampViewObs {
public:
    static constexpr const char* StickerTabText = "スタンプ";
    static constexpr const char* GifTabText = "GIF";
    static constexpr const char* ConfirmText = "送信";

    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> mainRoot;
    Engine::ObjectRef<ExButton> layerCloseButton;
    Engine::ObjectRef<Engine::GameObject> headerRoot;
    Engine::ObjectRef<StampViewTab> stickerTab;
    Engine::ObjectRef<StampViewTab> gifTab;
    Engine::ObjectRef<Engine::GameObject> normalBg;
    Engine::ObjectRef<Engine::GameObject> shortBg;
    Engine::ObjectRef<StampScrollView> stickerList;
    Engine::ObjectRef<StampScrollView> gifList;
    Engine::ObjectRef<Engine::GameObject> confirmAreaRoot;
    Engine::ObjectRef<ExButton> confirmCloseButton;
    Engine::ObjectRef<ExButton> confirmStampButton;
    Engine::ObjectRef<GifImage> gifImage;

    // Picking shows the confirmation area first.
    bool IsShowConfirm = false;

    StampView();
    ~StampView() override;

    // The layout and its row templates, unless registered.
    static void RegisterTemplates();

    Engine::Rx::Observable<bool> ClosingObservable() override;
    Engine::Rx::Observable<std::string> SelectedGifObs() override { return selectedGifSubject; }

    Engine::Rx::ReactiveProperty<TabType>& CurrentTabTypeRp() { return currentTabType; }
    StampScrollView* StickerList() const { return stickerList.Get(); }
    StampScrollView* GifList() const { return gifList.Get(); }

    // The tabs shown; the first becomes current. Nothing for an empty list.
    void SetActiveTabs(const std::vector<TabType>& types);
    // Ignored for a hidden tab.
    void SetSelectTab(TabType type);
    void OpenGifConfirm(const std::string& url);

    StampViewTab* StickerTab() const { return stickerTab.Get(); }
    StampViewTab* GifTab() const { return gifTab.Get(); }
    ExButton* LayerCloseButton() const { return layerCloseButton.Get(); }
    ExButton* ConfirmCloseButton() const { return confirmCloseButton.Get(); }
    ExButton* ConfirmStampButton() const { return confirmStampButton.Get(); }
    Engine::GameObject* ConfirmAreaRoot() const { return confirmAreaRoot.Get(); }
    GifImage* ConfirmGifImage() const { return gifImage.Get(); }

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void OnPick(const std::string& url);
    void CloseConfirm();
    void ClosePicker();
    bool IsClosing() const;

    Engine::Rx::ReactiveProperty<TabType> currentTabType{TabType::Sticker};
    Engine::Rx::Subject<std::string> selectedGifSubject;
    Engine::CompositeDisposable openDisposables;
    Engine::SerialDisposable confirmDisposable;
    bool closeRequested = false;
};

}  // namespace Tamsine::UI::StampView
