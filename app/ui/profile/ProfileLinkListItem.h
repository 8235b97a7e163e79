#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/profile/ProfileRows.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Profile {

// The profile's link row: the first link, shortened, with "他N件" when there are more. One link
// opens in the browser; several open the link sheet. Without links the row takes no height.
class ProfileLinkListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = ProfileLinkListItemData;

    static constexpr const char* TemplatePath = "UI/Profile/ListItem/ProfileLinkListItem";
    static constexpr const char* SeveralLinksFormat = "{0} 他{1}件";

    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> rootObj;
    Engine::ObjectRef<ExTmpText> linkText;
    Engine::ObjectRef<ExButton> linkButton;
    int maxUrlCount = 25;

    ProfileLinkListItem();
    ~ProfileLinkListItem() override;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // A tap on a row that stands for several links.
    Engine::Rx::Observable<Engine::Rx::Unit> OnLinkDetailObs() const { return linkDetailSubject; }
    // The address a tap opens; empty while the row stands for several links.
    const std::string& CurrentUrl() const { return currentUrl; }
    // The row's text for `linkCount` links whose first is `firstLink`; empty for none.
    static std::string LinkTextOf(const std::string& firstLink, std::int32_t linkCount, int maxUrlCount);

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void UpdateText(bool measured);

    std::shared_ptr<Data> currentData;
    float defaultHeight = 0;
    std::string currentUrl;
    Engine::Rx::Subject<Engine::Rx::Unit> linkDetailSubject;
    Engine::CompositeDisposable bindDisposables;
    Engine::CompositeDisposable buttons;
    bool created = false;
};

}  // namespace Tamsine::UI::Profile
