#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/view/IMultiCoordPreviewView.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/ui/coord/MultiCoordPreviewScrollItem.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
class RectTransform;
class Texture2D;
}  // namespace Engine

namespace Tamsine::UI {

class CoordUIEvent;
class ExButton;
class ExRawImage;
class ExTmpText;

// The page overview of a post of several pictures ("UI/Coord/CoordConnect", CoordConnect 43): the
// strip of pages with the large picture of the selected one, the counter, and the edit, add,
// duplicate, delete, move, post and save-draft buttons. It keeps only the strip's order and the
// selection; the presenter changes the pages and then tells it. The back key reports on
// OnBackObservable instead of closing.
class MultiCoordPreviewView final : public CoordViewBase, public IMultiCoordPreviewView {
public:
    // Set by the template. `previewPostButtonPrefab` is the hidden sample page whose width is the
    // strip's step; `itemSource` makes the pages under `postButtonRoot`. `postPreviewNoneImage`
    // (under `postPreviewImage`) is the no-picture image of the large preview.
    Engine::ObjectRef<ExButton> closeButton;
    Engine::ObjectRef<ExButton> editButton;
    Engine::ObjectRef<ExButton> deleteButton;
    Engine::ObjectRef<ExButton> duplicateButton;
    Engine::ObjectRef<CoordUIEvent> saveButton;
    Engine::ObjectRef<CoordUIEvent> saveDraftButton;
    Engine::ObjectRef<Engine::GameObject> buttonRoot;
    Engine::ObjectRef<ExRawImage> postPreviewImage;
    Engine::ObjectRef<Engine::GameObject> postPreviewNoneImage;
    Engine::ObjectRef<Engine::RectTransform> postButtonRoot;
    Engine::ObjectRef<ExButton> addPostButton;
    Engine::ObjectRef<MultiCoordPreviewScrollItem> previewPostButtonPrefab;
    Engine::Template<MultiCoordPreviewScrollItem> itemSource;
    Engine::ObjectRef<Engine::GameObject> noItemRoot;
    Engine::ObjectRef<ExTmpText> countText;
    PaletteColorProperty countNormalColor;
    PaletteColorProperty countMaxColor;

    MultiCoordPreviewView();
    ~MultiCoordPreviewView() override;

    // The built-in template at "UI/Coord/CoordConnect" (save SaveMulti 720, save-draft
    // SaveDraftInMultiEdit 811), unless one is registered there already.
    static void RegisterTemplate();

    void Setup(std::int32_t pageCount, std::int32_t selectedIndex, std::int32_t maxCount,
               GetTexture getTexture) override;
    void AddButton(std::int32_t index);
    void OnRemove(std::int32_t index) override;
    void OnDuplicate(std::int32_t index) override;
    void OnMove(std::int32_t from, std::int32_t to) override;
    void OnCountChanged();

    Engine::Rx::Observable<Engine::Rx::Unit> OnBackObservable() override { return onBackSubject; }
    Engine::Rx::Observable<std::int32_t> EditObservable() override { return editButtonSubject; }
    Engine::Rx::Observable<std::int32_t> DeleteButtonObservable() override { return deleteSubject; }
    Engine::Rx::Observable<std::int32_t> DuplicateButtonObservable() override { return duplicateSubject; }
    Engine::Rx::Observable<std::pair<std::int32_t, std::int32_t>> MoveObservable() override { return moveSubject; }
    Engine::Rx::Observable<Coord::UiEvent> SaveButtonObservable() override { return saveSubject; }
    Engine::Rx::Observable<Coord::UiEvent> SaveDraftButtonObservable() override { return saveDraftSubject; }

    // Fingers for tests and the probe: each drives the real button.
    void PressClose();
    void PressEdit();
    void PressAdd();
    void PressDuplicate();
    void PressDelete();
    void PressSave();
    void PressSaveDraft();
    // Page `page`'s select, previous or next button; false when there is no such page.
    bool PressSelect(std::int32_t page);
    bool PressPrev(std::int32_t page);
    bool PressNext(std::int32_t page);

    std::int32_t PageCount() const { return static_cast<std::int32_t>(postButtons.size()); }
    std::int32_t SelectedIndex() const { return currentSelectIndex.Value(); }
    const std::vector<Engine::ObjectRef<MultiCoordPreviewScrollItem>>& PostButtons() const { return postButtons; }
    std::string CounterText() const;
    bool IsCounterAtMax() const;
    bool IsAddShown() const;
    bool IsDuplicateEnabled() const;
    bool IsSaveEnabled() const;
    bool IsSaveDraftEnabled() const;
    bool IsEmptyShown() const;
    // The strip's anchored x.
    float StripX() const;
    // The large preview's picture, and whether it shows the no-picture image instead.
    const Engine::Texture2D* PreviewTexture() const { return previewTexture.get(); }
    bool IsPreviewNoneShown() const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    void FollowSelection();
    void ShowPreview(const std::shared_ptr<Engine::Texture2D>& texture);
    void PlaceStrip(std::int32_t selectedIndex);
    void DestroyItem(MultiCoordPreviewScrollItem* item);
    MultiCoordPreviewScrollItem* ItemAt(std::int32_t page) const;
    std::int32_t PositionOf(const MultiCoordPreviewScrollItem* item) const;

    std::vector<Engine::ObjectRef<MultiCoordPreviewScrollItem>> postButtons;
    Engine::Rx::ReactiveProperty<std::int32_t> currentSelectIndex{0};
    std::int32_t maxCount = 0;
    GetTexture getTexture;
    Engine::Rx::Subject<std::int32_t> editButtonSubject;
    Engine::Rx::Subject<std::int32_t> deleteSubject;
    Engine::Rx::Subject<std::int32_t> duplicateSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> onBackSubject;
    Engine::Rx::Subject<std::pair<std::int32_t, std::int32_t>> moveSubject;
    Engine::Rx::Subject<Coord::UiEvent> saveSubject;
    Engine::Rx::Subject<Coord::UiEvent> saveDraftSubject;
    Engine::CompositeDisposable disposable;
    Engine::SerialDisposable previewTextureDisposable;
    // The buttons' clicks, wired when the view opens.
    Engine::CompositeDisposable buttonClicks;
    std::shared_ptr<Engine::Texture2D> previewTexture;
};

}  // namespace Tamsine::UI
