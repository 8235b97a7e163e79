/*
 * Fills a user row and builds its template. The Set overloads first end the streams of the
 * previous Set, then hand each value to the setter of its part; the reactive overload runs the
 * same setters again whenever a value changes. The icon has a second path, since a load may finish
 * long after the call, and its subscription is kept apart from the others. BuildTemplate creates
 * the child objects and wires them into the row's fields, which the setters check before use.
 */
#include "app/ui/parts/UserInfoItem.h"

#include <type_traits>
#include <utility>

#include "app/ui/parts/FollowRelationItem.h"
#include "app/ui/parts/LoginStatusItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/TextExtension.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {
namespace {

constexpr const char* EllipsisUserInfoItem = "...";

// {"A", "B"} gives "A, B", and no names give an empty text. The separator depends on what is
// joined so far, so an empty first name leaves no leading comma.
std::string JoinUserInfoItem(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) joined += ", ";
        joined += name;
    }
    return joined;
}

// Anchors and pivot all sit at the parent's top left corner, so x and y are the distances from
// there. y is negated because UI space grows upwards: 10, 10 becomes the position (10, -10).
Engine::RectTransform* PlaceUserInfoItem(Engine::GameObject* go, float x, float y, float width, float height) {
    auto* rect = static_cast<Engine::RectTransform*>(go->transform());
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({width, height});
    rect->SetAnchoredPosition({x, -y});
    return rect;
}

}  // namespace

void UserInfoItem::Set(const std::string& nickName, const Thumb& avatarThumb, pb::LoginStatus::Enum loginStatus,
                       const std::vector<std::string>& avatarNames, bool fanOfSelf) {
    // Has to come first: a row bound to streams earlier would otherwise have the values below
    // overwritten by their next change. This overload leaves the player code as it was, and the
    // next one does the same with the avatar names.
    subscriptions_.Clear();
    SetLoginStatus(loginStatus);
    SetAvatarNames(avatarNames);
    SetAvatarIcon(avatarThumb.url, avatarThumb.texture);
    SetUserName(nickName, false);
    SetFanIcon(fanOfSelf, false);
}

void UserInfoItem::Set(const std::string& nickName, const std::string& playerCode, const Thumb& avatarThumb,
                       pb::LoginStatus::Enum loginStatus, bool fanOfSelf, bool fanOfPostOwner) {
    subscriptions_.Clear();
    SetLoginStatus(loginStatus);
    SetAvatarIcon(avatarThumb.url, avatarThumb.texture);
    SetUserName(nickName, false);
    SetPlayerCode(playerCode);
    SetFanIcon(fanOfSelf, fanOfPostOwner);
}

void UserInfoItem::Set(const std::string& nickName, const Thumb& avatarThumb, bool fanOfSelf, bool fanOfPostOwner) {
    Set(nickName, std::string(), avatarThumb, pb::LoginStatus::OTHER, fanOfSelf, fanOfPostOwner);
}

void UserInfoItem::Set(Engine::Rx::ReadOnlyReactiveProperty<std::string> nickName, const std::string& playerCode,
                       Engine::Rx::ReadOnlyReactiveProperty<Thumb> avatarThumb,
                       Engine::Rx::ReadOnlyReactiveProperty<pb::LoginStatus::Enum> loginStatus, bool fanOfSelf,
                       bool fanOfPostOwner) {
    subscriptions_.Clear();
    // Subscribing delivers the current value at once, so the row is filled when this method
    // returns. The handlers hold a plain this, which is why OnDestroy has to end them.
    subscriptions_.Add(loginStatus.Subscribe([this](const pb::LoginStatus::Enum& status) { SetLoginStatus(status); }));
    subscriptions_.Add(avatarThumb.Subscribe([this](const Thumb& thumb) { SetAvatarIcon(thumb.url, thumb.texture); }));
    subscriptions_.Add(nickName.Subscribe([this](const std::string& name) { SetUserName(name, false); }));
    SetPlayerCode(playerCode);
    SetFanIcon(fanOfSelf, fanOfPostOwner);
}

