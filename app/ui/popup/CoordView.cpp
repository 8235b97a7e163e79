/*
 * Builds the outfit view as a column of bundles and passes their selections on as its own. Setup
 * stores the master lookup, then makes the avatar groups, the room group, the decoration group and
 * last the note, in the order they are to be listed. Avatar and room groups go through
 * CreateBundle, which turns ids into master rows; decorations take their own path because their
 * strings are not looked up as items. What listens to a bundle is kept in that bundle's
 * subscriptions, while the close button's subscription belongs to the view.
 */
#include "app/ui/popup/CoordView.h"

#include <algorithm>
#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/popup/CoordUsingListAvatarData.h"
#include "app/ui/popup/CoordViewBundle.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Format.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

CoordView::CoordView() = default;
CoordView::~CoordView() = default;

void CoordView::OnDestroy() {
    disposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

std::vector<CoordViewBundle*> CoordView::Bundles() const {
    std::vector<CoordViewBundle*> made;
    // A reference that no longer resolves is left out, so the result can be shorter than the list
    // kept.
    for (const auto& bundle : bundles)
        if (bundle) made.push_back(bundle.Get());
    return made;
}

void CoordView::Setup(const std::vector<AvatarData>& ownerAvatarInfos,
                      const std::vector<AvatarData>& originAvatarInfos, const std::vector<std::string>& room,
                      const std::vector<std::string>& deco, bool useBannedDeco, bool isShopPost,
                      GetMaster masterLookup) {
    // Stored before any group is made, because CreateBundle resolves ids through it; with an empty
    // function no id resolves and no item group appears.
    getMaster = std::move(masterLookup);
    disposables.Add(OnClickAsObservable(closeButton.Get()).Subscribe([this](const Engine::Rx::Unit&) { Close(false); }));
    if (isShopPost)
        SetupShopAvatarBundles(ownerAvatarInfos, originAvatarInfos);
    else
        SetupAvatarBundles(ownerAvatarInfos, originAvatarInfos);
    // The room group asks for its own title, so it has one whether or not an avatar group came
    // before it.
    CreateBundle(pb::SPACE, SceneTitle, room, true, false);
    CreateDecoBundle(deco);
    if (useBannedDeco && !noteLabelTemplate.IsEmpty()) {
        ExTmpText* note = noteLabelTemplate.Instantiate(listParent ? listParent.Get() : transform());
        if (note) {
            note->SetText(BannedNote);
            note->gameObject()->SetActive(true);
            noteLabel = note;
        }
    }
}

CoordViewBundle* CoordView::CreateAvatarBundle(const AvatarData& avatar, bool useTitle, bool useLine) {
    if (!avatar) return nullptr;
    return CreateBundle(pb::DRESS, FashionTitle, avatar->thumbnailCreateParameter.ItemIds, useTitle, useLine);
}

void CoordView::SetupAvatarBundles(const std::vector<AvatarData>& owner, const std::vector<AvatarData>& origin) {
    auto follow = [](CoordViewBundle* bundle, const AvatarData& avatar) {
        // Either value changing shows both as they are now.
        auto show = [bundle, avatar] {
            // A disposed record has destroyed its head texture, yet a name shared with its source
            // can still change; this check keeps such a late change from putting the dead texture
            // back.
            if (!avatar->IsDisposed())
                bundle->SetupAvatar(avatar->avatarName.Value(), avatar->avatarHeadThumbnail.Value());
        };
        // The callbacks hold the record by shared pointer but the bundle by bare pointer, so they
        // must sit in the bundle's own subscriptions, which end when it is destroyed.
        bundle->Subscriptions().Add(avatar->avatarName.Subscribe([show](const std::string&) { show(); }));
        bundle->Subscriptions().Add(
            avatar->avatarHeadThumbnail.Subscribe([show](const std::shared_ptr<Engine::Texture>&) { show(); }));
    };
    // The title goes to the first owner and the line to the first origin: two owners and two
    // origins give title, plain, line, plain.
    for (std::size_t i = 0; i < owner.size(); ++i)
        if (CoordViewBundle* bundle = CreateAvatarBundle(owner[i], i == 0, false)) follow(bundle, owner[i]);
    for (std::size_t i = 0; i < origin.size(); ++i)
        if (CoordViewBundle* bundle = CreateAvatarBundle(origin[i], false, i == 0)) follow(bundle, origin[i]);
}

void CoordView::SetupShopAvatarBundles(const std::vector<AvatarData>& owner, const std::vector<AvatarData>& origin) {
    // Null records are dropped while merging, because the sort below reads avatarId through each
    // pointer.
    std::vector<AvatarData> all;
    for (const auto& avatar : owner)
        if (avatar) all.push_back(avatar);
    for (const auto& avatar : origin)
        if (avatar) all.push_back(avatar);
    // Owner ids 7 and 3 with origin id 5 come out as 3, 5, 7 and are shown as model 1, 2 and 3.
    // The sort is stable, so on equal ids the owner stays ahead of the origin.
    std::stable_sort(all.begin(), all.end(), [](const AvatarData& a, const AvatarData& b) { return a->avatarId < b->avatarId; });
    int number = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        CoordViewBundle* bundle = CreateAvatarBundle(all[i], i == 0, false);
        if (!bundle) continue;
        // Counted only after a bundle was made, so an avatar that yields none leaves no gap in the
        // numbers.
        const std::string name = Engine::Format("model {0}", ++number);
        const AvatarData avatar = all[i];
        bundle->Subscriptions().Add(
            avatar->avatarHeadThumbnail.Subscribe([bundle, avatar, name](const std::shared_ptr<Engine::Texture>& thumb) {
                if (!avatar->IsDisposed()) bundle->SetupAvatar(name, thumb);
            }));
    }
}

