/*
 * Opens the home scene's header and then its footer through the layer stack, and connects their
 * taps, badges, profile picture, campaign mark and activity pop-up to streams and models. The
 * subscribed callbacks and the resumed awaits test the shared alive flag before they touch the
 * presenter, since they may run after Dispose. What is subscribed for one bar sits in that bar's
 * own container and can end with it, while selection, colours and forced hiding belong to the
 * presenter and carry over to a new bar. Dispose lowers the flag first, then ends subscriptions,
 * bars and streams.
 */
#include "app/home/Presenter.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/TemporaryKey.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/ui/home/ActivityPop.h"
#include "app/ui/home/HomeFooterView.h"
#include "app/ui/home/HomeHeaderView.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserActivityModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::Home {

namespace {

// The second look at the activity summary, this long after the footer opened.
constexpr double SecondActivityLookSeconds = 30.0;

// A kind's position here is also its index in badgeValues, so both arrays must keep the same
// length and order.
constexpr std::array<pb::NotifyBadge::BadgeType, 3> FooterBadgeTypes{pb::NotifyBadge::ACTIVITY, pb::NotifyBadge::SHOP,
                                                                     pb::NotifyBadge::CHAT};

// Server counts summed without overflow and bounded to what the pop-up can show.
std::int32_t PopCount(std::initializer_list<std::int32_t> counts) {
    // The 64-bit sum keeps large counts from wrapping before the clamp. A negative total becomes
    // 0: counts of 5 and -8 add up to -3 and show as 0.
    std::int64_t sum = 0;
    for (const std::int32_t count : counts) sum += count;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, UI::ActivityPop::MaxDisplayCount));
}

}  // namespace

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, User::UserActivityModel& activityModel,
                     const ClientUser::IReadOnlyProfileBasicModel& profileModel, TemporaryData& temporaryData,
                     const Master::ITagCampaignMaster* tagCampaignMaster)
    : id(id),
      layerHandler(layerHandler),
      activityModel(activityModel),
      profileModel(profileModel),
      temporaryData(temporaryData),
      tagCampaignMaster(tagCampaignMaster) {}

Presenter::~Presenter() { Dispose(); }

// ---- opening

Engine::Task<void> Presenter::OpenAsync(bool fromCreateAccount) {
    // Nothing sets opening back to false, so a presenter opens its bars once. A second caller gets
    // a finished task even while the first opening is still running; IsOpen tells when that one is
    // done.
    if (disposed || opening) return Engine::Tasks::CompletedTask();
    opening = true;
    // The coroutine holds its own copy of the flag, so after an await it can learn whether self
    // may still be used without reading through self.
    return OpenCore(alive, this, fromCreateAccount);
}

Engine::Task<void> Presenter::OpenCore(std::shared_ptr<bool> alive, Presenter* self, bool fromCreateAccount) {
    Engine::Task<void> header = OpenHeaderAsync(alive, self);
    co_await header;
    if (!*alive) co_return;
    Engine::Task<void> footer = OpenFooterAsync(alive, self, fromCreateAccount);
    co_await footer;
    if (!*alive) co_return;
    // Reached once both attempts have finished, even if a bar came back null; HeaderView and
    // FooterView tell whether a bar is there.
    self->isOpen = true;
    // A SetDisableUi(true) made while the bars were loading still wins, because UiShow combines
    // this request with forceUiDisable.
    self->UiShow(true);
}

Engine::Task<void> Presenter::OpenHeaderAsync(std::shared_ptr<bool> alive, Presenter* self) {
    auto adding =
        self->layerHandler.AddFirstAsync<UI::HomeHeaderView>(LayerType::Back, SubLayerType::HomeHeader, self->bars);
    UI::HomeHeaderView* view = co_await adding;
    // A header that arrives after Dispose was closed by the stack with the bars' keeping.
    if (!*alive || !view) co_return;
    self->SetupHeader(*view);
}

