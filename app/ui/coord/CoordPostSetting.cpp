/*
 * Lets the user choose who may switch or mix a post and sends the result out when OK is clicked.
 * Setup copies the stored record into the view's fields and turns the matching toggles on; the
 * listeners added in OnOpen then keep those fields in step with the toggles. OK merges the fields
 * into a copy of the record and emits it through okSubject, without closing the screen, while the
 * header's back button closes it without emitting. The Press and Set methods work through the same
 * controls, so they take the same path as a touch.
 */
#include "app/ui/coord/CoordPostSetting.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/CommonHeader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {

namespace {

using Coord::PublishOption;

std::size_t IndexOfPostSetting(PublishOption option) { return static_cast<std::size_t>(option); }

// The index is unsigned, so one comparison covers both ends: 4 passes, 5 fails, and a negative
// value would become a huge index and fail too.
bool InRangeOfPostSetting(PublishOption option) {
    return IndexOfPostSetting(option) < CoordPostSetting::OptionCount;
}

// A stored option outside the five shows as everybody.
PublishOption KnownOfPostSetting(PublishOption option) { return InRangeOfPostSetting(option) ? option : PublishOption::All; }

std::optional<PublishOption> OnOfPostSetting(const std::array<Engine::ObjectRef<ExToggle>, CoordPostSetting::OptionCount>& toggles) {
    // The first toggle that is on wins and empty references are skipped. If only the toggle at
    // index 3 is on, the result is the option numbered 3.
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (const ExToggle* toggle = toggles[i].Get(); toggle && toggle->isOn()) return static_cast<PublishOption>(i);
    return std::nullopt;
}

}  // namespace

CoordPostSetting::CoordPostSetting() = default;
CoordPostSetting::~CoordPostSetting() = default;

Engine::Task<void> CoordPostSetting::OnOpen() {
    // Clear drops the earlier click subscriptions but leaves the container usable, so the ones
    // below can be added; Dispose is kept for OnDestroy.
    openSubscriptions.Clear();
    Engine::ObjectRef<CoordPostSetting> self(this);
    for (std::size_t i = 0; i < OptionCount; ++i) {
        const auto option = static_cast<PublishOption>(i);
        if (ExToggle* toggle = switchToggles[i].Get())
            toggle->onValueChanged().AddListener([self, option](bool on) {
                // Moving from one option to another turns one toggle off and another on. Only the
                // turn to on is stored, so the result doesn't depend on which callback comes
                // first.
                if (CoordPostSetting* view = self.Get(); view && on) view->switchOption = option;
            });
        if (ExToggle* toggle = pairToggles[i].Get())
            toggle->onValueChanged().AddListener([self, option](bool on) {
                if (CoordPostSetting* view = self.Get(); view && on) view->pairOption = option;
            });
    }
    if (ExToggle* toggle = switchIncludeFanClub.Get())
        toggle->onValueChanged().AddListener([self](bool on) {
            // This toggle stands alone, so both on and off are stored.
            if (CoordPostSetting* view = self.Get()) view->switchWithFan = on;
        });
    if (ExToggle* toggle = pairIncludeFanClub.Get())
        toggle->onValueChanged().AddListener([self](bool on) {
            if (CoordPostSetting* view = self.Get()) view->pairWithFan = on;
        });
    openSubscriptions.Add(OnClickAsObservable(okButton.Get()).Subscribe([self](const Engine::Rx::Unit&) {
        CoordPostSetting* view = self.Get();
        if (!view) return;
        // Starts from a copy of the record given to Setup, so fields without a control here keep
        // their values.
        PostSettingData data = view->base;
        data.SwitchOption = view->switchOption;
        data.SwitchWithFan = view->switchWithFan;
        data.PairOption = view->pairOption;
        data.PairWithFan = view->pairWithFan;
        // Save has no field in the view; it is read from its toggle at the click and counts as
        // false when there is no toggle.
        const ExToggle* save = view->saveToggle.Get();
        data.Save = save && save->isOn();
        view->okSubject.OnNext(data);
    }));
    if (CommonHeader* bar = header.Get())
        openSubscriptions.Add(bar->BackObservable().Subscribe([self](const Engine::Rx::Unit&) {
            if (CoordPostSetting* view = self.Get(); view && !view->Closed()) view->Close(false);
        }));
    return CoordViewBase::OnOpen();
}

