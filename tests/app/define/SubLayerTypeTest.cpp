/*
 * Compares the reflected sub-layer kinds, row by row, with a full table of expected values, names
 * and template paths, then tries a few paths by enumerator and the values that belong to no kind.
 * Position in the table stands for position in the reflected list, so the order of the rows
 * matters as much as their content. A new kind needs a row at its place in value order. If it
 * takes a value from the gap, or the one after the end, the last test changes too, since that test
 * expects those values to be undefined and to throw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"

namespace Tamsine {
namespace {

// One expected kind. The members are an integer and pointers to literals, so the table is a plain
// constant array whose length std::size can give.
struct KindRow {
    // Written out instead of being taken from the row's index, since the two part at the gap:
    // index 61 holds the value 61, but index 62 holds 65.
    std::int32_t value;
    // The enumerator's spelling, which is also the last part of the path in the rows that have
    // one.
    const char* name;
    // Parts joined by slashes, without a file extension. It is empty for None and for no other
    // row.
    const char* path;
};

// Every kind in value order with the template path it carries.
const KindRow Kinds[] = {
    {0, "None", ""},
    {1, "DebugLoginView", "Debug/DebugLoginView"},
    {2, "AccountDelete", "UI/Account/AccountDelete"},
    {3, "AccountLoginDialog", "UI/Account/AccountLoginDialog"},
    {4, "AccountMenu", "UI/Account/AccountMenu"},
    {5, "AchievementDetailView", "UI/Achievement/AchievementDetailView"},
    {6, "AchievementHistoryView", "UI/Achievement/AchievementHistoryView"},
    {7, "AchievementProgressView", "UI/Achievement/AchievementProgressView"},
    {8, "AvatarSelectView", "UI/Avatar/AvatarSelect/AvatarSelectView"},
    {9, "AvatarProfileEditView", "UI/Avatar/ProfileEdit/AvatarProfileEditView"},
    {10, "AvatarProfileListView", "UI/Avatar/ProfileEdit/AvatarProfileListView"},
    {11, "AvatarProfileNameEditView", "UI/Avatar/ProfileEdit/AvatarProfileNameEditView"},
    {12, "ChallengeView", "UI/Challenge/ChallengeView"},
    {13, "ClosedAnnounceView", "UI/Closing/ClosedAnnounceView"},
    {14, "ClosingAnnounceView", "UI/Closing/ClosingAnnounceView"},
    {15, "CommentInputFieldView", "UI/Comment/CommentInputFieldView"},
    {16, "CommentReplyView", "UI/Comment/CommentReplyView"},
    {17, "CommentView", "UI/Comment/CommentView"},
    {18, "AssetDownload", "UI/Common/AssetDownload"},
    {19, "BlockDialog", "UI/Common/BlockDialog"},
    {20, "BottomToast", "UI/Common/BottomToast"},
    {21, "CoordView", "UI/Common/CoordView"},
    {22, "CurrencyHeader", "UI/Common/CurrencyHeader"},
    {23, "Dialog", "UI/Common/Dialog"},
    {24, "FilterDialog", "UI/Common/Filter/FilterDialog"},
    {25, "SearchFilterDialog", "UI/Common/Filter/SearchFilterDialog"},
    {26, "SelectFilterDialog", "UI/Common/Filter/SelectFilterDialog"},
    {27, "SortDialog", "UI/Common/Filter/SortDialog"},
    {28, "ItemDetail", "UI/Common/ItemDetail"},
    {29, "ItemGetAnimLayer", "UI/Common/ItemGet/ItemGetAnimLayer"},
    {30, "RewardEarnAnimationLayer", "UI/Common/ItemGet/RewardEarnAnimationLayer"},
    {31, "OptionDialog", "UI/Common/OptionDialog"},
    {32, "OverlayMenu", "UI/Common/OverlayMenu"},
    {33, "PopUpWebView", "UI/Common/PopUpWebView"},
    {34, "ReportDialog", "UI/Common/ReportDialog"},
    {35, "SortSelectView", "UI/Common/SortSelectView"},
    {36, "TopToast", "UI/Common/TopToast"},
    {37, "CoordAdjust", "UI/Coord/CoordAdjust"},
    {38, "CoordAI", "UI/Coord/CoordAI"},
    {39, "CoordAvatar", "UI/Coord/CoordAvatar"},
    {40, "CoordBalloon", "UI/Coord/CoordBalloon"},
    {41, "CoordConfirm", "UI/Coord/CoordConfirm"},
    {42, "CoordConfirmPositionList", "UI/Coord/CoordConfirmPositionList"},
    {43, "CoordConnect", "UI/Coord/CoordConnect"},
    {44, "CoordDraftListView", "UI/Coord/CoordDraftListView"},
    {45, "CoordDraftSavedDialog", "UI/Coord/CoordDraftSavedDialog"},
    {46, "CoordFilter", "UI/Coord/CoordFilter"},
    {47, "CoordItemSetting", "UI/Coord/CoordItemSetting"},
    {48, "CoordList", "UI/Coord/CoordList"},
    {49, "CoordLog", "UI/Coord/CoordLog"},
    {50, "CoordMenu", "UI/Coord/CoordMenu"},
    {51, "CoordPostCaptionBodyEditView", "UI/Coord/CoordPostCaptionBodyEditView"},
    {52, "CoordPostDialog", "UI/Coord/CoordPostDialog"},
    {53, "CoordPostPreview", "UI/Coord/CoordPostPreview"},
    {54, "CoordPostSetting", "UI/Coord/CoordPostSetting"},
    {55, "CoordPostSimpleDialog", "UI/Coord/CoordPostSimpleDialog"},
    {56, "CoordResetDialog", "UI/Coord/CoordResetDialog"},
    {57, "CoordText", "UI/Coord/CoordText"},
    {58, "CoordTextAlign", "UI/Coord/CoordTextAlign"},
    {59, "CoordTextColor", "UI/Coord/CoordTextColor"},
    {60, "CoordTextSize", "UI/Coord/CoordTextSize"},
    {61, "EditAvatar", "UI/Develop/EditAvatar"},
    {65, "FanJoinDialog", "UI/Fan/FanJoinDialog"},
    {66, "FanOptionDialog", "UI/Fan/FanOptionDialog"},
    {67, "GiftboxList", "UI/Giftbox/GiftboxList"},
    {68, "CollabConfirmView", "UI/Home/Collab/CollabConfirmView"},
    {69, "CollabInfoDialog", "UI/Home/Collab/CollabInfoDialog"},
    {70, "HomeFooter", "UI/Home/HomeFooter"},
    {71, "HomeHeader", "UI/Home/HomeHeader"},
    {72, "NewPostView", "UI/Home/Menu/NewPostView"},
    {73, "SubMenuView", "UI/Home/Menu/SubMenuView"},
    {74, "IntroDetailView", "UI/Introduction/IntroDetailView"},
    {75, "IntroNewGLIMM", "UI/Introduction/IntroNewGLIMM"},
    {76, "IntroThumbListView", "UI/Introduction/IntroThumbListView"},
    {77, "InventoryList", "UI/Inventory/InventoryList"},
    {78, "NativeChatRequestDialog", "UI/NativeChat/Dialog/NativeChatRequestDialog"},
    {79, "NativeChatHeader", "UI/NativeChat/NativeChatHeader"},
    {80, "NativeChatView", "UI/NativeChat/NativeChatView"},
    {81, "VoiceRecordView", "UI/NativeChat/VoiceRecordView"},
    {82, "NewsPopUpView", "UI/Notification/News/NewsPopUpView"},
    {83, "NotificationTopView", "UI/Notification/NotificationTopView"},
    {84, "PushDialog", "UI/Notification/PushDialog"},
    {85, "FollowDialog", "UI/Post/FollowDialog"},
    {86, "PostLoading", "UI/Post/PostLoading"},
    {87, "PostMixListView", "UI/Post/PostMixListView"},
    {88, "PostThumbView", "UI/Post/PostThumbView"},
    {89, "PostView", "UI/Post/PostView"},
    {90, "ExportDialog", "UI/PostSharing/ExportDialog"},
    {91, "PostSharingView", "UI/PostSharing/PostSharingView"},
    {92, "SharePreview", "UI/PostSharing/SharePreview"},
    {93, "PresentDetail", "UI/Present/PresentDetail"},
    {94, "PresentInfoDialog", "UI/Present/PresentInfoDialog"},
    {95, "PresentMessageEditView", "UI/Present/PresentMessageEditView"},
    {96, "PresentView", "UI/Present/PresentView"},
    {97, "ProfileIdDialog", "UI/Profile/EditView/Id/ProfileIdDialog"},
    {98, "ProfileIdEditView", "UI/Profile/EditView/Id/ProfileIdEditView"},
    {99, "ProfileLinkEditView", "UI/Profile/EditView/Link/ProfileLinkEditView"},
    {100, "ProfileLinkView", "UI/Profile/EditView/Link/ProfileLinkView"},
    {101, "ProfileCommentEditView", "UI/Profile/EditView/ProfileCommentEditView"},
    {102, "ProfileIconEditView", "UI/Profile/EditView/ProfileIconEditView"},
    {103, "ProfileNameEditView", "UI/Profile/EditView/ProfileNameEditView"},
    {104, "ProfileEditView", "UI/Profile/ProfileEditView"},
    {105, "ProfileLinkDialog", "UI/Profile/ProfileLinkDialog"},
    {106, "ProfileOptionView", "UI/Profile/ProfileOptionView"},
    {107, "ProfileView", "UI/Profile/ProfileView"},
    {108, "LinkageDialog", "UI/Review/LinkageDialog"},
    {109, "ReviewDialog", "UI/Review/ReviewDialog"},
    {110, "Setting", "UI/Settings/Setting"},
    {111, "SettingAccount", "UI/Settings/SettingAccount"},
    {112, "SettingCashClear", "UI/Settings/SettingCashClear"},
    {113, "SettingNotification", "UI/Settings/SettingNotification"},
    {114, "SettingOwnedDia", "UI/Settings/SettingOwnedDia"},
    {115, "SettingPrivacy", "UI/Settings/SettingPrivacy"},
    {116, "TimeSetDialog", "UI/Settings/TimeSetDialog"},
    {117, "ClosedShopThumbListView", "UI/Shop/ClosedShopThumbListView"},
    {118, "GachaDetailView", "UI/Shop/GachaDetailView"},
    {119, "GachaResult", "UI/Shop/GachaResult"},
    {120, "RentalPostView", "UI/Shop/RentalPostView"},
    {121, "ShopBonusItemSelectView", "UI/Shop/ShopBonusItemSelectView"},
    {122, "ShopChoiceTicketItemSelectView", "UI/Shop/ShopChoiceTicketItemSelectView"},
    {123, "ShopSpinConfirmView", "UI/Shop/ShopSpinConfirmView"},
    {124, "ShopThumbListView", "UI/Shop/ShopThumbListView"},
    {125, "ShopTicketConfirmView", "UI/Shop/ShopTicketConfirmView"},
    {126, "StampView", "UI/Stamp/StampView"},
    {127, "Connecting", "UI/System/Connecting"},
    {128, "Fader", "UI/System/Fader"},
    {129, "Splash", "UI/System/Splash"},
    {130, "ThumbnailEditor", "UI/System/ThumbnailEditor"},
    {131, "ThumbnailDownloadListView", "UI/ThumbnailDownload/ThumbnailDownloadListView"},
    {132, "TicketOwnedListView", "UI/Ticket/TicketOwnedListView"},
    {133, "Title", "UI/Title/Title"},
    {134, "TitleHeader", "UI/Title/TitleHeader"},
    {135, "TradeFilterView", "UI/Trade/TradeFilterView"},
    {136, "TradeHistoryView", "UI/Trade/TradeHistoryView"},
    {137, "TradeListingView", "UI/Trade/TradeListingView"},
    {138, "TradeTopView", "UI/Trade/TradeTopView"},
    {139, "TradeTradingView", "UI/Trade/TradeTradingView"},
    {140, "TutorialOverlayPopup", "UI/Tutorial/TutorialOverlayPopup"},
    {141, "CoordHashtagSearchView", "UI/UserList/CoordHashtagSearchView"},
    {142, "UserListView", "UI/UserList/UserListView"},
};

// Walks the table and the reflected members in step. At i = 62, for example, the member must have
// the value 65, the name FanJoinDialog and the path UI/Fan/FanJoinDialog.
TEST(SubLayerTypeTest, EveryKindCarriesItsTemplatePath) {
    const auto members = Engine::Enums::Members<SubLayerType>();
    // The table has 140 rows, 0 to 61 and 65 to 142. The sizes must agree before the loop, because
    // it runs over the members and would read past Kinds if the enum were longer; a kind added
    // without a row therefore stops the test here.
    ASSERT_EQ(members.size(), std::size(Kinds));
    for (std::size_t i = 0; i < members.size(); ++i) {
        const KindRow& row = Kinds[i];
        // Puts the kind's name on the failures of this pass, which otherwise would not say which
        // of the 140 rows they belong to.
        SCOPED_TRACE(row.name);
        // From here on the checks are EXPECT, so one wrong row does not hide the others.
        EXPECT_EQ(static_cast<std::int32_t>(members[i].value), row.value);
        EXPECT_EQ(members[i].name, row.name);
        // None passes through here as well: its empty path is a regular answer, unlike a value
        // without a kind, which throws.
        EXPECT_EQ(SubLayerTypeExtension::ToResourcePath(members[i].value), row.path);
        const std::string path = row.path;
        // None has no last part to compare. In the other rows the text after the last slash must
        // be the name, which catches a slip in the table itself: in "UI/Coord/CoordAI" the last
        // slash is at 8, so the part from 9 on is "CoordAI".
        if (!path.empty()) {
            // For a path without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole
            // path would be compared with the name.
            EXPECT_EQ(path.substr(path.rfind('/') + 1), row.name);
        }
    }
}

// The table test covers these kinds too, but reaches them through reflection. Here the enumerators
// are written in code, so renaming or removing one breaks the build.
TEST(SubLayerTypeTest, ThePathsOfTheExamples) {
    EXPECT_EQ(SubLayerTypeExtension::ToResourcePath(SubLayerType::Dialog), "UI/Common/Dialog");
    EXPECT_EQ(SubLayerTypeExtension::ToResourcePath(SubLayerType::AvatarSelectView), "UI/Avatar/AvatarSelect/AvatarSelectView");
    EXPECT_EQ(SubLayerTypeExtension::ToResourcePath(SubLayerType::DebugLoginView), "Debug/DebugLoginView");
    EXPECT_EQ(SubLayerTypeExtension::ToResourcePath(SubLayerType::IntroNewGLIMM), "UI/Introduction/IntroNewGLIMM");
    EXPECT_EQ(SubLayerTypeExtension::ToResourcePath(SubLayerType::None), "");
}

TEST(SubLayerTypeTest, TheValuesWithoutAKindCarryNoPath) {
    // 62 to 64 are the gap between EditAvatar (61) and FanJoinDialog (65); 143 is the first value
    // after UserListView, the last kind. Together they try a hole inside the range and its upper
    // edge.
    for (std::int32_t value : {62, 63, 64, 143}) {
        SCOPED_TRACE(value);
        // A cast can make an enum value that no enumerator has, so whether it is defined has to be
        // asked of the reflection data.
        EXPECT_FALSE(Engine::Enums::IsDefined(static_cast<SubLayerType>(value)));
        // The exception keeps an undefined kind apart from None, which a returned empty path would
        // not do.
        EXPECT_THROW(SubLayerTypeExtension::ToResourcePath(static_cast<SubLayerType>(value)), Engine::KeyNotFoundException);
    }
}

}  // namespace
}  // namespace Tamsine