void Presenter::SetupHeader(UI::HomeHeaderView& view) {
    // Clear, unlike the final Dispose, leaves the container usable for the subscriptions added
    // below.
    headerDisposables.Clear();
    headerView = &view;
    view.SetupColor(isDark);
    headerDisposables.Add(view.UiEventObservable().Subscribe([this, alive = alive](UiEvent e) {
        if (*alive) uiEventSubject.OnNext(e);
    }));
    // Skip(1) drops the kind the property already holds at subscription, so a visit is published
    // for a later change and not for the header's arrival.
    headerDisposables.Add(view.MeetUpType().AsObservable().Skip(1).Subscribe([this, alive = alive](VisitType type) {
        if (*alive) visitSubject.OnNext({type, std::string()});
    }));
    // Zero lies before any current time, so the first tick recomputes the mark for this new view
    // instead of waiting for a change time kept from an earlier header.
    nextTagCampaignChangeTime = 0;
    headerDisposables.Add(TimeUtility::GetMinuteUpdateObservable(true).Subscribe(
        [this, alive = alive](const Engine::DateTime&) {
            if (*alive) ChangeTagCampaignStatus();
        }));
    // The bar's subscriptions go with it, whoever closes it.
    Engine::ObjectRef<UI::HomeHeaderView> ref(&view);
    // Kept in disposable because the callback clears headerDisposables and would otherwise remove
    // itself while running. The comparison with ref keeps the end of an earlier header from
    // clearing the subscriptions of a newer one.
    disposable.Add(view.OnDestroyAsObservable().Subscribe([this, alive = alive, ref](const Engine::Rx::Unit&) {
        if (!*alive || headerView != ref) return;
        headerDisposables.Clear();
    }));
}

Engine::Task<void> Presenter::OpenFooterAsync(std::shared_ptr<bool> alive, Presenter* self, bool fromCreateAccount) {
    auto adding =
        self->layerHandler.AddFirstAsync<UI::HomeFooterView>(LayerType::Middle, SubLayerType::HomeFooter, self->bars);
    UI::HomeFooterView* view = co_await adding;
    if (!*alive || !view) co_return;
    self->SetupFooter(*view, fromCreateAccount);
}

void Presenter::SetupFooter(UI::HomeFooterView& view, bool fromCreateAccount) {
    footerDisposables.Clear();
    // The transition watcher went with the container just cleared, so the next UiShow has to
    // attach one to the new footer.
    footerTransitionWatched = false;
    footerView = &view;
    // The footer is handed footerSelected itself, the property whose changes UiEventObservable
    // turns into events.
    view.Setup(isDark, footerSelected, std::vector<UiEvent>(FooterValidUiEvents.begin(), FooterValidUiEvents.end()));

    // The post button is not a tab: its tap goes straight to the subject and leaves the selected
    // tab as it was.
    footerDisposables.Add(view.PostCreateButtonObservable().Subscribe([this, alive = alive](const Engine::Rx::Unit&) {
        if (*alive) uiEventSubject.OnNext(UiEvent::NewPost);
    }));
    footerDisposables.Add(view.UiEventObservable().Subscribe([this, alive = alive](UiEvent e) {
        if (*alive) uiEventSubject.OnNext(e);
    }));

    // This has to come before the summary subscription below, whose first value may already show
    // the pop-up; done later, it would hide it again.
    if (UI::ActivityPop* pop = view.GetActivityPop()) {
        pop->Hide();
        pop->AllActive(false);
    }

    // An empty entry means that no flag has come yet. It equals neither false nor true, so
    // ApplyBadges passes over that kind. The reset precedes the subscriptions because they may
    // deliver at once.
    badgeValues.fill(std::nullopt);
    for (std::size_t i = 0; i < FooterBadgeTypes.size(); ++i) {
        const pb::NotifyBadge::BadgeType type = FooterBadgeTypes[i];
        // The reset comes before the subscription: a change it causes afterwards would be a second
        // value and get past Skip(1).
        if (fromCreateAccount) activityModel.ResetBadgeTimestamp(type);
        Engine::Rx::Observable<bool> flag = activityModel.HasUpdateBadge(type).AsObservable();
        // The flag's present value is dropped, so the mark stays untouched until the flag next
        // changes.
        if (fromCreateAccount) flag = flag.Skip(1);
        footerDisposables.Add(flag.Subscribe([this, alive = alive, i](bool value) {
            if (!*alive) return;
            badgeValues[i] = value;
            // One flag changed, but all known ones are applied again, because kinds may share a
            // mark.
            ApplyBadges();
        }));
    }

    footerDisposables.Add(
        profileModel.ThumbUrl().Subscribe([this, alive = alive](const ClientUser::ProfileThumb& thumb) {
            if (!*alive) return;
            UI::HomeFooterView* footer = FooterView();
            if (!footer) return;
            // The second entry wins when it is set; otherwise the first is passed on as it is.
            if (thumb.second)
                footer->SetProfileThumb(thumb.second);
            else
                footer->SetProfileThumb(thumb.first);
        }));

    // The summary at once and at each change, and once more a little later, when the stream
    // may have delivered since the footer opened.
    const User::UserActivityModel* model = &activityModel;
    // The selector holds the model and not the presenter, and reads the summary when the timer
    // fires, not when it is set up.
    Engine::Rx::Observable<User::ActivitySummary> laterLook =
        Engine::Rx::Timer(SecondActivityLookSeconds).Select([model](std::int64_t) {
            return model->SummaryProperty().Value();
        });
    // The later look retests a summary that came too soon after the last pop-up. With a span of 60
    // seconds and a pop-up 50 seconds ago, the first look refuses; 30 seconds later the age is 80
    // and it passes.
    footerDisposables.Add(Engine::Rx::Merge(activityModel.SummaryProperty().AsObservable(), laterLook)
                              .Subscribe([this, alive = alive](const User::ActivitySummary& summary) {
                                  if (*alive && ShouldShowActivityPop(summary)) ShowActivityPop();
                              }));

    Engine::ObjectRef<UI::HomeFooterView> ref(&view);
    // Held outside footerDisposables for the same reason as the header's watcher.
    disposable.Add(view.OnDestroyAsObservable().Subscribe([this, alive = alive, ref](const Engine::Rx::Unit&) {
        if (!*alive || footerView != ref) return;
        footerDisposables.Clear();
        footerTransitionWatched = false;
    }));
}

