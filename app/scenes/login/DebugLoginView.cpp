/*
 * Connects the login widgets to two streams, one of events for tool buttons and edited tokens and
 * one of server and slot pairs. OnOpen has to run first, because it finds the widgets by path and
 * adds the listeners; until then the references are empty, and Initialize and the Update methods
 * change nothing. Initialize fills the lists, after which SelectServerObservable can give a
 * meaningful first pair. Values come back through the Update methods, which set what a widget
 * shows and store nothing.
 */
#include "app/scenes/login/DebugLoginView.h"

#include <memory>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/core/EnumInfo.h"
#include "engine/input/GUIUtility.h"
#include "engine/rx/Factories.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Tamsine::Login {

// A Develop build with number 12 and branch main gives three lines: the key, the number and the
// branch, with a tab before each colon.
std::string DebugLoginView::BuildText(const BuildInformation& build) {
    return Engine::Enums::ToString(build.Key) + "\nBuildNo\t: " + build.Number + "\nBranch \t: " + build.Branch;
}

void DebugLoginView::Initialize(const BuildInformation& build, const std::vector<std::string>& serverNames,
                                const std::optional<ServerKey>& lastServer, std::int32_t serverDuplicate) {
    if (UI::ComponentGetter* parts = getter.Get())
        if (auto* text = parts->Get<Engine::Text>("build_info")) text->SetText(BuildText(build));
    if (Engine::Dropdown* servers = serverDropdown.Get()) {
        servers->ClearOptions();
        servers->SetValueWithoutNotify(0);
        std::vector<Engine::Dropdown::OptionData> options;
        int selected = -1;
        for (std::size_t i = 0; i < serverNames.size(); ++i) {
            options.emplace_back(serverNames[i]);
            // The first of equal names wins, and an empty last name matches nothing. With servers
            // prod and dev and a last choice of dev_2, `selected` becomes 1; without a match the
            // list stays on 0.
            if (selected < 0 && lastServer && !lastServer->key.empty() && serverNames[i] == lastServer->key)
                selected = static_cast<int>(i);
        }
        servers->AddOptions(options);
        if (selected >= 0) servers->SetValueWithoutNotify(selected);
        servers->RefreshShownValue();
    }
    if (Engine::Dropdown* slots = serverIndexDropdown.Get()) {
        slots->ClearOptions();
        std::vector<Engine::Dropdown::OptionData> options;
        // Each option's text equals its index, so the list's value serves directly as the slot
        // number. A count of 3 gives 0, 1 and 2; zero or less gives no options.
        for (std::int32_t slot = 0; slot < serverDuplicate; ++slot) options.emplace_back(std::to_string(slot));
        slots->AddOptions(options);
        slots->SetValueWithoutNotify(lastServer ? lastServer->index : 0);
        slots->RefreshShownValue();
    }
}

// A missing list counts as index 0, so callers get a pair in either case.
std::pair<std::int32_t, std::int32_t> DebugLoginView::Selection() const {
    const Engine::Dropdown* servers = serverDropdown.Get();
    const Engine::Dropdown* slots = serverIndexDropdown.Get();
    return {servers ? servers->value() : 0, slots ? slots->value() : 0};
}

Engine::Rx::Observable<std::pair<std::int32_t, std::int32_t>> DebugLoginView::SelectServerObservable() const {
    using Selected = std::pair<std::int32_t, std::int32_t>;
    Engine::ObjectRef<const DebugLoginView> self(this);
    Engine::Rx::Observable<Selected> changes = selectSubject;
    return Engine::Rx::Create<Selected>([self, changes](const Engine::Rx::Observer<Selected>& observer) {
        // Runs for each subscriber: the pair of that moment goes out first, then the subscriber
        // joins the later changes. If the view is gone by then, the first pair is left out.
        if (const DebugLoginView* view = self.Get()) observer.OnNext(view->Selection());
        return changes.Subscribe(observer);
    });
}

void DebugLoginView::UpdateJwt(const std::string& jwt) {
    if (Engine::InputField* field = jwtInputField.Get()) field->SetText(jwt);
}

void DebugLoginView::UpdateMid(const std::string& mid) {
    if (Engine::Text* text = midText.Get()) text->SetText(mid);
}

