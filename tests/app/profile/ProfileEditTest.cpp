// The own profile's edits on the local server: what each answer changes locally, the user
// events, the id check's shortcuts, link edits undone on refusal, and picture changes that put
// the old picture back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "localserver/HttpServer.h"
#include "tests/app/profile/ProfileModelFixture.h"

namespace ProfileModelTesting {
namespace {

using ::testing::ElementsAre;
using Tamsine::UserEvent;

// Adds helpers to the model fixture that let a test compare a whole link list in one expectation,
// start from two known links, send a picture whose pixels it knows, and count what reached the
// server.
class ProfileEditTest : public ProfileModelFixture {
public:  // the case tables reach it through the fixture
    std::vector<std::string> Links() const {
        std::vector<std::string> links;
        for (const auto& link : ownProfile->Links()) links.push_back(link->Title.Value() + "=" + link->Url.Value());
        return links;
    }
    // Fills the local list directly, without a request, so the calls counted for links are only
    // those of the edits under test. The order matters to the tests: "blog" is index 0 and "shop"
    // is index 1.
    void SeedLinks() {
        for (const auto& [title, url] : {std::pair{"blog", "https://example.com/blog"}, {"shop", "https://example.com/shop"}}) {
            auto link = std::make_shared<Tamsine::ClientUser::ProfileLinkModel>();
            link->Title.SetValue(title);
            link->Url.SetValue(url);
            ownProfile->links.Add(link);
        }
    }
    // A 4 x 4 picture whose left half is fully transparent red and right half opaque blue.
    static std::shared_ptr<Engine::Texture2D> HalfClearPicture() {
        auto picture = Engine::Texture2D::Create(4, 4);
        std::vector<Engine::Color> pixels;
        // Goes row by row, so pixel (x, y) lands at y * 4 + x. Every row is the same, so the
        // picture looks alike whichever end the rows are counted from.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) pixels.push_back(x < 2 ? Engine::Color(1, 0, 0, 0) : Engine::Color(0, 0, 1, 1));
        picture->SetPixels(pixels);
        picture->Apply();
        return picture;
    }
    // Counts by the full method path. Calls made to fail count as well, which lets a test tell a
    // failed request from one never sent.
    std::size_t CallsOf(const std::string& method) const { return server->rpcScript().CallsOf(method).size(); }
};

TEST_F(ProfileEditTest, CheckingTheEmptyOrTheCurrentIdAnswersAtOnce) {
    MakeModel();
    EXPECT_EQ(Wait(model->CheckId("")), pb::CheckPlayerCodeResponse::INVALID_FORMAT);
    EXPECT_EQ(Wait(model->CheckId("self.code")), pb::CheckPlayerCodeResponse::NONE);
    // Counted before the next check, which does go to the server.
    EXPECT_EQ(CallsOf("/pb.ProfileService/CheckPlayerCode"), 0u);
    // Any other id is the server's to answer; a failed call is NONE.
    FailNext("/pb.ProfileService/CheckPlayerCode");
    EXPECT_EQ(Wait(model->CheckId("new.code")), pb::CheckPlayerCodeResponse::NONE);
    // The failed call and the shortcut for the current id both give NONE, so only this count shows
    // that the server was asked.
    EXPECT_EQ(CallsOf("/pb.ProfileService/CheckPlayerCode"), 1u);
}

// The three edits share one model, which works only because each failure puts the list back: every
// case starts again from "blog" and "shop".
TEST_F(ProfileEditTest, ALinkEditThatFailsLeavesTheLinksAsTheyWere) {
    MakeModel();
    SeedLinks();
    const auto before = Links();
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas can capture nothing and get the test as an
        // argument.
        pb::UpdateLinksResponse::ResultType (*edit)(ProfileEditTest&);
    };
    const Case cases[] = {
        {"add", [](ProfileEditTest& t) { return t.Wait(t.model->AddLink("new", "https://example.com/new")); }},
        {"change", [](ProfileEditTest& t) { return t.Wait(t.model->ChangeLink(1, "new", "https://example.com/new")); }},
        {"delete", [](ProfileEditTest& t) { return t.Wait(t.model->DeleteLink(0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FailNext(LinksMethod);
        EXPECT_EQ(c.edit(*this), pb::UpdateLinksResponse::NONE);
        EXPECT_EQ(Links(), before);
        // Checked apart from the list because deleting index 0 would make "shop" the first link
        // while the request runs.
        EXPECT_EQ(ownProfile->FirstLink().Value(), "https://example.com/blog");
    }
    // The whole list went each time, each link at its place.
    const auto calls = server->rpcScript().CallsOf(LinksMethod);
    // Stops the test here if a call is absent, since calls[2], the delete, is read next.
    ASSERT_EQ(calls.size(), 3u);
    const auto* deleted = dynamic_cast<const pb::UpdateLinksRequest*>(calls[2].request.get());
    ASSERT_NE(deleted, nullptr);
    ASSERT_EQ(deleted->links_size(), 1);
    EXPECT_EQ(deleted->links(0).name(), "shop");
    // "shop" was at index 1 and is sent with order 0: places are counted after the removal.
    EXPECT_EQ(deleted->links(0).order(), 0);
    // An index outside the list asks nothing.
    EXPECT_EQ(Wait(model->ChangeLink(2, "x", "https://example.com/x")), pb::UpdateLinksResponse::NONE);
    // With two links the valid indexes are 0 and 1, so 2 and -1 are the nearest ones outside on
    // either side. The count staying at 3 shows that neither was sent.
    EXPECT_EQ(Wait(model->DeleteLink(-1)), pb::UpdateLinksResponse::NONE);
    EXPECT_EQ(CallsOf(LinksMethod), 3u);
}

TEST_F(ProfileEditTest, NameAndIntroductionChangeOnlyWhenTheServerTakesThem) {
    MakeModel();
    // Has to come before the edits. Of the four names two are taken, giving the first-time event
    // and the plain one, then the plain one alone; the introductions go the same way. The refused
    // and failed edits lie between the taken ones, so an event from them would break the expected
    // sequence.
    TrackEvents();
    EXPECT_EQ(Wait(model->ChangeName("New name")), pb::UpdateNameResponse::SUCCESS);
    EXPECT_EQ(Wait(model->ChangeName(std::string(31, 'n'))), pb::UpdateNameResponse::INVALID_FORMAT);
    EXPECT_EQ(Wait(model->ChangeName(std::string("a ") + BannedWord)), pb::UpdateNameResponse::NG_WORD);
    EXPECT_EQ(ownProfile->Name().Value(), "New name");
    EXPECT_EQ(Wait(model->ChangeName("Newer name")), pb::UpdateNameResponse::SUCCESS);
    EXPECT_EQ(ownProfile->Name().Value(), "Newer name");

    EXPECT_EQ(Wait(model->ChangeComment("Hello")), pb::UpdateIntroResponse::SUCCESS);
    EXPECT_EQ(Wait(model->ChangeComment(std::string(321, 'c'))), pb::UpdateIntroResponse::INVALID_FORMAT);
    EXPECT_EQ(ownProfile->Comment().Value(), "Hello");
    EXPECT_EQ(Wait(model->ChangeComment("Hello again")), pb::UpdateIntroResponse::SUCCESS);
    EXPECT_EQ(ownProfile->Comment().Value(), "Hello again");
    // Here the call itself fails, unlike the refusals above that carry a reason, so the result is
    // NONE.
    FailNext("/pb.ProfileService/UpdateIntro");
    EXPECT_EQ(Wait(model->ChangeComment("Lost")), pb::UpdateIntroResponse::NONE);
    EXPECT_EQ(ownProfile->Comment().Value(), "Hello again");
    // The first-time events once per user, the others for every change taken.
    EXPECT_THAT(tracked, ElementsAre(UserEvent::ProfileName1st, UserEvent::ProfileName, UserEvent::ProfileName,
                                     UserEvent::ProfileText1st, UserEvent::ProfileText, UserEvent::ProfileText));
}

TEST_F(ProfileEditTest, ANewIdIsTakenOnceAndThenWaitsItsInterval) {
    MakeModel();
    EXPECT_EQ(Wait(model->CheckId("fresh.code")), pb::CheckPlayerCodeResponse::AVAILABLE);
    EXPECT_EQ(Wait(model->ChangeId("fresh.code")), pb::UpdatePlayerCodeResponse::SUCCESS);
    EXPECT_EQ(ownProfile->Id().Value(), "fresh.code");
    // Kept to show that the refused second change does not move the date.
    const auto nextChange = ownProfile->IdEditableDate().Value();
    EXPECT_GT(nextChange, Engine::DateTime::MinValue);
    EXPECT_EQ(Wait(model->ChangeId("other.code")), pb::UpdatePlayerCodeResponse::IN_INTERVAL);
    EXPECT_EQ(ownProfile->Id().Value(), "fresh.code");
    EXPECT_EQ(ownProfile->IdEditableDate().Value(), nextChange);
    // The id now held answers without a request.
    EXPECT_EQ(Wait(model->CheckId("fresh.code")), pb::CheckPlayerCodeResponse::NONE);
}

// Here the server answers with a reason, whereas in the failing-call test there is no verdict at
// all. Both must restore the list.
TEST_F(ProfileEditTest, ALinkTheServerRefusesIsUndoneAndOneItTakesStays) {
    MakeModel();
    SeedLinks();
    const auto before = Links();
    EXPECT_EQ(Wait(model->AddLink(BannedWord, "https://example.com/x")), pb::UpdateLinksResponse::NG_WORD);
    EXPECT_EQ(Links(), before);
    EXPECT_EQ(Wait(model->ChangeLink(0, "script", "javascript:alert(1)")), pb::UpdateLinksResponse::INVALID_FORMAT);
    EXPECT_EQ(Links(), before);
    // The two accepted edits build on each other: index 0 turns from "blog" into "diary", then
    // index 1, "shop", goes, leaving "diary" alone.
    EXPECT_EQ(Wait(model->ChangeLink(0, "diary", "https://example.com/diary")), pb::UpdateLinksResponse::SUCCESS);
    EXPECT_EQ(Wait(model->DeleteLink(1)), pb::UpdateLinksResponse::SUCCESS);
    EXPECT_THAT(Links(), ElementsAre("diary=https://example.com/diary"));
    EXPECT_EQ(ownProfile->FirstLink().Value(), "https://example.com/diary");
}

TEST_F(ProfileEditTest, OnlyAPictureTheServerTookIsShownAndCounted) {
    MakeModel(true);
    TrackEvents();
    // Two rounds, because the first success gives the first-time event and the plain one, and the
    // second only the plain one.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Wait(model->ChangeThumb(HalfClearPicture())), pb::UpdateThumbResponse::SUCCESS);
        const auto shown = ownProfile->ThumbUrl().Value();
        // The second part holds the local picture while a change runs; once the server has taken
        // it, only the address remains.
        EXPECT_EQ(shown.second, nullptr);
        EXPECT_NE(shown.first.find("/file/"), std::string::npos) << shown.first;
    }
    EXPECT_THAT(tracked, ElementsAre(UserEvent::ProfileIcon1st, UserEvent::ProfileIcon, UserEvent::ProfileIcon));
}

TEST_F(ProfileEditTest, APictureTheServerRefusesIsNeitherShownNorCounted) {
    // Uploaded in another user's name: the server takes no address it did not issue to the caller.
    MakeModel(true, "someone-else");
    TrackEvents();
    EXPECT_EQ(Wait(model->ChangeThumb(HalfClearPicture())), pb::UpdateThumbResponse::INVALID_FORMAT);
    EXPECT_EQ(ownProfile->ThumbUrl().Value().first, "http://127.0.0.1:1/own-picture.jpg");
    EXPECT_EQ(ownProfile->ThumbUrl().Value().second, nullptr);
    EXPECT_TRUE(tracked.empty());
    // The stored count matters as well as the event list: a refused picture must not use up the
    // first-time event.
    EXPECT_EQ(db->TrackEventCountAccessor().GetCount(UserEvent::ProfileIcon1st), 0);
}

TEST_F(ProfileEditTest, AFailedPictureChangeShowsTheOldPictureAgainAndCountsNothing) {
    MakeModel(true);
    TrackEvents();
    struct Case {
        const char* name;
        const std::string* failing;
    };
    // The two cases fail on either side of the upload: the first before a picture can be sent, the
    // second when the uploaded picture's address is handed over.
    const Case cases[] = {{"upload", &PresignMethod}, {"update", &ThumbMethod}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FailNext(*c.failing);
        std::vector<std::string> shown;
        // Subscribing delivers the current value at once, so the old address is the first entry,
        // before the change begins.
        const Engine::Disposable watching = ownProfile->ThumbUrl().Subscribe(
            [&](const Tamsine::ClientUser::ProfileThumb& thumb) { shown.push_back(thumb.second ? "picture" : thumb.first); });
        EXPECT_EQ(Wait(model->ChangeThumb(HalfClearPicture())), pb::UpdateThumbResponse::NONE);
        // The new picture showed at once, then the old one came back.
        EXPECT_THAT(shown, ElementsAre("http://127.0.0.1:1/own-picture.jpg", "picture",
                                       "http://127.0.0.1:1/own-picture.jpg"));
        // The callback holds a reference to this round's vector, so it is detached before the
        // vector goes out of scope.
        watching.Dispose();
    }
    EXPECT_TRUE(tracked.empty());
    EXPECT_EQ(db->TrackEventCountAccessor().GetCount(UserEvent::ProfileIcon1st), 0);
}

TEST_F(ProfileEditTest, ThePictureUploadedIsTheOpaqueJpegOfThePicture) {
    MakeModel(true);
    // The update is refused here: only the upload is looked at.
    FailNext(ThumbMethod);
    // The result is of no interest; the request is recorded even though the call fails, and it
    // carries the uploaded picture's address.
    Wait(model->ChangeThumb(HalfClearPicture()));
    const auto calls = server->rpcScript().CallsOf(ThumbMethod);
    ASSERT_EQ(calls.size(), 1u);
    const auto* sent = dynamic_cast<const pb::UpdateThumbRequest*>(calls[0].request.get());
    ASSERT_NE(sent, nullptr);
    const auto& url = sent->thumb_url();
    const auto at = url.rfind("/file/");
    ASSERT_NE(at, std::string::npos) << url;
    // "/file/" has 6 characters, so an address ending in "/file/abc" is looked up as "/put/abc".
    const auto upload = server->http().Upload("/put/" + url.substr(at + 6));
    ASSERT_TRUE(upload.has_value());
    EXPECT_EQ(upload->contentType, "image/jpeg");
    // Only a view of the uploaded body, with no copy, so the upload has to stay alive until the
    // picture is decoded.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(upload->body.data()),
                                              upload->body.size());
    // The 1 x 1 size is a placeholder that loading replaces, as the width check below confirms.
    auto decoded = Engine::Texture2D::Create(1, 1);
    ASSERT_TRUE(decoded->LoadImage(bytes));
    ASSERT_EQ(decoded->width(), 4);
    // Transparent red went over white; the opaque blue stayed blue.
    const auto left = decoded->GetPixel(0, 0), right = decoded->GetPixel(3, 0);
    // Red is high for plain red and for white alike; green and blue prove the white background.
    // The limits leave room for JPEG loss, and the pixels come from the outer columns, away from
    // the edge between the halves.
    EXPECT_GT(left.r, 0.9f);
    EXPECT_GT(left.g, 0.9f);
    EXPECT_GT(left.b, 0.9f);
    EXPECT_LT(right.r, 0.2f);
    EXPECT_GT(right.b, 0.8f);
}

TEST_F(ProfileEditTest, ASecondPictureChangeWhileOneRunsChangesNothing) {
    MakeModel(true);
    server->rpcScript().Enqueue(ThumbMethod, LocalServer::RpcOutcome{.hold = true});
    auto first = model->ChangeThumb(HalfClearPicture());
    // Waits until the first change is held at its last call, so its upload is over and the second
    // change surely overlaps it.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ThumbMethod) == 1; }, 30));
    // Each call builds a new texture, so the same pointer later means that the second picture
    // never replaced the first.
    const auto showing = ownProfile->ThumbUrl().Value().second;
    EXPECT_EQ(Wait(model->ChangeThumb(HalfClearPicture())), pb::UpdateThumbResponse::NONE);
    EXPECT_EQ(ownProfile->ThumbUrl().Value().second, showing);
    // Must precede the wait, because the first change cannot finish while its call is held.
    server->rpcScript().Release(ThumbMethod);
    Wait(std::move(first));
    // One presign request for two changes: the second was turned away before its upload.
    EXPECT_EQ(CallsOf(PresignMethod), 1u);
}

TEST_F(ProfileEditTest, TheModelEndingWhileAnEditRunsTouchesNothingAfterwards) {
    MakeModel(true);
    server->rpcScript().Enqueue(ThumbMethod, LocalServer::RpcOutcome{.hold = true});
    auto changing = model->ChangeThumb(HalfClearPicture());
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ThumbMethod) == 1; }, 30));
    // The model goes while its call is still held, so the answer arrives with no model left.
    // Releasing first could let the change finish normally, and the test would miss the case.
    model.reset();
    server->rpcScript().Release(ThumbMethod);
    // The pending change outlives the model and must still complete, with NONE, instead of leaving
    // its caller waiting.
    EXPECT_EQ(Wait(std::move(changing)), pb::UpdateThumbResponse::NONE);
}

}  // namespace
}  // namespace ProfileModelTesting