// Suppose Activity and Shop share a mark, Activity on and Shop off. The first pass puts the mark
// out for Shop, the second lights it for Activity. A single pass in index order would end with
// Shop putting it out.
void Presenter::ApplyBadges() {
    UI::HomeFooterView* footer = FooterView();
    if (!footer) return;
    // One mark may stand for several kinds: the kinds that are off go first, so a mark stays lit
    // while any of its kinds is.
    for (const bool pass : {false, true})
        for (std::size_t i = 0; i < FooterBadgeTypes.size(); ++i)
            if (badgeValues[i] == pass) footer->SetNotifyBadge(FooterBadgeTypes[i], pass);
}

// ---- streams and selection

Engine::Rx::Observable<UiEvent> Presenter::UiEventObservable() const {
    // A selection changed outside the ignore scope counts as a tap; every change made by the
    // presenter itself goes through that scope, so only the bars' own taps reach the router.
    const bool* ignoring = &ignoreFooterEvent;
    // Skip(1) drops the tab already selected at subscription. The flag is read through the pointer
    // at each change, so its state during SetValue decides.
    Engine::Rx::Observable<UiEvent> selections =
        Engine::Rx::Observable<UiEvent>(footerSelected).Skip(1).Where([ignoring](UiEvent) { return !*ignoring; });
    return Engine::Rx::Merge(Engine::Rx::Observable<UiEvent>(uiEventSubject), selections);
}

Engine::Rx::Observable<bool> Presenter::IsLightUiObservable() const {
    // With two overlapping requests the count runs 0, 1, 2, 1, 0. That maps to false, true, true,
    // true, false, and a subscriber sees false, true, false.
    return Engine::Rx::Observable<int>(lightUiCount).Select([](int count) { return count > 0; }).DistinctUntilChanged();
}

void Presenter::SetFooterSelectedWithoutNotify(UiEvent uiEvent) {
    if (disposed) return;
    if (std::find(FooterValidUiEvents.begin(), FooterValidUiEvents.end(), uiEvent) == FooterValidUiEvents.end()) return;
    // This relies on SetValue calling its subscribers before it returns, so the flag is still up
    // when the filter in UiEventObservable reads it. The destructor lowers it even if a subscriber
    // throws.
    struct IgnoreScope {
        bool& flag;
        explicit IgnoreScope(bool& flag) : flag(flag) { flag = true; }
        ~IgnoreScope() { flag = false; }
    } scope(ignoreFooterEvent);
    footerSelected.SetValue(uiEvent);
}

