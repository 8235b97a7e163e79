// The sticker picker's history and confirmed GIFs, and the caption hashtag picker's chosen tag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/master/IBannedGiphyMaster.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/stamp/Model.h"
#include "app/stamp/Presenter.h"
#include "app/usersearch/CoordHashtagSearchPresenter.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"

namespace {

// A sticker address of the GIF service, whose id is its second-to-last path piece.
std::string Gif(const std::string& id) { return "https://media.giphy.com/media/" + id + "/giphy.gif"; }

class BannedByWord final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view url) const override { return url.find("banned") != std::string_view::npos; }
};

class StampPresenterTest : public ::testing::Test {
protected:
    Engine::ScopedPaths paths;
    Tamsine::SaveData::LocalDbAccessor db{"stamp-user"};
    BannedByWord banned;
    Tamsine::Stamp::Model model{&db, &banned, nullptr, nullptr};
    Tamsine::Stamp::Presenter presenter{Engine::Guid::NewGuid(), &model, nullptr, nullptr};
};

TEST_F(StampPresenterTest, ConfirmedGifsGoOutAndIntoTheHistoryWhileOpen) {
    std::vector<std::string> selected;
    presenter.SelectGif(Gif("early"));
    auto open = presenter.OpenStampView(false, {Tamsine::Stamp::StampTab::Sticker});
    ASSERT_TRUE(open.IsCompleted());
    auto subscription = open.Result().SelectedGifObs.Subscribe([&](const std::string& url) { selected.push_back(url); });
    presenter.SelectGif(Gif("a"));
    presenter.SelectGif(std::string());
    presenter.SelectGif(Gif("b"));
    presenter.SelectGif(Gif("a"));
    EXPECT_EQ(selected, (std::vector<std::string>{Gif("a"), Gif("b"), Gif("a")}));
    EXPECT_TRUE(presenter.IsOpen());
    EXPECT_EQ(model.StickerHistory(), (std::vector<std::string>{Gif("a"), Gif("b")}));
}

TEST_F(StampPresenterTest, HistoryLeavesBannedGifsOutAndOutlivesTheModel) {
    model.SaveStickerHistory(Gif("banned1"));
    model.SaveStickerHistory(Gif("ok"));
    model.SaveGifHistory(Gif("g"));
    EXPECT_EQ(model.StickerHistory(), std::vector<std::string>{Gif("ok")});
    Tamsine::Stamp::Model again(&db, nullptr, nullptr, nullptr);
    EXPECT_EQ(again.StickerHistory(), (std::vector<std::string>{Gif("ok"), Gif("banned1")}));
    EXPECT_EQ(again.GifHistory(), std::vector<std::string>{Gif("g")});
    Tamsine::Stamp::Model none(nullptr, nullptr, nullptr, nullptr);
    none.SaveStickerHistory(Gif("x"));
    EXPECT_TRUE(none.StickerHistory().empty());
}

TEST_F(StampPresenterTest, OpensOnTheLastTabOnlyWhenAskedAndAllowed) {
    using Tamsine::Stamp::StampTab;
    presenter.OpenStampView(false, {StampTab::Gif}).Result();
    EXPECT_EQ(presenter.CurrentTab(), StampTab::Gif);
    presenter.OpenStampView(true, {}).Result();
    EXPECT_EQ(presenter.CurrentTab(), StampTab::Gif);
    presenter.OpenStampView(true, {StampTab::Sticker}).Result();
    EXPECT_EQ(presenter.CurrentTab(), StampTab::Sticker);
    presenter.OpenStampView(false, {}).Result();
    EXPECT_EQ(presenter.CurrentTab(), StampTab::Sticker);
}

TEST_F(StampPresenterTest, DisposingEndsTheStreamAndRefusesToOpen) {
    bool completed = false;
    auto subscription = presenter.SelectedGifObs().Subscribe([](const std::string&) {}, [&] { completed = true; });
    presenter.Dispose();
    presenter.Dispose();
    EXPECT_TRUE(completed);
    EXPECT_THROW(presenter.OpenStampView(true, {}).Result(), Engine::ObjectDisposedException);
}

TEST(CoordHashtagSearchPresenter, AChosenTagGoesOutOnceAndClosesThePicker) {
    Tamsine::UserSearch::CoordHashtagSearchPresenter picker(Engine::Guid::NewGuid(), nullptr, nullptr, nullptr);
    std::vector<std::string> tags;
    auto subscription = picker.SelectTagObservable().Subscribe([&](const std::string& tag) { tags.push_back(tag); });
    picker.SelectTag("early");
    picker.OpenSelectTagModeAsync().Result();
    EXPECT_TRUE(picker.IsOpen());
    picker.SelectTag("");
    picker.SelectTag("summer");
    picker.SelectTag("again");
    EXPECT_EQ(tags, std::vector<std::string>{"summer"});
    EXPECT_FALSE(picker.IsOpen());
    picker.Dispose();
    EXPECT_THROW(picker.OpenSelectTagModeAsync().Result(), Engine::ObjectDisposedException);
}

}  // namespace
