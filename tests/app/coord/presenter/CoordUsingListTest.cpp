/*
 * Tests the items-used list without the editor: how its model is filled, how its presenter opens
 * the view and renders the avatar heads, and what taps send to the streams. The model is filled
 * first, from a published picture through SetInfoAsync or from plain values through SetInfo, and
 * OpenAsync then shows what it holds. The heads are rendered in the background and stored on the
 * model's shared records, so a refill or a Dispose can overtake them; RunUntilRendered waits for
 * that work to settle. A local GIF service and a ban list stand in for the real ones, and both
 * belong to the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/config/UIConfiguration.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/coord/presenter/CoordUsingListPresenter.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/post/PostThumbAvatarInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/popup/CoordView.h"
#include "app/ui/popup/CoordViewBundle.h"
#include "app/utility/GiphyUtility.h"
#include "engine/input/Screen.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/FrameWaits.h"
#include "engine/window/CanvasDrawSource.h"
#include "tests/app/avatar/RigContentFixture.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordUsingListTesting {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::ClientEquippedItem;
using Tamsine::CoordUsingList::CoordUsingListModel;
using Tamsine::CoordUsingList::CoordUsingListPresenter;

constexpr const char* Dress1 = "C00001-A-001-dress01";
constexpr const char* Hair1 = "C00001-A-001-hair01";
constexpr const char* Space1 = "R00001-S-001-space01";

// The GIF master of the picture's time: which addresses are banned now.
class BannedSet final : public Tamsine::Master::IBannedGiphyMaster {
public:
    // Compares whole addresses, so a GIF counts as banned only when the stored entry has exactly
    // the form it is asked with.
    bool Contains(std::string_view url) const override { return banned.contains(std::string(url)); }
    std::set<std::string> banned;
};

// Shared by the service below and the expected values, so that both build the same address from an
// id.
std::string Current(const std::string& id) { return "https://gifs.example/media/" + id + "/200w.gif"; }

// The GIF service as the model sees it: every id answers with its current address.
Engine::Task<std::vector<std::string>> ResolveAll(std::vector<std::string> ids,
                                                  std::vector<std::vector<std::string>>* log) {
    // Logged exactly as asked, before anything is resolved, so that a test can see how often the
    // service was called and with which entries.
    log->push_back(ids);
    std::vector<std::string> urls;
    // A full address is first cut down to its id, while a bare id such as g2 is used as it stands.
    // An address in which no id is found resolves with an empty id, so the answer keeps one
    // address per entry, in the order asked.
    for (const std::string& entry : ids)
        urls.push_back(Current(entry.starts_with("http") ? Tamsine::GiphyUtility::GetGiphyId(entry).value_or("") : entry));
    co_return urls;
}

ClientEquippedItem Item(pb::ItemCategory category, std::string id) {
    ClientEquippedItem item;
    item.Category = category;
    item.Id = std::move(id);
    return item;
}

// Puts the model and its presenter on real layers with rig content to render from. Helpers run the
// session until a task or the head rendering has finished.
class CoordUsingListTest : public RigContentTesting::RigContentFixture {
protected:
    void SetUp() override {
        RigContentFixture::SetUp();
        Engine::Screen::SetResolution(750, 1334);
        // The flag is static, so one left set by an earlier test's tap would carry over into this
        // one.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        nativeTextRegistration = nativeText->Register();
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        Tamsine::UI::CoordView::RegisterTemplate();
        model = std::make_unique<CoordUsingListModel>(
            &banned, [this](std::vector<std::string> ids, Engine::CancellationToken) {
                // The ids are moved into the coroutine, which owns them while it runs. The log is
                // a fixture member and outlives the model that holds this callback.
                return ResolveAll(std::move(ids), &resolved);
            });
        presenter = std::make_unique<CoordUsingListPresenter>(Engine::Guid::NewGuid(), layers.get(), source.items(), *model);
    }
    void TearDown() override {
        // The presenter works on both the model and the layers, so it goes first. The layers are
        // disposed before the native text registration ends, and the base, which owns the
        // session's content, is torn down last.
        presenter.reset();
        model.reset();
        if (layers) layers->Dispose();
        layers.reset();
        nativeTextRegistration.Dispose();
        RigContentFixture::TearDown();
    }
    template <class T>
    T Await(Engine::Task<T> task) {
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
        // If the session gave up before the task was done, the check above has already failed and
        // a default value is returned, so an unfinished task is not asked for its result.
        if constexpr (!std::is_void_v<T>) return task.IsCompleted() ? task.Result() : T{};
        else if (task.IsCompleted()) task.Result();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) session->Frame();
    }
    // The opening returns while heads are still being rendered. The count also has to reach 0 for
    // renders that were cancelled or whose record was replaced, or this wait would fail.
    void RunUntilRendered() {
        EXPECT_TRUE(session->RunUntil([&] { return presenter->RenderingCount() == 0; }));
    }
    static CoordUsingListModel::AvatarParameter Avatar(std::int64_t id, std::string name, std::vector<std::string> items) {
        Tamsine::ThumbnailCreator::CreateParameter parameter;
        parameter.ItemIds = std::move(items);
        return {id, std::move(name), std::move(parameter)};
    }
    static Tamsine::Post::PostThumbAvatarInfo PostAvatar(std::int64_t id, std::string name) {
        return Tamsine::Post::PostThumbAvatarInfo({Item(pb::DRESS, Dress1), Item(pb::HAIR, Hair1)}, {}, id, std::move(name));
    }

    // Members are destroyed in reverse order. The model holds pointers to the ban list and the
    // log, so both are declared before it.
    BannedSet banned;
    std::vector<std::vector<std::string>> resolved;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration;
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    std::unique_ptr<CoordUsingListModel> model;
    std::unique_ptr<CoordUsingListPresenter> presenter;
};

TEST_F(CoordUsingListTest, APublishedPictureListsItsAvatarsRoomAndEachStickerOnceWithoutTheBannedOnes) {
    Tamsine::Post::PostThumbInfo picture;
    picture.postThumbAvatarInfos.push_back(PostAvatar(7, "Mio"));
    picture.postThumbAvatarInfos.push_back(PostAvatar(8, "Rin"));
    picture.originPostThumbAvatarInfos.push_back(PostAvatar(90, "Source"));
    picture.roomItems = {Item(pb::TOP, "room-b"), Item(pb::SPACE, "room-a")};
    // Six decorations come down to two: the second g1 and the second manga_01 are repeats, g2 is
    // banned, and the text is not listed. That leaves the current address of g1 and then manga_01,
    // in the order of first appearance.
    picture.decoItems = {Item(pb::GIPHY, "https://old.example/media/g1/200w.gif"), Item(pb::BALLOON, "manga_01"),
                         Item(pb::GIPHY, "https://old.example/media/g1/200w.gif"), Item(pb::GIPHY, "g2"),
                         Item(pb::BALLOON, "manga_01"), Item(pb::TEXT, "hello")};
    picture.useBannedDeco = true;
    // The picture stores the bare id, while the ban names the current address, so the model has to
    // resolve g2 before it can recognise it as banned.
    banned.banned = {Current("g2")};

    Await(model->SetInfoAsync(picture, true));
    ASSERT_EQ(resolved.size(), 1u);
    // One request carries both GIFs, still in their stored form, without the repeat and without
    // the balloon or the text.
    EXPECT_EQ(resolved[0], (std::vector<std::string>{"https://old.example/media/g1/200w.gif", "g2"}));
    EXPECT_EQ(model->Room(), (std::vector<std::string>{"room-b", "room-a"}));
    EXPECT_EQ(model->Deco(), (std::vector<std::string>{Current("g1"), "manga_01"}));
    EXPECT_TRUE(model->UseBannedDeco());
    EXPECT_TRUE(model->IsShopPost());
    ASSERT_EQ(model->OwnerAvatarDatas().size(), 2u);
    ASSERT_EQ(model->OriginAvatarDatas().size(), 1u);
    EXPECT_EQ(model->OwnerAvatarDatas()[1]->avatarId, 8);
    EXPECT_EQ(model->OwnerAvatarDatas()[0]->thumbnailCreateParameter.ItemIds, (std::vector<std::string>{Dress1, Hair1}));
    EXPECT_EQ(model->OriginAvatarDatas()[0]->avatarName.Value(), "Source");
    // The post's names are live.
    picture.postThumbAvatarInfos[0].avatarName.SetValue("Mio2");
    // The record follows the post's own name value; a copy taken during the fill would still say
    // Mio.
    EXPECT_EQ(model->OwnerAvatarDatas()[0]->avatarName.Value(), "Mio2");

    // A fill from the editor replaces the records of the picture.
    const auto old = model->OwnerAvatarDatas();
    model->SetInfo({Avatar(41, "Me", {Dress1})}, {}, {Space1}, {});
    EXPECT_TRUE(old[0]->IsDisposed());
    EXPECT_TRUE(old[1]->IsDisposed());
    EXPECT_EQ(model->OwnerAvatarDatas().at(0)->avatarName.Value(), "Me");
    // Both flags came from the published picture, so a fill from the editor has to reset them
    // together with the records.
    EXPECT_FALSE(model->UseBannedDeco());
    EXPECT_FALSE(model->IsShopPost());
    EXPECT_EQ(model->Room(), std::vector<std::string>{Space1});
}

TEST_F(CoordUsingListTest, OpeningRendersEachHeadOnceOwnersFirstAndShowsTheGroupsInOrder) {
    // The arguments are the owners, the source avatars, the room items and the decorations. Two
    // owners and one source avatar make the three renders expected below.
    model->SetInfo({Avatar(41, "Me", {Dress1}), Avatar(42, "Also me", {Dress1, Hair1})}, {Avatar(90, "Source", {Dress1})},
                   {Space1}, {});
    Await(presenter->OpenAsync(false, LayerType::Middle));
    Tamsine::UI::CoordView* view = presenter->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(presenter->RenderingCount(), 3) << "the opening does not wait for the heads";
    RunUntilRendered();
    std::vector<std::shared_ptr<Engine::Texture>> heads;
    for (const auto* list : {&model->OwnerAvatarDatas(), &model->OriginAvatarDatas()})
        for (const auto& record : *list) {
            ASSERT_NE(record->avatarHeadThumbnail.Value(), nullptr) << record->avatarId;
            EXPECT_EQ(record->avatarHeadThumbnail.Value()->width(), 256);
            EXPECT_EQ(record->avatarHeadThumbnail.Value()->height(), 256);
            // Collected with the owners first, so heads[0] is the texture of avatar 41, which the
            // second opening is compared with.
            heads.push_back(record->avatarHeadThumbnail.Value());
        }
    EXPECT_GE(view->Bundles().size(), 3u);

    // A second opening of the same fill renders nothing again, and the open list is not doubled.
    Await(presenter->OpenAsync(false, LayerType::Middle));
    // Heads that are already on their records are kept: nothing is rendering after the second
    // opening, and the record still holds the same texture object.
    EXPECT_EQ(presenter->RenderingCount(), 0);
    EXPECT_EQ(model->OwnerAvatarDatas()[0]->avatarHeadThumbnail.Value(), heads[0]);
    Frames(30);
    EXPECT_LE(layers->GetAll<Tamsine::UI::CoordView>(LayerType::Middle, SubLayerType::CoordView).size(), 1u);
}

TEST_F(CoordUsingListTest, HeadsFinishingAfterARefillOrACancelLeaveNoTextureAndNoError) {
    model->SetInfo({Avatar(41, "Me", {Dress1})}, {Avatar(90, "Source", {Dress1})}, {}, {});
    // Copies of the shared pointers, so that the two records can still be asked after the refill
    // has dropped them from the model.
    const auto first = model->OwnerAvatarDatas()[0];
    const auto origin = model->OriginAvatarDatas()[0];
    Await(presenter->OpenAsync(false, LayerType::Middle));
    ASSERT_EQ(presenter->RenderingCount(), 2);
    // Refills while both heads are still rendering. The old renders finish afterwards and must not
    // put a texture on a disposed record, nor on the new record, which has not been opened yet.
    model->SetInfo({Avatar(43, "Later", {Dress1})}, {}, {}, {});
    RunUntilRendered();
    EXPECT_TRUE(first->IsDisposed());
    EXPECT_EQ(first->avatarHeadThumbnail.Value(), nullptr);
    EXPECT_EQ(origin->avatarHeadThumbnail.Value(), nullptr);
    EXPECT_EQ(model->OwnerAvatarDatas()[0]->avatarHeadThumbnail.Value(), nullptr) << "not asked for yet";

    // Disposing the presenter mid-render cancels quietly and closes the list.
    Await(presenter->OpenAsync(false, LayerType::Middle));
    // One render, for the new record; the two from before the refill have already been counted
    // down.
    ASSERT_EQ(presenter->RenderingCount(), 1);
    presenter->Dispose();
    // A cancelled render has to leave the count as well, so this wait also shows that none is
    // lost.
    RunUntilRendered();
    EXPECT_EQ(model->OwnerAvatarDatas()[0]->avatarHeadThumbnail.Value(), nullptr);
    Frames(30);
    EXPECT_FALSE(layers->Exists(LayerType::Middle, SubLayerType::CoordView));
}

TEST_F(CoordUsingListTest, TapsAndTheClosingReachTheStreamsWithTheOpeningsShopFlag) {
    model->SetInfo({Avatar(41, "Me", {Dress1})}, {}, {}, {"manga_01"});
    std::vector<std::string> heard;
    Engine::CompositeDisposable streams;
    streams.Add(presenter->ItemSelectObs().Subscribe([&](const std::pair<std::string, bool>& tap) {
        // The second member repeats the flag given to OpenAsync, so the opening with false has to
        // arrive as no-shop.
        heard.push_back("item " + tap.first + (tap.second ? " shop" : " no-shop"));
    }));
    streams.Add(presenter->BalloonSelectObs().Subscribe([&](const Engine::Rx::Unit&) { heard.push_back("balloon"); }));
    streams.Add(presenter->CloseObs().Subscribe([&](const Engine::Rx::Unit&) { heard.push_back("close"); }));
    Await(presenter->OpenAsync(false, LayerType::Middle));
    Frames(30);
    Tamsine::UI::CoordView* view = presenter->View();
    ASSERT_NE(view, nullptr);
    std::vector<Tamsine::UI::CoordViewBundle*> bundles = view->Bundles();
    // One bundle for the avatar and one for the decorations; the empty source and room lists add
    // none.
    ASSERT_EQ(bundles.size(), 2u);
    UiKitTest::Click(bundles[0]->Entries().at(0).object->GetComponentInChildren<Tamsine::UI::ExButton>());
    // Clears the static flag by hand, so that the next click does not depend on the first one
    // having been fully processed.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    // The balloon's button sits on the entry object itself, while the item's is found among its
    // children.
    UiKitTest::Click(bundles[1]->Entries().at(0).object->GetComponent<Tamsine::UI::ExButton>());
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(view->closeButton.Get());
    EXPECT_EQ(heard, (std::vector<std::string>{"item " + std::string(Dress1) + " no-shop", "balloon", "close"}));
    // The head of avatar 41 may still be rendering, so it is allowed to finish before tear-down.
    RunUntilRendered();
}

TEST_F(CoordUsingListTest, TheListDrawsItsGroupsTitlesAndTheRenderedHeads) {
    // Reading the titles back from a picture needs a text recogniser on the machine; without it
    // the test is skipped and does not fail.
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    Engine::CameraRenderer::Install();
    Engine::CanvasDrawSource::Install();
    model->SetInfo({Avatar(41, "Mio", {Dress1, Hair1})}, {Avatar(90, "Rin", {Dress1})}, {Space1}, {});
    Await(presenter->OpenAsync(false, LayerType::Middle));
    // The heads have to be on their records before the picture is taken, and the frames after that
    // let the view draw them.
    RunUntilRendered();
    Frames(40);
    const auto file = ScreenText::PictureFolder() / "coord_using_list.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    EXPECT_TRUE(ScreenText::Shows(file, {Tamsine::UI::CoordView::FashionTitle, Tamsine::UI::CoordView::SceneTitle}));
    // The renderer is installed globally, so it is switched off again for the tests that follow.
    Engine::CameraRenderer::Install(false);
}

}  // namespace
}  // namespace CoordUsingListTesting