CoordViewBundle* CoordView::CreateDecoBundle(const std::vector<std::string>& ids) {
    if (ids.empty() || bundleTemplate.IsEmpty()) return nullptr;
    CoordViewBundle* bundle = bundleTemplate.Instantiate(listParent ? listParent.Get() : transform());
    if (!bundle) return nullptr;
    bundle->SetupDeco(ids);
    bundle->Subscriptions().Add(
        bundle->SelectGiphyObs().Subscribe([this](const std::string& url) { selectGiphySubject.OnNext(url); }));
    bundle->Subscriptions().Add(bundle->SelectBalloonObs().Subscribe(
        [this](const Engine::Rx::Unit&) { selectBalloonSubject.OnNext(Engine::Rx::Unit{}); }));
    bundle->gameObject()->SetActive(true);
    bundles.push_back(bundle);
    return bundle;
}

CoordViewBundle* CoordView::CreateBundle(pb::ItemCategory iconCategory, const std::string& title,
                                         const std::vector<std::string>& ids, bool useTitle, bool useLine) {
    if (ids.empty() || bundleTemplate.IsEmpty()) return nullptr;
    std::vector<MasterData> items;
    for (const std::string& id : ids)
        if (MasterData row = getMaster ? getMaster(id) : nullptr) items.push_back(std::move(row));
    // Ids without a master row were dropped above; if none is left, nothing is instantiated and no
    // bare title appears.
    if (items.empty()) return nullptr;
    CoordViewBundle* bundle = bundleTemplate.Instantiate(listParent ? listParent.Get() : transform());
    if (!bundle) return nullptr;
    bundle->Setup(iconCategory, title, items, useTitle, useLine);
    bundle->Subscriptions().Add(
        bundle->SelectObs().Subscribe([this](const std::string& itemId) { selectSubject.OnNext(itemId); }));
    bundle->gameObject()->SetActive(true);
    bundles.push_back(bundle);
    return bundle;
}

}  // namespace Tamsine::UI
