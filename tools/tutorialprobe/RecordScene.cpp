// The record scene of tutorialprobe: every tutorial model over the user's tutorial record, called
// by name, and the record as the database file holds it.

#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/itemdetail/ItemTutorialModel.h"
#include "app/savedata/TutorialDataAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/AchievementTutorialModel.h"
#include "app/tutorial/ChallengeTutorialModel.h"
#include "app/tutorial/InventoryTutorialModel.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Disposable.h"
#include "tools/tutorialprobe/Script.h"

namespace TutorialProbe {

namespace {

using namespace Tamsine::Tutorial;
using Tamsine::SaveData::TutorialData::TutorialDataAccessor;

// The overloads turn a call's result into one word of output; a pair such as 3 and true becomes
// "3,true", without a space.
std::string Value(bool value) { return value ? "true" : "false"; }
std::string Value(std::int32_t value) { return std::to_string(value); }
std::string Value(const std::pair<std::int32_t, bool>& value) { return Value(value.first) + "," + Value(value.second); }

// Every model the scene calls, over one store of one database accessor, as the app builds them:
// the home bundle's three, a second feed model, the outfit scene's own post-creation model, and
// the four models of their own screens.
struct Models {
    // Members are built in the order they are declared, so the accessor exists before the store
    // reference taken from it, and the store before the models. All of them share that one store.
    explicit Models(const std::string& user)
        : db(user),
          store(db.TutorialDataAccessor()),
          bundle(store),
          post2(store),
          postCreate2(store),
          item(store),
          achievement(store),
          challenge(store),
          inventory(store) {
        // Only the two post-creation models are listened to, each under the name that scripts call
        // it by, so an event line tells which instance raised it.
        Listen("PostCreate", bundle.PostCreateModel());
        Listen("PostCreate2", postCreate2);
    }

    ~Models() {
        // Ended before the bundle is disposed, so nothing the bundle does while going down can
        // print an event line.
        events.Dispose();
        bundle.Dispose();
    }

    // The name is copied into each handler, because the handlers live on in events after this call
    // has returned.
    void Listen(const std::string& name, PostCreateTutorialModel& model) {
        events.Add(model.OpenPostCreateMenuObservable().Subscribe(
            [name](const Engine::Rx::Unit&) { std::cout << "event " << name << " OpenPostCreateMenu\n"; }));
        events.Add(model.ShowItemSelectObs().Subscribe(
            [name](const Engine::Rx::Unit&) { std::cout << "event " << name << " ShowItemSelect\n"; }));
    }

    Tamsine::SaveData::LocalDbAccessor db;
    // Refers into db, so it must stay declared after it and before the models that are built from
    // it.
    TutorialDataAccessor& store;
    Model bundle;
    PostViewTutorialModel post2;
    PostCreateTutorialModel postCreate2;
    ItemTutorialModel item;
    AchievementTutorialModel achievement;
    ChallengeTutorialModel challenge;
    InventoryTutorialModel inventory;
    Engine::CompositeDisposable events;
};

// "MODEL.OP" to the call and its printed result.
using Calls = std::map<std::string, std::function<std::string(Models&)>>;

// Adds MODEL.OP for each operation to the table, the model found by `of`.
template <class M>
struct CallTable {
    Calls& calls;
    std::string model;
    // Picks the model out of the Models passed at call time. The table therefore holds no pointer
    // to a particular instance and stays usable after reopen has replaced them all.
    M& (*of)(Models&);