// ---- footer visibility

void Presenter::SetDisableUi(bool disable) {
    if (disposed) return;
    // The flag must change before UiShow reads it: in the other order, lifting the force would
    // still see the old true and keep the footer hidden.
    forceUiDisable.SetValue(disable);
    UiShow(!disable);
}

void Presenter::UiShow(bool show) {
    if (disposed) return;
    UI::HomeFooterView* footer = FooterView();
    // A request without an open footer is dropped, not remembered; OpenCore shows the footer
    // itself at the end.
    if (!footer) return;
    if (!footerTransitionWatched) {
        // One watcher per footer: a transition that ends against the forced state is undone.
        footerTransitionWatched = true;
        footerDisposables.Add(footer->CompleteTransitionObs().Subscribe([this, alive = alive](const Engine::Rx::Unit&) {
            if (*alive) OnFooterTransitionCompleted();
        }));
    }
    footer->Show(show && !forceUiDisable.Value());
}

void Presenter::OnFooterTransitionCompleted() {
    UI::HomeFooterView* footer = FooterView();
    if (!footer || !footer->gameObject()) return;
    const bool wanted = !forceUiDisable.Value();
    // Show is called on a mismatch only. An unconditional call could start another transition from
    // the end of each one.
    if (footer->gameObject()->activeSelf() != wanted) footer->Show(wanted);
}

// ---- light colours

void Presenter::SetUiLight(bool isLight) {
    if (disposed) return;
    // The count changes first because isDark is derived from it. The bars follow isDark, while
    // IsLightUi and IsLightUiObservable read the count, so both must be updated together.
    lightUiCount.SetValue(lightUiCount.Value() + (isLight ? 1 : -1));
    // Unbalanced releases leave the count below 0, which still reads as dark.
    isDark.SetValue(lightUiCount.Value() <= 0);
}

Engine::Disposable Presenter::UiLightScope() {
    SetUiLight(true);
    // The scope may outlive the presenter: a screen bound to it can close after the scene is gone.
    auto released = std::make_shared<bool>(false);
    // Copies of the scope share released, so the count drops by one however many are disposed. It
    // is set before the count changes, so a disposal from inside a colour subscriber does nothing
    // either.
    return Engine::Disposable::Create([this, alive = alive, released] {
        if (*released) return;
        *released = true;
        if (*alive) SetUiLight(false);
    });
}

// ---- bars

void Presenter::MoveFrontHeader() {
    if (UI::HomeHeaderView* header = HeaderView()) header->MoveFront();
}

void Presenter::MoveFooterFront() {
    if (UI::HomeFooterView* footer = FooterView()) footer->MoveFront();
}

UI::HomeHeaderView* Presenter::HeaderView() const {
    UI::HomeHeaderView* header = headerView.Get();
    // A closed bar may still exist as an object, so the reference alone is not enough.
    return header && !header->Closed() ? header : nullptr;
}

UI::HomeFooterView* Presenter::FooterView() const {
    UI::HomeFooterView* footer = footerView.Get();
    return footer && !footer->Closed() ? footer : nullptr;
}

Engine::RectTransform* Presenter::GetPostCreateButtonRect() const {
    UI::HomeFooterView* footer = FooterView();
    return footer ? footer->PostCreateButtonRect() : nullptr;
}

Engine::RectTransform* Presenter::NotificationTutorialPopPosRect() const {
    UI::HomeFooterView* footer = FooterView();
    return footer ? footer->NotificationTutorialPopPos() : nullptr;
}

Engine::RectTransform* Presenter::ProfileTutorialPopPosRect() const {
    UI::HomeFooterView* footer = FooterView();
    return footer ? footer->ProfileTutorialPopPos() : nullptr;
}

