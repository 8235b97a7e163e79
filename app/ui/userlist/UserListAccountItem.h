#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "app/user/ClientUserModel.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {

class ExButton;
class UserInfoItem;

// One user in a list: name, player code, thumbnail, login status, fan mark and relation label,
// with a profile button and a select button shown in select mode.
class UserListAccountItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using ClientUserModel = std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>;

    // The owner of the list subscribes to the two subjects.
    struct Data : Brivel::AsyncScrollListView::AsyncListItemData {
        Data(std::uint64_t id, ClientUserModel clientUserModel)
            : AsyncListItemData(id), clientUserModel(std::move(clientUserModel)) {}
        const ClientUserModel clientUserModel;
        // The profile button was tapped.
        Engine::Rx::Subject<Engine::Rx::Unit> OpenProfileSubject;
        // The select button was tapped.
        Engine::Rx::Subject<Engine::Rx::Unit> SelectSubject;
    };

    // What each label beside the name takes from its width, in layout units.
    static constexpr float RelationWidth = 190.0f;
    static constexpr float FanWidth = 40.0f;
    static constexpr float SelectButtonWidth = 158.0f;
    static constexpr float RowHeight = 140;
    static constexpr const char* TemplatePath = "UI/UserList/UserListAccountItem";

    // Set by the template.
    Engine::ObjectRef<UserInfoItem> userInfoItem;
    Engine::ObjectRef<ExButton> openProfileButton;
    Engine::ObjectRef<ExButton> selectButton;
    // The layout's own name width limit, remembered at the first binding; -1 before.
    float defaultNameMaxWidth = -1;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    // Sets the name width limit for this binding and follows the user's follow and fan-club flags.
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // Shows or hides the select button; the name width follows at the next binding.
    void SetSelectMode(bool isSelectMode);
    bool IsSelectButtonShown() const;
    const std::shared_ptr<Data>& Current() const { return current; }

    // The name width limit of a row: the layout's limit less the widths of the labels shown.
    static float NameMaxWidth(float defaultNameMaxWidth, bool isFollowing, bool isFollowed, bool joinedFanClub,
                              bool fanOfSelf, bool selectButtonShown);

    // Registers the template unless registered.
    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void Show(const ClientUser::IReadOnlyClientUserModel& user, bool isFollowing, bool isFollowed, bool joinedFanClub);
    void WireButtons();

    std::shared_ptr<Data> current;
    // The subscriptions of the current binding.
    Engine::CompositeDisposable disposables;
    // The taps of the two buttons, wired once.
    Engine::CompositeDisposable buttons;
    bool buttonsWired = false;
    bool laidOut = false;
    // A binding is subscribing to the flags, which deliver their current values at once.
    bool subscribing = false;
};

}  // namespace Tamsine::UI
