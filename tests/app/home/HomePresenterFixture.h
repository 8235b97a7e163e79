/*
 * Puts a home presenter on top of the operator fixture and drives it by frames and clock steps.
 * SetUp prepares the operator, view templates, server time and picture loader before Make builds
 * the presenter, and TearDown ends the subscriptions before the objects they listen to. What the
 * presenter does outward lands in plain members (UI events, picture addresses, pop-up time writes)
 * that a test reads after running frames. Campaign validity and NowMillis read the same
 * TimeUtility clock in unix milliseconds, so a test can place changes relative to now.
 */
#pragma once

// The header and footer presenter over the operator's layers, activity model and temporary store,
// with the network clock running from the test clock (minute ticks every frame), a campaign table
// whose validity changes at times the test names, and a picture loader that records its addresses.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/define/TemporaryKey.h"
#include "app/home/Presenter.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/ui/home/ActivityPop.h"
#include "app/ui/home/HomeFooterView.h"
#include "app/ui/home/HomeHeaderView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/platform/ClientPackage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/ui/PointerEventData.h"
#include "engine/rx/TimeOperators.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "tests/app/application/OperatorFixture.h"

namespace HomePresenterTesting {

using Tamsine::Home::Presenter;
using Tamsine::Home::UiEvent;

// Campaigns that are valid between alternate change times: invalid before the first, valid from
// the first to the second, and so on. The next change is the first one after now.
class ScheduledCampaigns final : public Tamsine::Master::ITagCampaignMaster {
public:
    // Unix milliseconds in ascending order: GetNextChangeValidTime takes the first later entry in
    // list order, so an unsorted list could report the wrong next change.
    std::vector<std::int64_t> changes;
    // Mutable because GetValidCampaigns is const yet counts its calls. IsExistValidCampaign does
    // not count.
    mutable int validReads = 0;