    // Returns the table itself so that entries can be chained as ("A", &M::A)("B", &M::B). The
    // name is the word scripts use, and nothing ties it to the member beside it except the
    // spelling.
    template <class Operation>
    const CallTable& operator()(const char* name, Operation operation) const {
        // Copies the finder and the operation instead of capturing this: the CallTable is a
        // temporary that is gone after the chain, while the stored function stays in the map.
        calls[model + "." + name] = [of = of, operation](Models& models) -> std::string {
            M& target = of(models);
            // Decided at compile time, because a void result cannot be passed to Value. Operations
            // without a result print ok.
            if constexpr (std::is_void_v<std::invoke_result_t<Operation, M&>>) {
                std::invoke(operation, target);
                return "ok";
            } else {
                // The operation's return type selects the Value overload, so a new kind of result
                // needs an overload of its own.
                return Value(std::invoke(operation, target));
            }
        };
        return *this;
    }
};

// Called once for each feed model, so both offer the same operations and differ only in the prefix
// and in the finder.
void AddPostView(Calls& calls, const std::string& model, PostViewTutorialModel& (*of)(Models&)) {
    using M = PostViewTutorialModel;
    // An operation can be called from a script only if it is listed here; Run reports any other
    // name as unknown.
    CallTable<M>{calls, model, of}("IsSwipePostFirst", &M::IsSwipePostFirst)("GetPostSwipeCount", &M::GetPostSwipeCount)(
        "IncrementPostSwipeCount", &M::IncrementPostSwipeCount)("IsOpenSharingViewOnce", &M::IsOpenSharingViewOnce)(
        "SetOpenSharingView", &M::SetOpenSharingView)("IsLookUsingItemListOnce", &M::IsLookUsingItemListOnce)(
        "SetLookUsingItemListOnce", &M::SetLookUsingItemListOnce)("IsClickShareButtonOnce", &M::IsClickShareButtonOnce)(
        "SetClickShareButton", &M::SetClickShareButton)("IsOpenProfileView", &M::IsOpenProfileView)(
        "SetOpenProfileView", &M::SetOpenProfileView)("IsLikeOnce", &M::IsLikeOnce)("SetLikeOnce", &M::SetLikeOnce)(
        "GetLikeCount", &M::GetLikeCount)("LikePost", &M::LikePost)("IsTutorialPopShownOnce", &M::IsTutorialPopShownOnce)(
        "SetTutorialPopShowOnce", &M::SetTutorialPopShowOnce)("IsOpenNoticeView", &M::IsOpenNoticeView)(
        "SetOpenNoticeView", &M::SetOpenNoticeView)("IsRewardActivitySelected", &M::IsRewardActivitySelected)(
        "SetRewardActivitySelected", &M::SetRewardActivitySelected)("IsOpenSubMenu", &M::IsOpenSubMenu)(
        "SetOpenSubMenu", &M::SetOpenSubMenu);
}

// Works like AddPostView for the two post-creation models. Some of these setters may raise the
// events that Models listens to.
void AddPostCreate(Calls& calls, const std::string& model, PostCreateTutorialModel& (*of)(Models&)) {
    using M = PostCreateTutorialModel;
    CallTable<M>{calls, model, of}("GetPostSwipeCountUntilCreatePost", &M::GetPostSwipeCountUntilCreatePost)(
        "IncrementPostSwipeCountUntilCreatePost", &M::IncrementPostSwipeCountUntilCreatePost)(
        "IsClickCreateButtonPostOnce", &M::IsClickCreateButtonPostOnce)("SetClickCreateButtonPost",
                                                                        &M::SetClickCreateButtonPost)(
        "IsCustomAvatarFromChoiceViewOnce", &M::IsCustomAvatarFromChoiceViewOnce)(
        "SetCustomAvatarFromChoiceView", &M::SetCustomAvatarFromChoiceView)("IsOpenPostCreateMenuOnce",
                                                                            &M::IsOpenPostCreateMenuOnce)(
        "SetOpenPostCreateMenu", &M::SetOpenPostCreateMenu)("GetPostCreateCount", &M::GetPostCreateCount)(
        "IncrementPostCreateCount", &M::IncrementPostCreateCount)("IsShowIntroPopupOnce", &M::IsShowIntroPopupOnce)(
        "SetShowIntroPopup", &M::SetShowIntroPopup)("IsShowSecondAvatarIntroPopupOnce",
                                                    &M::IsShowSecondAvatarIntroPopupOnce)(
        "SetShowSecondAvatarIntroPopup", &M::SetShowSecondAvatarIntroPopup)("IsShowChangeAvatarPopupOnce",
                                                                            &M::IsShowChangeAvatarPopupOnce)(
        "SetShowChangeAvatarPopup", &M::SetShowChangeAvatarPopup)("IsShowItemSelectPopupOnce",
                                                                  &M::IsShowItemSelectPopupOnce)(
        "SetShowItemSelectPopup", &M::SetShowItemSelectPopup)("WasCategoryTabDescriptionDisplayed",
                                                              &M::WasCategoryTabDescriptionDisplayed)(
        "SetCategoryTabDescriptionDisplayed", &M::SetCategoryTabDescriptionDisplayed)(
        "IsSelectAvatarAccessoryTabOnce", &M::IsSelectAvatarAccessoryTabOnce)("SetSelectAvatarAccessoryTabOnce",
                                                                              &M::SetSelectAvatarAccessoryTabOnce)(
        "IsSelectFacePartsCategoryOnce", &M::IsSelectFacePartsCategoryOnce)("SetSelectFacePartsCategoryOnce",
                                                                            &M::SetSelectFacePartsCategoryOnce)(
        "IsShowFinishCoordTutorial", &M::IsShowFinishCoordTutorial)("SetShowFinishCoordTutorial",
                                                                    &M::SetShowFinishCoordTutorial)(
        "HasCreatedMultiPostOnce", &M::HasCreatedMultiPostOnce)("SetHasCreatedMultiPostOnce",
                                                                &M::SetHasCreatedMultiPostOnce)(
        "IsShowDecoListTutorial", &M::IsShowDecoListTutorial)("SetShowDecoListTutorial", &M::SetShowDecoListTutorial)(
        "HasShowedSelectAddAvatarTutorial", &M::HasShowedSelectAddAvatarTutorial)(
        "SetShowSelectAddAvatarTutorial", &M::SetShowSelectAddAvatarTutorial);
}

// Built once per scene and independent of the open database. The lambdas capture nothing, which is
// what lets them convert to the plain function pointer that CallTable keeps.
Calls MakeCalls() {
    Calls calls;
    AddPostView(calls, "Post", [](Models& m) -> PostViewTutorialModel& { return m.bundle.PostViewModel(); });
    // A separate instance over the same store as Post, so a script can set something through one
    // and ask the other for it.
    AddPostView(calls, "Post2", [](Models& m) -> PostViewTutorialModel& { return m.post2; });
    AddPostCreate(calls, "PostCreate", [](Models& m) -> PostCreateTutorialModel& { return m.bundle.PostCreateModel(); });
    AddPostCreate(calls, "PostCreate2", [](Models& m) -> PostCreateTutorialModel& { return m.postCreate2; });
    {
        using M = ShopTutorialModel;
        // The model prefix keeps equal operation names apart: Shop.IncrementPostCreateCount and
        // PostCreate.IncrementPostCreateCount are two entries.
        CallTable<M>{calls, "Shop", [](Models& m) -> M& { return m.bundle.ShopModel(); }}(
            "IsOpenShopConfirmViewFirst", &M::IsOpenShopConfirmViewFirst)("SetOpenShopConfirmView",
                                                                          &M::SetOpenShopConfirmView)(
            "IsOpenSpinBonusPopOnce", &M::IsOpenSpinBonusPopOnce)("SetOpenSpinBonusPopOnce", &M::SetOpenSpinBonusPopOnce)(
            "IncrementPostCreateCount", &M::IncrementPostCreateCount)("SetOpenRentalPostCreateOnce",
                                                                      &M::SetOpenRentalPostCreateOnce)(
            "GetShopListViewTutorialInfo", &M::GetShopListViewTutorialInfo);
    }
    {
        using M = ItemTutorialModel;
        CallTable<M>{calls, "Item", [](Models& m) -> M& { return m.item; }}("IsWishOnce", &M::IsWishOnce)(
            "SetWishOnce", &M::SetWishOnce);
    }
    {
        using M = AchievementTutorialModel;
        CallTable<M>{calls, "Achievement", [](Models& m) -> M& { return m.achievement; }}(
            "IsOpenAchievementView", &M::IsOpenAchievementView)("SetOpenAchievementView", &M::SetOpenAchievementView);
    }
    {
        using M = ChallengeTutorialModel;
        CallTable<M>{calls, "Challenge", [](Models& m) -> M& { return m.challenge; }}(
            "IsOpenChallengeView", &M::IsOpenChallengeView)("SetOpenChallengeView", &M::SetOpenChallengeView);
    }
    {
        using M = InventoryTutorialModel;
        CallTable<M>{calls, "Inventory", [](Models& m) -> M& { return m.inventory; }}(
            "IsOpenInventoryView", &M::IsOpenInventoryView)("SetOpenInventoryView", &M::SetOpenInventoryView);
    }
    return calls;
}

// Covers the field types of the stored document. A pair has no overload here, so a field of that
// type would stop the build instead of printing.
std::string StoredValue(bool value) { return Value(value); }
std::string StoredValue(std::int32_t value) { return Value(value); }

// PART.FIELD VALUE for each field of each part of the stored document, in stored order.
void PrintRecord(const TutorialDataAccessor::Data& data) {
    // Fields() gives a tuple of descriptors, each with a name and a member pointer. Unpacking it
    // walks the document without naming its parts here, so a part added to Fields() is printed as
    // well.
    std::apply(
        [&](const auto&... parts) {
            const auto printPart = [&](const auto& part) {
                // Members of the document that are not classes, such as a plain number, are passed
                // over at compile time. A class member must have a Fields() of its own for this to
                // build.
                if constexpr (std::is_class_v<std::remove_cvref_t<decltype(data.*(part.member))>>) {
                    const auto& held = data.*(part.member);
                    // The comma fold runs from left to right, which is what keeps the lines in
                    // stored order.
                    std::apply(
                        [&](const auto&... fields) {
                            ((std::cout << part.name << '.' << fields.name << ' ' << StoredValue(held.*(fields.member))
                                        << '\n'),
                             ...);
                        },
                        std::remove_cvref_t<decltype(held)>::Fields());
                }
            };
            (printPart(parts), ...);
        },
        TutorialDataAccessor::Data::Fields());
}

class RecordScene final : public Scene {
public:
    // Opening waits for the body, when the user name and the call table are both in place.
    explicit RecordScene(std::string user) : user_(std::move(user)), calls_(MakeCalls()) { Open(); }

