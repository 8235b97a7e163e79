/*
 * Carries out visits to a feed, a hashtag or the user search. InvokeVisit publishes the request
 * and starts VisitCore, which picks the branch and catches what the awaited steps throw. A feed
 * visit reloads the main list's model and then resets its scroll position; a hashtag visit opens a
 * grid with a post count and a choice of sort orders. Hashtag visits can overlap, so each puts its
 * own disposable into hashTagPostDisposable and goes on only while it is still there.
 */
#include <algorithm>
#include <exception>
#include <iterator>
#include <vector>

#include "app/hashtag/HashTagService.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/post/HashTagPostModel.h"
#include "app/post/HomePostModel.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/system/IServiceProvider.h"
#include "app/talklist/Presenter.h"
#include "app/ui/post/IPostThumbView.h"
#include "app/usersearch/UserSearchPresenter.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Operators.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine::Home {

// Subscribers get the request first, because the next line moves it away into the coroutine.
void HomeScene::InvokeVisit(std::pair<VisitType, std::string> info) {
    visitSubject.OnNext(info);
    VisitCore(this, alive, std::move(info)).Forget();
}

Engine::Task<void> HomeScene::VisitCore(HomeScene* self, std::shared_ptr<bool> alive,
                                        std::pair<VisitType, std::string> info) {
    // A failed step ends the visit; the list models report their own failures.
    try {
        switch (info.first) {
            case VisitType::FreeWord: {
                UserSearch::UserSearchPresenter* search = self->UserSearchPresenter();
                if (!search) co_return;
                Engine::Task<void> opening = search->OpenAsync(UserSearch::UserSearchPresenter::TabType::HashTag);
                co_await opening;
                break;
            }
            case VisitType::Recommend:
            case VisitType::Timeline: {
                Engine::Task<void> visiting = VisitFeedCore(self, alive, info.first);
                co_await visiting;
                break;
            }
            case VisitType::HashTag: {
                Engine::Task<void> visiting = VisitHashTagCore(self, alive, std::move(info.second));
                co_await visiting;
                break;
            }
            default:
                break;
        }
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
        // Cancellation ends silently in the handler above; other standard exceptions are logged.
        // They have to be caught in this coroutine because InvokeVisit forgets its task, so no
        // caller could receive them.
        Engine::Debug::LogWarning("HomeScene: a feed visit stopped: " + Engine::ExceptionTypeName(e) + " " +
                                  Engine::ExceptionMessage(e));
    }
}

Engine::Task<void> HomeScene::VisitFeedCore(HomeScene* self, std::shared_ptr<bool> alive, VisitType visitType) {
    HomeModel* bundle = self->Model();
    if (!bundle) co_return;
    if (TalkList::Presenter* talks = self->TalkListPresenter()) talks->Clear();
    {
        // Awaited, unlike the hashtag load, so that the scroll position is reset on the new list
        // and not on the one it replaces.
        Engine::Task<void> loading = bundle->HomePostModel().LoadListAsync(visitType, true, false);
        co_await loading;
    }
    if (!*alive) co_return;
    // Fetched only after the await, so no pointer from before it needs checking against the cache.
    if (Post::PostThumbPresenter* main = self->MainPostPresenter()) main->ResetScrollPos(true);
}

// Adds the sign only where it is missing: "cat" and "#cat" both give "#cat".
std::string HomeScene::HashTagTitle(const std::string& tag) { return tag.starts_with('#') ? tag : "#" + tag; }

