#pragma once

#include <memory>
#include <string>

#include "app/ui/fan/FanListRows.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/core/TimeSpan.h"
#include "engine/rx/Disposable.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class UserInfoItem;

// A join request to the own fan club: icon, name cut to its width, the request date, the time
// left until it lapses (red within the last day) and the accept and reject buttons. A tap
// elsewhere on the row selects the user.
class FanRequestListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = FanRequestListItemData;

    static constexpr float RowHeight = 140;
    static constexpr float NameMaxWidth = 300;
    static constexpr const char* TemplatePath = "UI/Fan/FanRequestListItem";
    static constexpr const char* AcceptLabel = "承認";
    static constexpr const char* RejectLabel = "拒否";
    static constexpr const char* RemainPrefix = "あと";

    // Set by the template.
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<UserInfoItem> userInfo;
    Engine::ObjectRef<ExTmpText> dateText;
    Engine::ObjectRef<ExTmpText> remainText;
    Engine::ObjectRef<ExButton> acceptButton;
    Engine::ObjectRef<ExButton> rejectButton;
    PaletteColorProperty grayColor;
    PaletteColorProperty redColor;
    // Within this of the lapse the remaining time turns red.
    Engine::TimeSpan alertTime = Engine::TimeSpan::FromDays(1);

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& CurrentItem() const { return currentItem; }
    // "あと" and the time left until expire by the server clock; "あと0秒" once past.
    static std::string RemainTextFor(Engine::DateTime expire);
    // The remaining time shows in redColor (else grayColor).
    bool IsAlert(Engine::DateTime expire) const;

    // Registers the row's template unless registered.
    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentItem;
    Engine::CompositeDisposable buttons;
    bool created = false;
    bool laidOut = false;
};

}  // namespace Tamsine::UI