    // Closes the models and their database while the clock and the call table still exist.
    ~RecordScene() override { models_.reset(); }

    // The first word is read without a check, so an empty line must be kept away by the caller.
    void Run(const std::vector<std::string>& words) override {
        const std::string& command = words[0];
        if (command == "call") {
            ExpectWords(words, 2, "MODEL.OP");
            const auto call = calls_.find(words[1]);
            if (call == calls_.end()) throw ScriptError{"no such model operation: " + words[1]};
            // The operation runs to its end before its line is printed, so events raised inside it
            // appear above the result. If it throws, there is no result line.
            const std::string result = call->second(*models_);
            std::cout << words[1] << ' ' << result << '\n';
        } else if (command == "record") {
            ExpectWords(words, 1, "nothing more");
            PrintStored();
        } else if (command == "reopen") {
            ExpectWords(words, 1, "nothing more");
            // The old models must go first. Open builds the new ones before it assigns them, so
            // without this two accessors for the same user would be open at once.
            models_.reset();
            Open();
        } else {
            throw ScriptError{"not a command of the record scene: " + command};
        }
    }

private:
    // Expects models_ to be empty, as it is in the constructor and after the reset in reopen.
    void Open() { models_ = std::make_unique<Models>(user_); }

    // Reads through an accessor of its own while the models stay open, so the print does not come
    // from the objects that the calls worked on.
    void PrintStored() { PrintStoredRecord(user_); }

    // Declared before the models, so it is in place when they are built and outlasts them.
    Engine::TestClock clock_;
    std::string user_;
    // Kept across reopen, since its entries take the models as an argument.
    Calls calls_;
    std::unique_ptr<Models> models_;
};

}  // namespace

// Needs no scene, only the user name. The accessor opened here is local and closes when the
// function returns.
void PrintStoredRecord(const std::string& user) {
    Tamsine::SaveData::LocalDbAccessor db(user);
    TutorialDataAccessor& stored = db.TutorialDataAccessor();
    (void)stored.GetPostData();
    const std::optional<TutorialDataAccessor::Data> data = stored.getCollection().Query().First();
    // With no document stored, a default one is printed, so the output has the same fields in the
    // same order either way.
    PrintRecord(data ? *data : TutorialDataAccessor::Data{});
}

// Any option is refused, and the message names the first one.
std::unique_ptr<Scene> MakeRecordScene(const std::string& user, const std::vector<std::string>& options) {
    if (!options.empty()) throw ScriptError{"the record scene takes no options: " + options[0]};
    return std::make_unique<RecordScene>(user);
}

}  // namespace TutorialProbe