// Claims the slot, starts the load, opens the grid, counts the posts and finally swaps the claim
// for the real sort subscription. The steps after an await depend on `stands`, or they would write
// into a grid that now belongs to a later visit.
Engine::Task<void> HomeScene::VisitHashTagCore(HomeScene* self, std::shared_ptr<bool> alive, std::string tag) {
    HomeModel* bundle = self->Model();
    if (!bundle) co_return;
    // This visit's claim on the sort subscription: a later hashtag visit replaces it, and this one
    // then stops at its next step.
    if (self->hashTagPostDisposable) {
        self->hashTagPostDisposable->Dispose();
        // Also taken out of the scene's collection, which would otherwise gain one dead entry per
        // visit.
        self->Disposable().Remove(*self->hashTagPostDisposable);
    }
    // Its action is empty because only its identity matters: `current` compares it with the slot
    // to see whether a later visit has moved in.
    const Engine::Disposable claim = Engine::Disposable::Create([] {});
    self->hashTagPostDisposable = claim;
    auto current = [self, &alive, &claim] {
        return *alive && self->Model() && self->hashTagPostDisposable == claim;
    };

    Post::HashTagPostModel& tags = bundle->HashTagPostModel();
    tags.LoadAsync(tag, pb::SearchPostRequest::TREND, true, self->hashTagCancellationTokenSource.Token()).Forget();

    Post::PostThumbPresenter* presenter = self->HashTagPostPresenter();
    if (!presenter) co_return;
    auto stands = [self, &current, presenter] {
        return current() && self->Cached(self->hashTagPostPresenterCache) &&
               self->hashTagPostPresenterCache.value == presenter;
    };
    {
        Engine::Task<void> changing = presenter->ChangeView();
        co_await changing;
    }
    if (!stands()) co_return;
    {
        // The grid stays in front of the viewer each time the viewer opens.
        Engine::Task<void> opening = presenter->OpenListAsync(false, false, [presenter](UI::PostView*) {
            if (UI::IPostThumbView* grid = presenter->ThumbListView()) grid->MoveFront();
        });
        co_await opening;
    }
    if (!stands()) co_return;
    presenter->ReSetupPostView();

    using SortType = Post::HashTagPostModel::SortType;
    // Filled in one pass, so a position in the header's labels is also the position of its key.
    // Both the index shown and the index chosen rely on that.
    std::vector<SortType> keys;
    std::vector<std::string> labels;
    for (const auto& [key, label] : Post::HashTagPostModel::SortTypeDict) {
        keys.push_back(key);
        labels.push_back(label);
    }
    const Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> sortIndex =
        tags.CurrentSortType()
            .Select([keys](SortType sortType) {
                // Turns the key into its position: the third key gives distance 2. A sort type
                // that is not listed shows as 0, the first label.
                const auto found = std::find(keys.begin(), keys.end(), sortType);
                return found == keys.end() ? 0 : static_cast<std::int32_t>(std::distance(keys.begin(), found));
            })
            .ToReadOnlyReactiveProperty();

    HashTag::HashTagService* service = self->Provider() ? self->Provider()->HashTag() : nullptr;
    if (!service) {
        // sortIndex is bound to the model's sort type, and nothing else owns it yet, so the exits
        // before the final subscription must dispose it themselves.
        sortIndex.Dispose();
        co_return;
    }
    // The count is the tag's own name's, without the one "#" the title shows.
    Engine::Task<std::int64_t> counting = service->GetTargetTagPostCount(tag.starts_with('#') ? tag.substr(1) : tag);
    const std::int64_t count = co_await counting;
    if (!stands()) {
        sortIndex.Dispose();
        co_return;
    }
    presenter->SetupHeader(false, HashTagTitle(tag), std::to_string(count) + " 件", sortIndex, labels);

    Engine::Disposable sorting = presenter->SortChangeObservable().Subscribe([self, alive, tag, keys](std::int32_t index) {
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned number. The flag comes first because a choice can arrive after the scene is
        // gone.
        if (!*alive || index < 0 || static_cast<std::size_t>(index) >= keys.size()) return;
        if (HomeModel* model = self->Model())
            model->HashTagPostModel().LoadAsync(tag, keys[static_cast<std::size_t>(index)], true).Forget();
    });
    // Joins both parts into one disposable, so a later visit or the unload ends them together.
    const Engine::Disposable subscription = Engine::Disposable::Create([sorting, sortIndex] {
        sorting.Dispose();
        sortIndex.Dispose();
    });
    // Replaces the claim. No await lies between the last `stands` test and this line, so a visit
    // that had already been overtaken does not get here.
    self->hashTagPostDisposable = subscription;
    self->Disposable().Add(subscription);
}

}  // namespace Tamsine::Home