void DebugLoginView::UpdateUid(const std::string& uid) {
    if (Engine::InputField* field = uidInputField.Get()) field->SetText(uid);
}

bool DebugLoginView::Review() const {
    const UI::ComponentGetter* parts = getter.Get();
    const Engine::Toggle* toggle = parts ? parts->Get<Engine::Toggle>("param/review") : nullptr;
    return toggle && toggle->isOn();
}

void DebugLoginView::Raise(Event key, std::string value) {
    // A subscriber may close the screen while it hears the event.
    std::shared_ptr<Engine::Object> keep = shared_from_this();
    eventSubject.OnNext(EventData{key, std::move(value)});
}

Engine::Task<void> DebugLoginView::OnOpen() {
    getter = GetComponent<UI::ComponentGetter>();
    UI::ComponentGetter* parts = getter.Get();
    // The listeners hold this reference instead of `this` and check it before use, so a click that
    // arrives after the view is gone does nothing.
    Engine::ObjectRef<DebugLoginView> self(this);
    if (parts) {
        serverDropdown = parts->Get<Engine::Dropdown>("account/server_list");
        serverIndexDropdown = parts->Get<Engine::Dropdown>("account/server_index_list");
        jwtInputField = parts->Get<Engine::InputField>("account/jwt_input");
        uidInputField = parts->Get<Engine::InputField>("account/uid_input");
        midText = parts->Get<Engine::Text>("account/mid");

        // The listeners live on the widgets, which go with the view's object.
        const std::pair<const char*, Event> buttons[] = {{"bottom/login", Event::Login},
                                                         {"top/delete_cache", Event::DeleteCache},
                                                         {"top/distribution_page", Event::OpenDistributionPage},
                                                         {"top/check_app_update", Event::CheckUpdate},
                                                         {"account/delete", Event::DeleteAccount}};
        for (const auto& [path, key] : buttons) {
            // `key = key` copies the event into the listener, because the array it comes from ends
            // with this block.
            if (auto* button = parts->Get<Engine::Button>(path))
                button->onClick().AddListener([self, key = key] {
                    if (DebugLoginView* view = self.Get()) view->Raise(key);
                });
        }
        // Listening to the end of an edit, and not to each keystroke, passes a token on once it is
        // complete.
        if (Engine::InputField* field = jwtInputField.Get())
            field->onEndEdit().AddListener([self](const std::string& text) {
                if (DebugLoginView* view = self.Get()) view->Raise(Event::UpdateJwt, text);
            });
        if (Engine::InputField* field = uidInputField.Get())
            field->onEndEdit().AddListener([self](const std::string& text) {
                if (DebugLoginView* view = self.Get()) view->Raise(Event::UpdateUid, text);
            });
        for (Engine::Dropdown* list : {serverDropdown.Get(), serverIndexDropdown.Get()}) {
            if (!list) continue;
            // The listener ignores the index it is given and reads both lists, since subscribers
            // need the whole pair whichever list changed.
            list->onValueChanged().AddListener([self](int) {
                if (DebugLoginView* view = self.Get()) view->selectSubject.OnNext(view->Selection());
            });
        }
        const std::pair<const char*, int> copies[] = {{"account/jwt_copy", 0}, {"account/mid_copy", 1}, {"account/uid_copy", 2}};
        for (const auto& [path, which] : copies) {
            if (auto* button = parts->Get<Engine::Button>(path))
                button->onClick().AddListener([self, which = which] {
                    DebugLoginView* view = self.Get();
                    if (!view) return;
                    // The text is read at the click, so edits and user switches since opening are
                    // included. If the widget is missing, an empty string replaces the clipboard's
                    // content.
                    std::string text;
                    if (which == 0 && view->jwtInputField) text = view->jwtInputField->text();
                    if (which == 1 && view->midText) text = view->midText->text();
                    if (which == 2 && view->uidInputField) text = view->uidInputField->text();
                    Engine::GUIUtility::SetSystemCopyBuffer(text);
                });
        }
    }
    return AbstractSubLayer::OnOpen();
}

}  // namespace Tamsine::Login
