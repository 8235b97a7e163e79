/*
 * Shows the switch and mix permissions of a post as two names and closes on a click. OnOpen
 * connects the close button, ShowSetting fills the labels, and OnDestroy ends the subscription.
 * The options are not stored: SwitchLabel and PairLabel read the text back from the labels.
 */
#include "app/ui/coord/CoordPostSimpleDialog.h"

#include "app/coord/PublishOptionExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {

CoordPostSimpleDialog::CoordPostSimpleDialog() = default;
CoordPostSimpleDialog::~CoordPostSimpleDialog() = default;

Engine::Task<void> CoordPostSimpleDialog::OnOpen() {
    // Emptied first, so opening again doesn't leave two subscriptions that both answer one click.
    openSubscriptions.Clear();
    Engine::ObjectRef<CoordPostSimpleDialog> self(this);
    openSubscriptions.Add(OnClickAsObservable(closeButton.Get()).Subscribe([self](const Engine::Rx::Unit&) {
        // A click that arrives when the dialog is already closed is ignored, so Close isn't called
        // a second time.
        if (CoordPostSimpleDialog* view = self.Get(); view && !view->Closed()) view->Close(false);
    }));
    return CoordViewBase::OnOpen();
}

void CoordPostSimpleDialog::OnDestroy() {
    openSubscriptions.Dispose();
    CoordViewBase::OnDestroy();
}

void CoordPostSimpleDialog::ShowSetting(pb::MixMashUpPublishOption::Enum switchOption,
                                        pb::MixMashUpPublishOption::Enum mixOption) {
    Record("ShowSetting", static_cast<int>(switchOption), static_cast<int>(mixOption));
    if (ExTmpText* label = switchStatus.Get()) label->SetText(std::string(Coord::PublishOptionExtension::ToName(switchOption)));
    if (ExTmpText* label = pairStatus.Get()) label->SetText(std::string(Coord::PublishOptionExtension::ToName(mixOption)));
}

// Gives an empty string when the template set no label.
std::string CoordPostSimpleDialog::SwitchLabel() const { return switchStatus ? switchStatus->text() : std::string(); }
std::string CoordPostSimpleDialog::PairLabel() const { return pairStatus ? pairStatus->text() : std::string(); }

void CoordPostSimpleDialog::PressClose() {
    ExButton* button = closeButton.Get();
    if (!button) return;
    ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

}  // namespace Tamsine::UI
