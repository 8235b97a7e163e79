/*
 * Supplies the surroundings a profile screen test runs in and the helpers it acts through. A test
 * fills `rows` with the row makers, opens the screen with OpenProfile, then changes the reactive
 * members or taps buttons, lets the clock run, and looks up the resulting cells with CellsOf or
 * FirstCell. The rows are given the fixture's own reactive properties, so a later SetValue reaches
 * a cell that is already bound. Palette, picture loader and browser are shared by the whole
 * process, which is why the constructor sets them before a view exists and the destructor puts
 * them back or resets them.
 */
#pragma once

// The profile screen and its sheets opened through the app's layer facade over rows the test
// makes, with every picture load held by the test: a cached address answers at once, a failing
// one answers with nothing, any other stays loading.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/PostInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/profile/ProfileContentListItem.h"
#include "app/ui/profile/ProfileRows.h"
#include "app/ui/profile/ProfileView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/utility/IToggleModel.h"
#include "engine/platform/Browser.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/SetToggle.h"

namespace ProfileViewTesting {

using namespace Tamsine::UI::Profile;
using Tamsine::UI::ExRawImage;

using StillToggle = TestSupport::SetToggle;

// The header card's observables, which the test changes as the model would.
struct Card {
    Engine::Rx::ReactiveProperty<Tamsine::ClientUser::ProfileThumb> thumb{Tamsine::ClientUser::ProfileThumb{}};
    Engine::Rx::ReactiveProperty<std::string> name{std::string("Rina")};
    Engine::Rx::ReactiveProperty<std::string> id{std::string("rina_01")};
    Engine::Rx::ReactiveProperty<std::string> comment{std::string()};
    Engine::Rx::ReactiveProperty<std::int32_t> followers{0};
    Engine::Rx::ReactiveProperty<std::int32_t> following{0};
};

// GoogleTest builds a new fixture for each test, so ids, posts and the load log start afresh. Only
// the process-wide settings need restoring by hand.
class ProfileViewFixture : public UiKitTest::UiKitFixture {
protected:
    using Record = ProfileView::Record;
    using Rows = ProfileView::RowCollection;
    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    using FilterType = pb::GetPostListRequest_FilterType;