    std::vector<Campaign> All() const override { return {}; }
    std::vector<Campaign> GetValidCampaigns() const override {
        ++validReads;
        if (!ValidNow()) return {};
        return {std::make_shared<const pb::TagCampaignMaster::Data>()};
    }
    Campaign GetValidCampaign(std::int64_t) const override { return nullptr; }
    std::int64_t GetNextChangeValidTime() const override {
        const std::int64_t now = Tamsine::TimeUtility::GetCurrentUnixTimestampMillis();
        for (const std::int64_t change : changes)
            if (change > now) return change;
        // With no change left, or an empty list, the largest value stands for a change that does
        // not come.
        return std::numeric_limits<std::int64_t>::max();
    }
    bool IsExistValidCampaign() const override { return ValidNow(); }

private:
    bool ValidNow() const {
        const std::int64_t now = Tamsine::TimeUtility::GetCurrentUnixTimestampMillis();
        int passed = 0;
        // With changes {1000, 2000}, time 999 has passed none and is invalid, 1000 has passed one
        // and is valid, 2000 has passed two and is invalid again. A change counts from its own
        // millisecond, which matches the strict comparison in GetNextChangeValidTime: each change
        // is either passed or still to come.
        for (const std::int64_t change : changes) passed += change <= now ? 1 : 0;
        return passed % 2 == 1;
    }
};

// A left click on the button, as the event system delivers it.
inline void Click(Engine::Button* button) {
    // A null button fails the test but returns only from this helper; the calling test runs on.
    ASSERT_NE(button, nullptr);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

// The counts of a pushed activity summary, by the summary's field names.
struct Counts {
    // Push sends every field, zeros included, so a pushed summary is a full set of counts and not
    // a difference from the last one.
    std::int32_t like = 0, mix = 0, mashup = 0, remashup = 0, follow = 0, comment = 0, reply = 0, likeComment = 0,
                 gift = 0;
};

// A test starts with a constructed presenter whose bars are still closed; it calls Open when it
// needs the header and footer views.
class HomePresenterFixture : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        Engine::Platform::ClientPackage::SetDependencyAnswer(
            Engine::Platform::ClientPackage::DependencyAnswer{Engine::Platform::DependencyStatus::Available, false});
        Build();
        op->Initialize();
        Tamsine::UI::HomeHeaderView::RegisterTemplate();
        Tamsine::UI::HomeFooterView::RegisterTemplate();
        // Time left by an earlier test is dropped before the server time is set, and the
        // subscription below then moves it on each frame.
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(
            Tamsine::TimeUtility::UtcDateTimeToServerTime(Engine::DateTime::UtcNow()));
        clockTicks = Engine::Rx::EveryUpdate().Subscribe([](std::int64_t) { Tamsine::TimeUtility::Update(); });
        auto loading = Engine::Texture2D::Create(4, 4);
        // The load method is static and its lambda holds this fixture, so TearDown has to replace
        // it.
        Tamsine::UI::ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken) {
                // Every address gets the same picture and the token is ignored, so the recorded
                // address is the only trace of which picture was asked for.
                loads.push_back(url);
                return Engine::Rx::Return(loadedPicture);
            },
            [](float) {});
        pb::UserProfile own;
        own.set_mid("me");
        own.set_name("Me");
        profile = std::make_unique<Tamsine::ClientUser::ProfileBasicModel>(own, std::vector<pb::EquippedItem>{},
                                                                           nullptr, true);
        // Installed before Make, so a write during the presenter's construction would be counted
        // too.
        Temporary().SetAddObserver([this](Tamsine::TemporaryKey key, const std::vector<std::uint8_t>&) {
            if (key == Tamsine::TemporaryKey::DisplayTimeForActivityPop) ++popUps;
        });
        Make(&campaigns);
    }
    void TearDown() override {
        // The order matters: listeners go first, then the presenter, then the profile it was given
        // by reference.
        subscriptions.Dispose();
        presenter.reset();
        profile.reset();
        clockTicks.Dispose();
        Temporary().SetAddObserver({});
        OperatorFixture::TearDown();
        Tamsine::UI::ExRawImage::SetLoadMethod(nullptr, Tamsine::UI::ExRawImage::LoadDelegate(),
                                               Tamsine::UI::ExRawImage::CompressDelegate());
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::Platform::ClientPackage::SetDependencyAnswer(std::nullopt);
    }

    // A fresh presenter over the campaign table given (null: none).
    void Make(const Tamsine::Master::ITagCampaignMaster* master) {
        // Clear and not Dispose, because the same composite takes the new subscription below. The
        // old presenter is destroyed before the new one is built, so two never work on the same
        // layers at once.
        subscriptions.Clear();
        presenter.reset();
        uiEvents.clear();
        presenter = std::make_unique<Presenter>(sceneId, *op->Layer(), Activity(), *profile, Temporary(), master);
        presenter->UiEventObservable().Subscribe([this](UiEvent e) { uiEvents.push_back(e); }).AddTo(subscriptions);
    }
    // Opens both bars and runs until the opening has ended.
    void Open(bool fromCreateAccount = false) {
        Engine::Task<void> opening = presenter->OpenAsync(fromCreateAccount);
        // The limit of 30 rounds turns an opening that does not end into a failed assertion
        // instead of a hanging test.
        for (int i = 0; i < 30 && !opening.IsCompleted(); ++i) Frames();
        ASSERT_TRUE(opening.IsCompleted());
        ASSERT_NE(presenter->HeaderView(), nullptr);
        ASSERT_NE(presenter->FooterView(), nullptr);
    }
    void Seconds(double seconds) { clock.AdvanceSeconds(seconds, 0.5); }

    Tamsine::User::UserActivityModel& Activity() { return op->UserModel()->ActivityEntity; }
    Tamsine::TemporaryData& Temporary() { return *op->TemporaryData(); }
    Tamsine::UI::ActivityPop& Pop() { return *presenter->FooterView()->GetActivityPop(); }

    // The activity stream's push of these counts, with badges of the given kinds at `badgeMillis`.
    void Push(const Counts& c, const std::vector<pb::NotifyBadge::BadgeType>& badges = {},
              std::int64_t badgeMillis = 0) {
        pb::NotifySummary summary;
        auto* details = summary.mutable_activity_details();
        details->set_like_post(c.like);
        details->set_mix(c.mix);
        details->set_mash_up(c.mashup);
        details->set_remash_up(c.remashup);
        details->set_follow(c.follow);
        details->set_comment(c.comment);
        details->set_comment_reply(c.reply);
        details->set_like_comment(c.likeComment);
        details->set_giftbox(c.gift);
        // All badges of one push share the same time; a kind listed twice adds two badges.
        for (const auto type : badges) {
            auto* badge = summary.add_badge_list();
            badge->set_badge_type(type);
            badge->set_timestamp(badgeMillis);
        }
        Activity().UpdateNotifySummary(summary);
    }
    static std::int64_t NowMillis() { return Tamsine::TimeUtility::GetCurrentUnixTimestampMillis(); }

    Engine::Guid sceneId = Engine::Guid::NewGuid();
    ScheduledCampaigns campaigns;
    std::unique_ptr<Tamsine::ClientUser::ProfileBasicModel> profile;
    std::unique_ptr<Presenter> presenter;
    Engine::CompositeDisposable subscriptions;
    Engine::Disposable clockTicks;
    std::vector<UiEvent> uiEvents;
    std::vector<std::string> loads;
    std::shared_ptr<Engine::Texture2D> loadedPicture = Engine::Texture2D::Create(8, 8);
    // Counts writes of DisplayTimeForActivityPop over the whole test. Make clears uiEvents but
    // leaves this count and loads as they are.
    int popUps = 0;
};

}  // namespace HomePresenterTesting