void UserInfoItem::SetLoginStatus(pb::LoginStatus::Enum status) {
    if (loginStatusItem) loginStatusItem->Set(status);
}

void UserInfoItem::SetAvatarIcon(const std::string& url, std::shared_ptr<Engine::Texture> texture) {
    ExRawImage* icon = avatarIcon;
    if (!icon) return;
    if (url.empty() || texture) {
        // A load still running must not replace what is shown now; an empty address ends it.
        iconLoad_.SetDisposable({});
        icon->SetUrlObservable(std::string(), false).Subscribe();
        // May be null here, as an empty address without a texture takes this path too.
        icon->SetTexture(std::move(texture));
        icon->SetEnabled(true);
        if (ExImage* loading = icon->LoadingChild()) loading->gameObject()->SetActive(false);
        return;
    }
    // The load can outlast the row, so the handler looks it up again through this reference.
    Engine::ObjectRef<UserInfoItem> self(this);
    // Storing the new subscription disposes the one before it, so the handler for an earlier
    // address can no longer put the default thumbnail over the new icon.
    iconLoad_.SetDisposable(icon->SetUrlObservable(url, false).Subscribe([self](Engine::Rx::Unit) {
        UserInfoItem* row = self.Get();
        ExRawImage* shown = row ? row->avatarIcon : nullptr;
        // An icon still marked as loading at this point got no picture from the address; one that
        // did is left alone.
        if (!shown || !shown->IsLoadingTexture()) return;
        shown->SetTexture(row->defaultThumb);
        shown->SetDefaultSize(1);
        if (ExImage* loading = shown->LoadingChild()) loading->gameObject()->SetActive(false);
    }));
}

void UserInfoItem::SetUserName(const std::string& name, bool force) {
    if (!userNameText) return;
    // The comparison uses the full name, not the shortened text on screen, so a repeated value
    // from a stream skips the measuring. SetNameMaxWidth only stores the width: to cut the current
    // name anew, call this with force set.
    if (!force && name == currentUserName_) return;
    currentUserName_ = name;
    userNameText->SetText(name);
    // Works on the text just written, so it has to follow SetText. A width of 0 means no limit.
    if (nameMaxWidth > 0) TextExtension::DecreaseTextWithinWidth(userNameText, nameMaxWidth, EllipsisUserInfoItem);
}

void UserInfoItem::SetAvatarNames(const std::vector<std::string>& avatarNames) {
    if (!avatarNameText) return;
    // The joined line is cut as a whole, so the later names are lost first.
    avatarNameText->SetText(JoinUserInfoItem(avatarNames));
    if (allAvatarNameMaxWidth > 0)
        TextExtension::DecreaseTextWithinWidth(avatarNameText, allAvatarNameMaxWidth, EllipsisUserInfoItem);
}

void UserInfoItem::SetPlayerCode(const std::string& mid) {
    if (midText) midText->SetText(mid);
}

void UserInfoItem::SetFanIcon(bool fanOfSelf, bool fanOfPostOwner) {
    if (fanIcon) fanIcon->SetActive(fanOfSelf);
    if (fanOfPostOwnerIcon) fanOfPostOwnerIcon->SetActive(fanOfPostOwner);
}

void UserInfoItem::SetRelation(bool isFollowing, bool isFollowed, bool isFanOfTarget) {
    if (relationItem) relationItem->Set(isFollowing, isFollowed, isFanOfTarget);
}

Engine::RectTransform* UserInfoItem::Rect() {
    if (!rect_) rect_ = static_cast<Engine::RectTransform*>(transform());
    return rect_;
}

void UserInfoItem::OnDestroy() {
    // Dispose, unlike the Clear in Set, is final: a subscription added afterwards is ended at
    // once.
    subscriptions_.Dispose();
    iconLoad_.Dispose();
}