    // The active palette is saved in the initialiser list, before the body replaces it, so the
    // destructor can hand the same one back.
    ProfileViewFixture() : previousPalette(Engine::ColorPaletteStore::ActivePalette()) {
        auto palette = std::make_shared<Engine::ColorPalette>("ProfileViewTest");
        const Engine::Color paper{1, 1, 1, 1}, ink{0.2f, 0.2f, 0.22f, 1};
        for (const char* id : {"Header/BgLight", "Header/BgDark"}) palette->SetColor(id, paper);
        for (const char* id : {"Header/IconLight", "Header/TextLight", "Header/IconDark", "Header/TextDark",
                               "Text/Primary", "Text/Secondary"})
            palette->SetColor(id, ink);
        Engine::ColorPaletteStore::SetActivePalette(palette);
        auto loading = Engine::Texture2D::Create(4, 4);
        // The loader captures `this` and reads the fixture's containers at the time of each
        // request. A test can therefore change `cached` or `failing` halfway through, and the next
        // request sees it. The destructor has to remove the loader before those containers go.
        ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken) -> Engine::Rx::Observable<TexturePtr> {
                // Logged before the outcome is chosen, so LoadsOf counts failed and unfinished
                // requests as well as successful ones.
                loads.push_back(url);
                // `cached` is looked at first: an address listed in both containers loads
                // successfully.
                if (auto found = cached.find(url); found != cached.end()) return Engine::Rx::Return(found->second);
                // Failure is an ordinary emission of a null texture, not a stream error.
                if (failing.count(url)) return Engine::Rx::Return(TexturePtr());
                // No reference to this subject is kept for publishing, so the request gets neither
                // a picture nor a failure.
                return Engine::Rx::Subject<TexturePtr>().AsObservable();
            },
            [](float) {});
        // Tests compare the whole list of opened addresses, so entries left by an earlier test
        // would break them.
        Engine::Platform::Browser::Instance().Reset();
        ProfileView::RegisterTemplates();
    }
    ~ProfileViewFixture() override {
        // Teardown runs from the users to what they use: subscriptions, posts and layers go first,
        // then the clock takes one more step while the test's loader and palette are still in
        // place. Only after that are the shared settings replaced.
        subscriptions.Dispose();
        for (const auto& post : posts) post->Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        ExRawImage::SetLoadMethod(nullptr, ExRawImage::LoadDelegate(), ExRawImage::CompressDelegate());
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
        Engine::Platform::Browser::Instance().Reset();
    }

    template <class T>
    T* OpenLayer(Tamsine::SubLayerType kind, Tamsine::LayerType layer = Tamsine::LayerType::Front) {
        T* opened = Keep(Await(layers->AddAsync<T>(layer, kind)));
        clock.AdvanceFrames(2);
        return opened;
    }
    // The profile screen over `rows`, laid out.
    ProfileView* OpenProfile() {
        // Stored in the member because CellsOf and FirstCell search this view. A test that opens
        // the screen by itself must assign `view` too.
        view = OpenLayer<ProfileView>(Tamsine::SubLayerType::ProfileView, Tamsine::LayerType::Back);
        if (!view) return nullptr;
        view->ReloadView(rows);
        Settle();
        return view;
    }
    // Counts frames, which is enough for layout; tests of timers advance the clock by seconds
    // instead.
    void Settle(int frames = 4) { clock.AdvanceFrames(frames); }
    // A tap, then long enough for the app-wide button lock to let the next one through.
    void Tap(Engine::Button* button) {
        UiKitTest::Click(button);
        // Each tap costs 0.4 s of test time, which matters beside anything timed.
        clock.AdvanceSeconds(0.4, 0.1);
    }

    // Binds the row to `card`, so two content rows show the same person unless the test replaces a
    // property on one of them. The post count is a plain number and stays at 40.
    std::shared_ptr<ProfileContentListItemData> ContentRow(bool self = false) {
        auto row = std::make_shared<ProfileContentListItemData>(nextId++);
        row->isSelfProfile = self;
        row->loginStatus = pb::LoginStatus::OLINE;
        row->thumbRp = card.thumb;
        row->userName = card.name;
        row->playerId = card.id;
        row->comment = card.comment;
        row->postCount = 40;
        row->followerCount = card.followers;
        row->followingCount = card.following;
        return row;
    }
    std::shared_ptr<ProfileLinkListItemData> LinkRow(const std::string& first, std::int32_t count) {
        auto row = std::make_shared<ProfileLinkListItemData>(nextId++);
        // The values go into the fixture's single pair of link properties. A second call would
        // change what the first row shows as well.
        firstLink.SetValue(first);
        linkCount.SetValue(count);
        row->firstLink = firstLink;
        row->linkCount = linkCount;
        return row;
    }
    // Both flags start as false unless the test has set them, and both can be switched after the
    // row is bound.
    std::shared_ptr<ProfileOtherUserButtonListItemData> ButtonsRow() {
        auto row = std::make_shared<ProfileOtherUserButtonListItemData>(nextId++);
        row->following = followingRp;
        row->followed = followedRp;
        return row;
    }
    // For row types that can be built from an id alone; `R` needs such a constructor.
    template <class R>
    std::shared_ptr<R> PlainRow() {
        return std::make_shared<R>(nextId++);
    }
    // A post whose pictures load from "url/ID/0", "url/ID/1", ...
    std::shared_ptr<Tamsine::Post::PostInfo> MakePost(const std::string& id, int pictures = 1, bool pinned = false) {
        using Tamsine::Post::PostInfo;
        PostInfo::ThumbInfos thumbs;
        for (int i = 0; i < pictures; ++i) {
            auto thumb = std::make_shared<Tamsine::Post::PostThumbInfo>();
            thumb->thumbUrl = "url/" + id + "/" + std::to_string(i);
            thumbs.push_back(thumb);
        }
        // The picture count passed here equals the number of thumbnails made above, so the two
        // agree. Each post gets two toggles of its own.
        auto post = std::make_shared<PostInfo>(id, "", pb::NoPostReasonType::NONE, thumbs, pictures, "", false, false, nullptr,
                                               nullptr, std::make_shared<StillToggle>(), 0, 0, PostInfo::PostType::Solo,
                                               std::make_shared<StillToggle>(), pb::PostLabelType::NONE, 0, 0, pinned, false,
                                               pb::MixMashUpPublishOption::ALL, pb::MixMashUpPublishOption::ALL, "", "",
                                               std::vector<std::string>{}, 0);
        // Kept so that the destructor can dispose the post even if the test drops its pointer.
        posts.push_back(post);
        return post;
    }
    // Takes a group of any length without checking it; AddPostRows is what keeps groups to three.
    std::shared_ptr<ProfilePostGroupListItemData> GroupRow(const std::vector<std::shared_ptr<Tamsine::Post::PostInfo>>& group) {
        auto row = std::make_shared<ProfilePostGroupListItemData>(nextId++);
        for (const auto& post : group) row->postInfos.push_back({post});
        return row;
    }
    // Group rows of three for `count` posts p0, p1, ...
    void AddPostRows(int count) {
        std::vector<std::shared_ptr<Tamsine::Post::PostInfo>> group;
        for (int i = 0; i < count; ++i) {
            group.push_back(MakePost("p" + std::to_string(i)));
            // The second condition closes a last, shorter group. With 7 posts the rows are p0 to
            // p2, p3 to p5 and p6 alone; with 0 the loop adds nothing.
            if (group.size() == 3 || i == count - 1) {
                rows.Add(GroupRow(group));
                group.clear();
            }
        }
    }

    // The active cells of that kind, in row order.
    template <class Cell>
    std::vector<Cell*> CellsOf() const {
        // Only active cells are searched, so a row scrolled out of view may be missing. Without a
        // view or list the result is empty.
        std::vector<Cell*> cells;
        if (!view || !view->ScrollListView()) return cells;
        for (auto* cell : view->ScrollListView()->ActiveCells())
            if (auto* shown = dynamic_cast<Cell*>(cell)) cells.push_back(shown);
        return cells;
    }
    template <class Cell>
    Cell* FirstCell() const {
        // Null when no such cell is active, so tests assert on the result before using it.
        auto cells = CellsOf<Cell>();
        return cells.empty() ? nullptr : cells.front();
    }
    float HeightOf(Brivel::AsyncScrollListView::AsyncListCellView* cell) const {
        // A missing cell gives -1, which keeps it apart from a cell that is really 0 high, such as
        // a link row without links.
        return cell && cell->RectTransform() ? cell->RectTransform()->rect().height() : -1;
    }
    int LoadsOf(const std::string& url) const {
        int count = 0;
        for (const auto& load : loads) count += load == url ? 1 : 0;
        return count;
    }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
    Card card;
    Engine::Rx::ReactiveProperty<std::string> firstLink{std::string()};
    Engine::Rx::ReactiveProperty<std::int32_t> linkCount{0};
    Engine::Rx::ReactiveProperty<bool> followingRp{false};
    Engine::Rx::ReactiveProperty<bool> followedRp{false};
    Rows rows;
    // Shared by all the row makers, so no two rows of a test have the same id.
    std::uint64_t nextId = 1;
    std::vector<std::shared_ptr<Tamsine::Post::PostInfo>> posts;
    std::map<std::string, TexturePtr> cached;
    std::set<std::string> failing;
    // Every requested address in order, repeats included.
    std::vector<std::string> loads;
    // A plain pointer that does not own the screen; null until one is opened.
    ProfileView* view = nullptr;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace ProfileViewTesting
