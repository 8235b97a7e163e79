/*
 * Edits the address and title of one link and offers them for saving only when they pass
 * validation. Typed text, the clear buttons and SetDefaultValue all lead into two reactive
 * properties. A change in either reruns ValidateLink, which opens or closes the done button, and a
 * click on that button emits the current pair. OnOpen makes these connections and OnDestroy drops
 * them before it completes the result stream.
 */
#include "app/ui/profile/ProfileEditLinkView.h"

#include <algorithm>
#include <string_view>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/StringExtension.h"
#include "engine/platform/Browser.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI::Profile {

namespace {

// An empty label fails, which is what rejects leading, trailing and doubled dots such as "a..b".
// The cast matters because char may be signed, and a non-ASCII byte would then compare as
// negative.
bool IsHostLabelOfLink(std::string_view label) {
    return !label.empty() && std::all_of(label.begin(), label.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               byte >= 0x80;
    });
}

// Two or more labels joined by dots (letters, digits, "-", "_" and non-ASCII for international
// names), with an optional port of digits.
bool IsDottedHostOfLink(std::string_view authority) {
    std::string_view host = authority;
    // "example.com:8080" is split into the host "example.com" and the port "8080". A colon with
    // nothing after it fails, and so does a second colon, because it is not a digit.
    if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        host = authority.substr(0, colon);
    }
    int labels = 0;
    for (std::size_t start = 0;;) {
        const std::size_t dot = host.find('.', start);
        if (!IsHostLabelOfLink(host.substr(start, dot == std::string_view::npos ? host.npos : dot - start))) return false;
        ++labels;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return labels >= 2;
}

}  // namespace

ProfileEditLinkView::ProfileEditLinkView() = default;
ProfileEditLinkView::~ProfileEditLinkView() = default;

bool ProfileEditLinkView::IsLinkAddress(const std::string& url) {
    // IsValidUrl only looks at how the text starts; the browser check covers the whole text.
    if (!StringExtension::IsValidUrl(url) || !Engine::Platform::Browser::IsWebAddress(url)) return false;
    const std::size_t start = url.find("://") + 3;
    const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
    const std::string_view authority = std::string_view(url).substr(start, end - start);
    // A user part would hide the real host behind a harmless-looking one.
    if (authority.find('@') != std::string_view::npos) return false;
    return IsDottedHostOfLink(authority);
}

Engine::Rx::Observable<Engine::Rx::Unit> ProfileEditLinkView::LinkDeleteObs() const {
    return OnClickAsObservable(deleteButton.Get());
}

void ProfileEditLinkView::ShowEditText(bool isShow) {
    for (auto* field : {urlInput.Get(), titleInput.Get()}) {
        if (!field) continue;
        if (isShow)
            field->Show();
        else
            field->Hide();
    }
}

bool ProfileEditLinkView::ValidateLink() const {
    const std::string& url = urlInputRp.Value();
    const std::string& title = titleInputRp.Value();
    if (url.empty() || title.empty()) return false;
    // Before SetDefaultValue has run there are no defaults, so no pair counts as unchanged.
    if (defaultUrl && defaultTitle && url == *defaultUrl && title == *defaultTitle) return false;
    return IsLinkAddress(url);
}

void ProfileEditLinkView::SetDefaultValue(const std::string& url, const std::string& title) {
    defaultUrl = url;
    defaultTitle = title;
    SetField(urlInput.Get(), urlInputRp, url);
    SetField(titleInput.Get(), titleInputRp, title);
    // One empty text is enough to treat the link as a new one.
    if (auto* header = headerText.Get()) header->SetText(url.empty() || title.empty() ? AddHeader : EditHeader);
    // The rule depends on the defaults too, which may have changed with the same texts.
    RefreshDoneButton();
}

void ProfileEditLinkView::SetDeleteButtonActive(bool active) {
    if (auto* button = deleteButton.Get()) button->gameObject()->SetActive(active);
}

void ProfileEditLinkView::SetField(Brivel::Input::NativeEditText* field, Engine::Rx::ReactiveProperty<std::string>& input,
                                   const std::string& text) {
    // The property is set directly and does not wait for the field's change event, so the state is
    // right even without a field.
    if (field) field->SetText(text);
    input.SetValue(text);
}

void ProfileEditLinkView::RefreshDoneButton() {
    if (auto* done = doneButton.Get()) done->SetInteractable(ValidateLink());
}

void ProfileEditLinkView::WireField(Engine::ObjectRef<Brivel::Input::NativeEditText> field,
                                    Engine::Rx::ReactiveProperty<std::string>& input) {
    auto* live = field.Get();
    if (!live) return;
    // The listener holds a reference to one of the view's own properties, so it must be removed
    // before the view goes away; OnDestroy does that through disposables. The field may be gone by
    // then, hence the second lookup.
    const auto id = live->onTextChanged().AddListener([&input](const std::string& text) { input.SetValue(text); });
    disposables.Add(Engine::Disposable::Create([field, id] {
        if (auto* still = field.Get()) still->onTextChanged().RemoveListener(id);
    }));
}

Engine::Task<void> ProfileEditLinkView::OnOpen() {
    if (auto* done = doneButton.Get()) {
        disposables.Add(done->OnClickObs().Subscribe([this](const Engine::Rx::Unit&) {
            // Both values are read at the moment of the click, so the pair matches what was last
            // validated.
            linkEditedSubject.OnNext({urlInputRp.Value(), titleInputRp.Value()});
        }));
    }
    WireField(urlInput, urlInputRp);
    WireField(titleInput, titleInputRp);
    disposables.Add(OnClickAsObservable(urlClearButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        SetField(urlInput.Get(), urlInputRp, {});
    }));
    disposables.Add(OnClickAsObservable(titleClearButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        SetField(titleInput.Get(), titleInputRp, {});
    }));
    // The emitted text is ignored, because validation always needs both properties.
    disposables.Add(Engine::Rx::Merge<std::string>(urlInputRp, titleInputRp).Subscribe([this](const std::string&) {
        RefreshDoneButton();
    }));
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> ProfileEditLinkView::OnClose(bool force) {
    // The fields are hidden before the base class begins to close, so they do not stay up while it
    // runs.
    ShowEditText(false);
    return AbstractSubLayer::OnClose(force);
}

void ProfileEditLinkView::OnDestroy() {
    disposables.Dispose();
    linkEditedSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
