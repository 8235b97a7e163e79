#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"

namespace Brivel::Input {
class NativeEditText;
}

namespace Tamsine::UI {
class DoneButton;
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Profile {

// The dialog for one link of the own profile ("UI/Profile/EditView/Link/ProfileLinkEditView", 99):
// its address and title in native fields, each with a clear button, done and delete. Done is open
// only for a changed pair with a title and a whole web address; pressing it emits (address, title)
// and the opener closes the dialog.
class ProfileEditLinkView : public AbstractSubLayer {
public:
    static constexpr const char* AddHeader = "外部リンクを追加";
    static constexpr const char* EditHeader = "リンクを編集";

    // Set by the template.
    Engine::ObjectRef<ExTmpText> headerText;
    Engine::ObjectRef<DoneButton> doneButton;
    Engine::ObjectRef<Brivel::Input::NativeEditText> urlInput;
    Engine::ObjectRef<ExButton> urlClearButton;
    Engine::ObjectRef<Brivel::Input::NativeEditText> titleInput;
    Engine::ObjectRef<ExButton> titleClearButton;
    Engine::ObjectRef<ExButton> deleteButton;

    ProfileEditLinkView();
    ~ProfileEditLinkView() override;

    static void RegisterTemplate();

    // (address, title) on done.
    Engine::Rx::Observable<std::pair<std::string, std::string>> LinkEditedObs() const { return linkEditedSubject; }
    // The delete button's clicks.
    Engine::Rx::Observable<Engine::Rx::Unit> LinkDeleteObs() const;
    // Both fields at once.
    void ShowEditText(bool isShow);
    // False for a missing title or address and for the unchanged pair; otherwise whether the
    // address is a web address, as a whole.
    bool ValidateLink() const;
    // The link being edited: into the fields, kept as the defaults, and the header to match.
    void SetDefaultValue(const std::string& url, const std::string& title);
    void SetDeleteButtonActive(bool active);

    // Whether `url` is, as a whole, an http or https address with a dotted host name.
    static bool IsLinkAddress(const std::string& url);

    const std::string& UrlText() const { return urlInputRp.Value(); }
    const std::string& TitleText() const { return titleInputRp.Value(); }

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void WireField(Engine::ObjectRef<Brivel::Input::NativeEditText> field, Engine::Rx::ReactiveProperty<std::string>& input);
    void SetField(Brivel::Input::NativeEditText* field, Engine::Rx::ReactiveProperty<std::string>& input,
                  const std::string& text);
    void RefreshDoneButton();

    std::optional<std::string> defaultUrl;
    std::optional<std::string> defaultTitle;
    Engine::Rx::ReactiveProperty<std::string> urlInputRp{std::string()};
    Engine::Rx::ReactiveProperty<std::string> titleInputRp{std::string()};
    Engine::Rx::Subject<std::pair<std::string, std::string>> linkEditedSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Profile
