/*
 * Opens a CoordView through the layer facade, fills it with avatars, item ids and decoration keys,
 * and checks the bundles, tiles and note it builds. Item ids are resolved through a lookup
 * function over the fixture's rows, where an id without a row, such as "ghost", gives null. Most
 * layout checks go through Describe(), which turns each bundle into one line, so order, title bar,
 * line, avatar and tiles are compared together. The remaining tests change an avatar record after
 * Setup or click tiles and watch the streams.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/popup/CoordUsingListAvatarData.h"
#include "app/ui/popup/CoordView.h"
#include "app/ui/popup/CoordViewBundle.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/NativeText.h"

namespace CoordViewTesting {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::CoordUsingList::CoordUsingListAvatarData;
using Tamsine::UI::CoordView;
using Tamsine::UI::CoordViewBundle;
using Entry = CoordViewBundle::Entry;

// The record is shared with the view, so a test can keep its pointer and change the name or the
// thumbnail after Setup.
std::shared_ptr<CoordUsingListAvatarData> AvatarOfCoordView(std::int64_t id, const std::string& name,
                                                            std::vector<std::string> items) {
    Tamsine::ThumbnailCreator::CreateParameter parameter;
    parameter.ItemIds = std::move(items);
    return std::make_shared<CoordUsingListAvatarData>(id, name, std::move(parameter));
}

class CoordViewTest : public UiKitTest::UiKitFixture {
protected:
    CoordViewTest() {
        // The category decides whether an item gets a tile. In these tests dress, hair, music and
        // top items do, while skin, face line and both kinds of place do not.
        for (auto [id, category] : {std::pair{"dress-1", pb::DRESS}, std::pair{"hair-1", pb::HAIR},
                                    std::pair{"skin-1", pb::SKIN}, std::pair{"face-1", pb::FACELINE},
                                    std::pair{"dress-2", pb::DRESS}, std::pair{"place-1", pb::PLACE},
                                    std::pair{"place-2", pb::QUAD_PLACE}, std::pair{"music-1", pb::MUSIC},
                                    std::pair{"top-1", pb::TOP}}) {
            pb::ItemMaster::Data data;
            data.set_item_id(id);
            data.set_category(category);
            data.set_rarity(pb::ItemRarity::R);
            rows[id] = Tamsine::Proto::ItemMasterRow::Create(std::move(data));
        }
        view = Keep(Await(layers->AddAsync<CoordView>(LayerType::Front, SubLayerType::CoordView)));
    }

    // The function captures this, so it must not be used after the fixture is gone. It searches
    // with find, so an unknown id gives null and adds no empty row.
    CoordView::GetMaster Master() {
        return [this](const std::string& id) -> CoordView::MasterData {
            auto row = rows.find(id);
            return row == rows.end() ? nullptr : row->second;
        };
    }

    // "TITLE title|- line|- avatar NAME|- ENTRY…" of each bundle.
    std::vector<std::string> Describe() {
        std::vector<std::string> lines;
        for (CoordViewBundle* bundle : view->Bundles()) {
            // A hidden part is written as " -" in its own position, so a missing title bar cannot
            // be mistaken for a missing line.
            std::string text = bundle->titleText->text();
            text += bundle->titleBar->activeSelf() ? " title" : " -";
            text += bundle->line->activeSelf() ? " line" : " -";
            // The name is read only while the avatar row is visible, so text left in a hidden
            // label does not show up in the result.
            text += bundle->avatarInfoRoot->activeSelf() ? " " + bundle->avatarNameText->text() : " -";
            for (const Entry& entry : bundle->Entries())
                text += std::string(entry.kind == Entry::Kind::Gif ? " gif:" : entry.kind == Entry::Kind::Balloon ? " balloon:" : " ") + entry.value;
            lines.push_back(text);
        }
        return lines;
    }

    std::map<std::string, std::shared_ptr<const Tamsine::Proto::ItemMasterRow>> rows;
    CoordView* view = nullptr;
};

TEST_F(CoordViewTest, AnOrdinaryPostListsItsAvatarsRoomAndDecorationsWithTheNoteLast) {
    ASSERT_NE(view, nullptr);
    // Ann's five ids leave two tiles: skin-1 and face-1 belong to skipped categories and ghost has
    // no row.
    auto first = AvatarOfCoordView(1, "Ann", {"dress-1", "skin-1", "face-1", "hair-1", "ghost"});
    auto second = AvatarOfCoordView(2, "Bea", {"dress-2"});
    // The arguments are the owners' avatars, the origin avatars, the loose item ids and the
    // decoration keys, then one flag that asks for the note, one that makes it a shop post, and
    // the lookup function.
    view->Setup({first, second}, {}, {"place-1", "music-1", "top-1"}, {"https://gif.test/a.gif", "simple_01"}, true,
                false, Master());
    EXPECT_EQ(Describe(), (std::vector<std::string>{
                              "ファッション title - Ann dress-1 hair-1",
                              "ファッション - - Bea dress-2",
                              "シーン title - - music-1 top-1",
                              "デコレーション title - - gif:https://gif.test/a.gif balloon:simple_01",
                          }));
    ASSERT_NE(view->NoteLabel(), nullptr);
    EXPECT_EQ(view->NoteLabel()->text(), "使用できなくなったスタンプがあります");
    // The last child has the index childCount - 1, so the note must follow the bundles in the
    // list, wherever it was created.
    EXPECT_EQ(static_cast<std::size_t>(view->NoteLabel()->transform()->GetSiblingIndex()), view->listParent->childCount() - 1);
}

TEST_F(CoordViewTest, AMixPostPutsTheOriginAvatarsAfterTheOwnersWithTheLineOnTheFirst) {
    // The line goes to Orig1, the first origin avatar, and not to Orig2. The title bar stays with
    // the owner, because owners and origins form one group.
    view->Setup({AvatarOfCoordView(5, "Own", {"dress-1"})},
                {AvatarOfCoordView(3, "Orig1", {"hair-1"}), AvatarOfCoordView(4, "Orig2", {"dress-2"})}, {}, {},
                false, false, Master());
    EXPECT_EQ(Describe(), (std::vector<std::string>{"ファッション title - Own dress-1", "ファッション - line Orig1 hair-1",
                                                    "ファッション - - Orig2 dress-2"}));
    EXPECT_EQ(view->NoteLabel(), nullptr);
}

TEST_F(CoordViewTest, TheTitleBarBelongsToTheFirstOwnerEvenWithoutABundle) {
    // Ghost has no known item and gets no bundle, yet it uses up the first place, so Bea, as the
    // second owner, has no title bar. Bea's skin-1 is known, which is enough for a bundle although
    // it makes no tile.
    view->Setup({AvatarOfCoordView(1, "Ghost", {"ghost"}), AvatarOfCoordView(2, "Bea", {"skin-1"})}, {}, {}, {},
                false, false, Master());
    EXPECT_EQ(Describe(), (std::vector<std::string>{"ファッション - - Bea"}))
        << "only skipped categories still make a group, without tiles";
}

TEST_F(CoordViewTest, AShopPostSortsItsModelsByIdAndNumbersTheBundlesMade) {
    auto a = AvatarOfCoordView(30, "A", {"dress-1"});
    auto b = AvatarOfCoordView(10, "B", {"hair-1"});
    auto ghost = AvatarOfCoordView(20, "Ghost", {"ghost"});
    auto c = AvatarOfCoordView(30, "C", {"dress-2"});
    // Owners and origins are sorted together by id: 10 (B), 20 (Ghost), 30 (A), 30 (C). Ghost
    // makes no bundle and takes no number, so B, A and C become model 1, 2 and 3. A and C share an
    // id and keep their order, owner first. place-2 is known but has no tile, which leaves a scene
    // bundle with just its title.
    view->Setup({a, ghost}, {b, c}, {"place-2"}, {}, false, true, Master());
    EXPECT_EQ(Describe(), (std::vector<std::string>{"ファッション title - model 1 hair-1", "ファッション - - model 2 dress-1",
                                                    "ファッション - - model 3 dress-2", "シーン title - -"}));
    // A is the second bundle and shows a model number instead of its name, so a change of name in
    // the record must not overwrite the label.
    a->avatarName.SetValue("Renamed");
    EXPECT_EQ(view->Bundles()[1]->avatarNameText->text(), "model 2");
}

TEST_F(CoordViewTest, AvatarRowsFollowTheirRecordUntilItIsDisposed) {
    auto avatar = AvatarOfCoordView(1, "Ann", {"dress-1"});
    view->Setup({avatar}, {}, {}, {}, false, false, Master());
    CoordViewBundle* bundle = view->Bundles().at(0);
    std::shared_ptr<Engine::Texture> picture = Engine::Texture2D::Create(4, 4);
    avatar->avatarHeadThumbnail.SetValue(picture);
    EXPECT_EQ(bundle->avatarThumbImage->texture(), picture.get());
    avatar->avatarName.SetValue("Anna");
    EXPECT_EQ(bundle->avatarNameText->text(), "Anna");
    // Setting the name still works on a disposed record, but the row no longer listens and keeps
    // the last name it was given.
    avatar->Dispose();
    avatar->avatarName.SetValue("Gone");
    EXPECT_EQ(bundle->avatarNameText->text(), "Anna");
}

TEST_F(CoordViewTest, TapsReportTheItemTheGifAddressAndThatABalloonWasTapped) {
    std::vector<std::string> seen;
    auto items = view->SelectObs().Subscribe([&](const std::string& id) { seen.push_back("item " + id); });
    auto gifs = view->SelectGiphyObs().Subscribe([&](const std::string& url) { seen.push_back("gif " + url); });
    auto balloons = view->SelectBalloonObs().Subscribe([&](const Engine::Rx::Unit&) { seen.push_back("balloon"); });
    // Of the four keys, manga_01 and the https address become tiles, in that order. Entries()[0]
    // is therefore the balloon and Entries()[1] the GIF.
    view->Setup({AvatarOfCoordView(1, "Ann", {"dress-1"})}, {}, {},
                {"manga_01", "no-such-balloon", "http://plain.test/a.gif", "https://gif.test/b.gif"}, false, false,
                Master());
    std::vector<CoordViewBundle*> bundles = view->Bundles();
    ASSERT_EQ(bundles.size(), 2u);
    ASSERT_EQ(bundles[1]->Entries().size(), 2u) << "unknown keys and plain addresses add nothing";
    UiKitTest::Click(bundles[0]->Entries()[0].object->GetComponentInChildren<Tamsine::UI::ExButton>());
    // The flag is static, so it is common to the buttons and not part of one. It is cleared
    // between clicks so that the next button starts from the same state as the first.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(bundles[1]->Entries()[1].object->GetComponent<Tamsine::UI::ExButton>());
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(bundles[1]->Entries()[0].object->GetComponent<Tamsine::UI::ExButton>());
    EXPECT_EQ(seen, (std::vector<std::string>{"item dress-1", "gif https://gif.test/b.gif", "balloon"}));
}

TEST_F(CoordViewTest, AGroupWithoutKnownIdsIsLeftOutAndTheCloseButtonCloses) {
    // The list is not empty, but none of its ids has a row, so not even a bundle with a bare title
    // is made, unlike with place-2 in the shop post.
    view->Setup({}, {}, {"ghost"}, {}, false, false, Master());
    EXPECT_TRUE(view->Bundles().empty());
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(view->closeButton.Get());
    // Closing may take several frames, so the clock runs on before Closed() is read.
    for (int i = 0; i < 30; ++i) clock.Advance();
    EXPECT_TRUE(view->Closed());
}

}  // namespace CoordViewTesting