Engine::RectTransform* Presenter::SubMenuTutorialPosRect() const {
    UI::HomeHeaderView* header = HeaderView();
    return header ? header->SubMenuTutorialPos() : nullptr;
}

// ---- campaign mark

void Presenter::ChangeTagCampaignStatus() {
    // Most minute ticks end here, and must stay cheap: nothing is allocated before the time check.
    if (TimeUtility::GetCurrentUnixTimestampMillis() < nextTagCampaignChangeTime) return;
    // Counts recomputations, not ticks: a tick before the next change time has already returned.
    ++campaignRecomputeCount;
    bool anyValid = false;
    if (tagCampaignMaster) {
        anyValid = !tagCampaignMaster->GetValidCampaigns().empty();
        // The result holds until this time, which must be in Unix milliseconds to match the check
        // above.
        nextTagCampaignChangeTime = tagCampaignMaster->GetNextChangeValidTime();
    } else {
        // Without a master the answer cannot change, so later ticks return early until SetupHeader
        // puts the time back to 0.
        nextTagCampaignChangeTime = std::numeric_limits<std::int64_t>::max();
    }
    // Also called with false, which takes the mark away once the last campaign has ended.
    if (UI::HomeHeaderView* header = HeaderView()) header->ShowTagCampaign(anyValid);
}

// ---- activity pop-up

bool Presenter::ShouldShowActivityPop(const User::ActivitySummary& summary) const {
    if (!summary.IsExistNotify()) return false;
    // With no stored time the last pop-up counts as MinValue, so the age test does not hold back
    // the first one.
    const Engine::DateTime last =
        temporaryData.Get<Engine::DateTime>(TemporaryKey::DisplayTimeForActivityPop, Engine::DateTime::MinValue);
    // The age must exceed the span: with 60 seconds, an age of exactly 60 is still too soon.
    return TimeUtility::UtcNow() - last > activityModel.SummaryUpdateTimeSpan();
}

void Presenter::ShowActivityPop() {
    UI::HomeFooterView* footer = FooterView();
    if (!footer) return;
    UI::ActivityPop* pop = footer->GetActivityPop();
    if (!pop) return;
    // A copy, so all the setters below work from the same numbers even if the property changes
    // meanwhile.
    const User::ActivitySummary summary = activityModel.SummaryProperty().Value();
    pop->AllActive(false);
    pop->SetLikeCount(PopCount({summary.NewLikePostCount}));
    pop->SetMixCount(PopCount({summary.NewMixCount}));
    pop->SetMashupCount(PopCount({summary.NewMashUpCount, summary.NewReMashUpCount}));
    pop->SetFollowCount(PopCount({summary.NewFollowCount}));
    // Three counts share one number: 4 comments, 1 reply and 2 liked comments show as 7, or as the
    // maximum if that is lower.
    pop->SetCommentCount(
        PopCount({summary.NewCommentCount, summary.NewCommentReplyCount, summary.NewLikeCommentCount}));
    pop->SetGiftCount(PopCount({summary.NewGiftCount}));
    // A watcher of the show may end the presenter; the store outlives it.
    TemporaryData& store = temporaryData;
    pop->Show();
    // Stored after the pop-up was shown. The early returns for a missing footer or pop-up leave
    // the old time, so a later look can try again.
    store.Add(TemporaryKey::DisplayTimeForActivityPop, TimeUtility::UtcNow());
}

// ---- end

void Presenter::Dispose() {
    if (disposed) return;
    // Set before the teardown, so a call that comes back from a closing bar or an ending stream
    // returns at its disposed check.
    disposed = true;
    isOpen = false;
    *alive = false;
    // The subscriptions go before the bars, so closing a bar sends no more events through them.
    headerDisposables.Dispose();
    footerDisposables.Dispose();
    // Forced close of both bars, also of one still on its way.
    bars->Dispose();
    headerView.Reset();
    footerView.Reset();
    disposable.Dispose();
    // Completed after the bar references are reset: a subscriber that asks for a bar now gets
    // null.
    uiEventSubject.OnCompleted();
    visitSubject.OnCompleted();
    forceUiDisable.Dispose();
    lightUiCount.Dispose();
    footerSelected.Dispose();
    isDark.Dispose();
}

}  // namespace Tamsine::Home