void CoordPostSetting::OnDestroy() {
    // Clicks are cut off before the subject completes, so no OK value can follow the completion.
    openSubscriptions.Dispose();
    okSubject.OnCompleted();
    CoordViewBase::OnDestroy();
}

void CoordPostSetting::Setup(const PostSettingData& setting, bool twin) {
    Record("Setup", twin);
    base = setting;
    // A twin picture can't be mashed up: its switch choice is Disable.
    switchOption = twin ? PublishOption::Disable : KnownOfPostSetting(setting.SwitchOption);
    // The fields are set directly and not left to the listeners, so they are right even if OnOpen
    // hasn't added those yet. A stored number such as 7 becomes All here, which also keeps the
    // array index below in range.
    pairOption = KnownOfPostSetting(setting.PairOption);
    switchWithFan = setting.SwitchWithFan;
    pairWithFan = setting.PairWithFan;
    if (CommonHeader* bar = header.Get()) bar->SetText("switch / mix 設定", "");
    // The rows are turned while shown, so their group sees each toggle; hidden after for a twin post.
    for (const auto& part : switchSettings)
        if (Engine::GameObject* go = part.Get()) go->SetActive(true);
    if (ExToggle* toggle = switchToggles[IndexOfPostSetting(switchOption)].Get()) toggle->SetIsOn(true);
    if (ExToggle* toggle = pairToggles[IndexOfPostSetting(pairOption)].Get()) toggle->SetIsOn(true);
    if (ExToggle* toggle = switchIncludeFanClub.Get()) toggle->SetIsOn(setting.SwitchWithFan);
    if (ExToggle* toggle = pairIncludeFanClub.Get()) toggle->SetIsOn(setting.PairWithFan);
    if (ExToggle* toggle = saveToggle.Get()) toggle->SetIsOn(setting.Save);
    // The notice and the switch rows are opposites: a twin post shows the notice and hides the
    // rows, any other post the reverse.
    if (switchLimit) switchLimit->SetActive(twin);
    for (const auto& part : switchSettings)
        if (Engine::GameObject* go = part.Get()) go->SetActive(!twin);
}

void CoordPostSetting::PressSwitch(PublishOption option) {
    // The range is checked before the option is used as an array index. The press then counts only
    // on a visible, interactable toggle, and its listener updates switchOption.
    if (!InRangeOfPostSetting(option)) return;
    ExToggle* toggle = switchToggles[IndexOfPostSetting(option)].Get();
    if (toggle && toggle->gameObject()->activeInHierarchy() && toggle->IsInteractable()) toggle->SetIsOn(true);
}

void CoordPostSetting::PressPair(PublishOption option) {
    if (!InRangeOfPostSetting(option)) return;
    ExToggle* toggle = pairToggles[IndexOfPostSetting(option)].Get();
    if (toggle && toggle->gameObject()->activeInHierarchy() && toggle->IsInteractable()) toggle->SetIsOn(true);
}

void CoordPostSetting::SetSwitchWithFan(bool on) {
    ExToggle* toggle = switchIncludeFanClub.Get();
    // A hidden toggle is left alone, so a call made while the switch rows are hidden changes
    // nothing.
    if (toggle && toggle->gameObject()->activeInHierarchy()) toggle->SetIsOn(on);
}

void CoordPostSetting::SetPairWithFan(bool on) {
    if (ExToggle* toggle = pairIncludeFanClub.Get()) toggle->SetIsOn(on);
}

void CoordPostSetting::SetSave(bool on) {
    if (ExToggle* toggle = saveToggle.Get()) toggle->SetIsOn(on);
}

void CoordPostSetting::PressOk() { CoordViewBase::PressAsFinger(okButton.Get()); }
// The header is tested before its button is read, so a screen without one passes null on.
void CoordPostSetting::PressBack() { CoordViewBase::PressAsFinger(header ? header->backButton.Get() : nullptr); }

bool CoordPostSetting::IsSwitchLimitShown() const { return switchLimit && switchLimit->activeInHierarchy(); }
// Reads the toggles themselves and not switchOption, so a caller can compare what is shown with
// what OK would send.
std::optional<PublishOption> CoordPostSetting::SwitchToggleOn() const { return OnOfPostSetting(switchToggles); }
std::optional<PublishOption> CoordPostSetting::PairToggleOn() const { return OnOfPostSetting(pairToggles); }

}  // namespace Tamsine::UI