// Lays the parts out in a box of 600 by 120: the icon spans 10 to 110 from the left, and the text
// lines start at 124. The login dot at 90, 90 covers the icon's lower right corner. Names are cut
// at 360, which leaves 20 spare in their boxes of 380.
Engine::GameObject* UserInfoItem::BuildTemplate(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("UserInfoItem", parent);
    static_cast<Engine::RectTransform*>(root->transform())->SetSizeDelta({600, 120});
    auto* row = root->AddComponent<UserInfoItem>();
    row->nameMaxWidth = 360;
    row->allAvatarNameMaxWidth = 360;

    auto* iconObject = Engine::GameObject::CreateUI("AvatarIcon", root->transform());
    PlaceUserInfoItem(iconObject, 10, 10, 100, 100);
    row->avatarIcon = iconObject->AddComponent<ExRawImage>();
    // If the asset is missing or can't be decoded, defaultThumb stays null and the row is still
    // built.
    if (auto asset = Engine::Resources::Load("UI/None")) {
        auto texture = Engine::Texture2D::Create(2, 2);
        if (texture->LoadImage(asset->bytes())) row->defaultThumb = texture;
    }

    auto* statusObject = Engine::GameObject::CreateUI("LoginStatus", root->transform());
    PlaceUserInfoItem(statusObject, 90, 90, 20, 20);
    row->loginStatusItem = statusObject->AddComponent<LoginStatusItem>();
    row->loginStatusItem->icon = statusObject->AddComponent<ExImage>();
    // One table for every row, read once.
    static const auto colorHolder = std::make_shared<const LoginStatusColorHolder>(LoginStatusColorHolder::Load());
    row->loginStatusItem->colorHolder = colorHolder;
    row->loginStatusItem->icon->SetShape(Brivel::Figma::FigmaImage::ShapeType::Ellipse);

    // The last argument is a null pointer that is never read; its type alone picks the component
    // to add, so one helper serves both text classes.
    auto text = [&](const char* name, float y, float height, int size, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        auto* go = Engine::GameObject::CreateUI(name, root->transform());
        PlaceUserInfoItem(go, 124, y, 380, height);
        auto* label = go->AddComponent<T>();
        label->SetFontSize(size);
        label->SetColor(Engine::Color(0.2f, 0.2f, 0.2f, 1));
        label->SetAlignment(Engine::TextAnchor::MiddleLeft);
        label->SetRaycastTarget(false);
        return label;
    };
    row->userNameText = text("UserName", 12, 40, 28, static_cast<Brivel::UI::NativeText*>(nullptr));
    row->midText = text("PlayerCode", 54, 28, 20, static_cast<ExTmpText*>(nullptr));
    row->avatarNameText = text("AvatarNames", 84, 28, 20, static_cast<Brivel::UI::NativeText*>(nullptr));
    // One line each, drawn as pictures so that they are measured and can be cut to their width.
    for (Brivel::UI::NativeText* line : {row->userNameText, row->avatarNameText}) {
        line->SetIsRealTime(false);
        line->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    }

    // Marks start hidden and appear when SetFanIcon turns them on.
    auto mark = [&](const char* name, float x, Engine::Color color) {
        auto* go = Engine::GameObject::CreateUI(name, root->transform());
        PlaceUserInfoItem(go, x, 16, 32, 32);
        go->AddComponent<ExImage>()->SetColor(color);
        go->SetActive(false);
        return go;
    };
    row->fanIcon = mark("FanIcon", 510, Engine::Color(1, 0.36f, 0.54f, 1));
    row->fanOfPostOwnerIcon = mark("FanOfPostOwnerIcon", 550, Engine::Color(1, 0.75f, 0.3f, 1));

    auto* relationObject = Engine::GameObject::CreateUI("Relation", root->transform());
    PlaceUserInfoItem(relationObject, 500, 70, 96, 30);
    row->relationItem = relationObject->AddComponent<FollowRelationItem>();
    row->relationItem->statusLabel = relationObject->AddComponent<ExTmpText>();
    row->relationItem->statusLabel->SetFontSize(18);
    row->relationItem->statusLabel->SetAlignment(Engine::TextAnchor::MiddleCenter);
    relationObject->SetActive(false);
    return root;
}

void UserInfoItem::RegisterTemplate() {
    // The check lets callers register repeatedly; only the builder is handed over here, and no row
    // is made by this call itself.
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildTemplate);
}

}  // namespace Tamsine::UI
