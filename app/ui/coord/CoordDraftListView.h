#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/view/ICoordDraftListView.h"
#include "app/ui/coord/CoordDraftListItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The drafts screen ("UI/Coord/CoordDraftListView", CoordDraftListView 44): the header with the
// back button, title, count and delete icon; the rows of the saved drafts newest first; the footer
// with the adjust and finish buttons of select mode and the delete button of delete mode; the
// placeholder when there is no draft. The back key and the back button report on BackObs and
// never close the screen themselves.
class CoordDraftListView final : public CoordViewBase, public ICoordDraftListView {
public:
    // Set by the template (titleText is the base's). `listItemPrefab` is the hidden sample row;
    // `listItemSource` makes the rows.
    Engine::ObjectRef<ExButton> backButton;
    Engine::ObjectRef<ExTmpText> draftCountText;
    Engine::ObjectRef<ExButton> deleteIconButton;
    Engine::ObjectRef<CoordDraftListItem> listItemPrefab;
    Engine::Template<CoordDraftListItem> listItemSource;
    Engine::ObjectRef<Engine::Transform> scrollContent;
    Engine::ObjectRef<Engine::GameObject> noneObject;
    Engine::ObjectRef<Engine::GameObject> footerRoot;
    Engine::ObjectRef<ExButton> adjustmentButton;
    Engine::ObjectRef<ExButton> finishingButton;
    Engine::ObjectRef<ExButton> deleteConfirmButton;
    Engine::ObjectRef<ExTmpText> deleteButtonText;

    CoordDraftListView();
    ~CoordDraftListView() override;

    // The built-in template at "UI/Coord/CoordDraftListView", unless one is registered there already.
    static void RegisterTemplate();

    void Setup(Rows& rows) override;
    void UpdateDraftCount(std::int32_t count, std::int32_t max) override;
    Engine::Rx::Observable<Engine::Rx::Unit> BackObs() override { return backSubject; }
    ExButton* DeleteIconButton() override;
    std::shared_ptr<ICoordDraftSelectState> CreateSelectState() override;
    std::shared_ptr<ICoordDraftDeleteState> CreateDeleteState() override;

    ExTmpText* TitleText() const;
    ExTmpText* DraftCountText() const;
    Engine::GameObject* FooterRoot() const;
    ExButton* AdjustmentButton() const;
    ExButton* FinishingButton() const;
    ExButton* DeleteConfirmButton() const;
    // The rows in display order.
    Engine::Rx::ReactiveCollection<Engine::ObjectRef<CoordDraftListItem>>& ListItems() { return listItems; }
    // The row count after each OnListItemCountChanged, once the footer and placeholder follow it.
    Engine::Rx::Observable<std::int32_t> ListItemCountChangedObs() { return listItemCountChangedSubject; }

    // "{0}件 削除する"
    void UpdateDeleteConfirmText(std::int32_t count);
    // Every part a mode shows hidden again, no row selected or ticked.
    void ResetView();
    void DeselectAll();
    void SetAllToggle(bool isToggle);
    void ShowItemToggle(bool isShow);
    void OnListItemCountChanged(std::int32_t itemCount);

    // Fingers for tests and the probe: each drives the real button or row once the button lock
    // has passed.
    void PressBack();
    void PressDeleteIcon();
    void PressAdjustment();
    void PressFinishing();
    void PressDeleteConfirm();
    // False without a row at that place.
    bool PressRow(std::int32_t index);
    // The row at that place, or null.
    CoordDraftListItem* RowAt(std::int32_t index);
    bool IsNoneShown() const;
    bool IsFooterShown() const;
    bool IsDeleteIconShown() const;
    // "" while the text is hidden.
    std::string DeleteConfirmLabel() const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    void PublishBack();
    // The row showing that draft (the same object) goes, with the count.
    void RemoveRowOf(const Row& draft);
    void ClearRows();

    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    Engine::Rx::Subject<std::int32_t> listItemCountChangedSubject;
    Engine::Rx::ReactiveCollection<Engine::ObjectRef<CoordDraftListItem>> listItems;
    // The back button, for the life of the screen.
    Engine::CompositeDisposable disposable;
    // The removals of the list last set up.
    Engine::SerialDisposable listWatch;
};

}  // namespace Tamsine::UI
