/*
 * Turns the live challenge screen into text lines and finds the buttons of one reward's row.
 * ContentsOfChallenge walks the view and flattens what it finds into ContentOfChallenge records
 * with RowOfChallenge rows, so the rest of the code need not know the differing screen classes.
 * ChallengeContentLines writes those records as JSON, while ChallengeRowOf pairs their rows by
 * position with the steps held in the model. The records are rebuilt on each call and hold
 * borrowed pointers, so they must not outlive the screen objects. The pairing depends on rows and
 * steps having the same order and number.
 */
#include "tools/engageprobe/ChallengeScreenLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/challenge/Model.h"
#include "app/ui/challenge/ChallengeProgressItem.h"
#include "app/ui/challenge/ChallengeProgressSlider.h"
#include "app/ui/challenge/ChallengeTab.h"
#include "app/ui/challenge/ChallengeView.h"
#include "app/ui/challenge/EventLoginRewardContent.h"
#include "app/ui/challenge/LikeRewardContent.h"
#include "app/ui/challenge/LikeRewardItem.h"
#include "app/ui/challenge/LoopLoginRewardContent.h"
#include "app/ui/challenge/PostRewardContent.h"
#include "app/ui/challenge/PostRewardItem.h"
#include "app/ui/challenge/ReactionRewardContent.h"
#include "app/ui/challenge/ReactionRewardItemGroup.h"
#include "app/ui/challenge/TitledRewardItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "tools/JsonText.h"

namespace EngageProbe {

namespace {

namespace Screen = Tamsine::UI::Challenge;
using Tamsine::Challenge::RewardInfoList;
using Tamsine::UI::ExButton;
using Tamsine::UI::ExTmpText;

// Goes from a component reference to the object that carries it. An empty reference gives null,
// which ShownWithinOfChallenge reads as not shown, so callers need no check of their own.
template <class Part>
Engine::GameObject* ObjectOfChallenge(const Engine::ObjectRef<Part>& part) {
    Part* object = part.Get();
    return object ? object->gameObject() : nullptr;
}

inline Engine::GameObject* ObjectOfChallenge(const Engine::ObjectRef<Engine::GameObject>& part) { return part.Get(); }

// Whether `object` shows as far as `within` goes: it and every parent below `within` are active.
// The page a content sits on, or the content a part belongs to, is told apart.
bool ShownWithinOfChallenge(const Engine::GameObject* object, const Engine::GameObject* within) {
    if (!object) return false;
    // Climbs from the object itself. `within` is compared before its own active flag is read, so a
    // switched-off page does not make its contents read as hidden: content C, active in an
    // inactive page P, is shown within P, but an inactive panel between the two makes it hidden.
    for (const Engine::Transform* at = object->transform(); at; at = at->parent()) {
        const Engine::GameObject* step = at->gameObject();
        if (step == within) return true;
        if (!step->activeSelf()) return false;
    }
    // The climb ended without meeting `within`, because the object sits elsewhere or `within` is
    // null. It then counts as shown, since it and its parents up to the top were active.
    return true;
}

// A share of the track, three decimals; an empty track puts everything at its start.
std::string FractionOfChallenge(float part, float whole) {
    // A missing rect arrives as width 0, so the guard also covers an absent track. 150 of 400
    // gives 0.375; -0.1 of 400 gives -0.00025, which rounds to a negative zero and prints as
    // 0.000.
    const double share = whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    // No "-0.000": a rounded zero is zero.
    const double rounded = std::round(share * 1000.0) / 1000.0 + 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", rounded == 0.0 ? 0.0 : rounded);
    return text;
}

const char* BoolOfChallenge(bool value) { return value ? "true" : "false"; }

// One shape for rows of different classes. The pointers are borrowed and may be null: a missing
// status part reads as not shown, a missing text or tile prints as an empty string, and a missing
// button is handed on as null.
struct RowOfChallenge {
    Engine::GameObject* root = nullptr;
    const Tamsine::Item* tile = nullptr;
    const ExTmpText* text = nullptr;
    Engine::GameObject* badge = nullptr;
    Engine::GameObject* receive = nullptr;
    Engine::GameObject* disabledReceive = nullptr;
    Engine::GameObject* received = nullptr;
    // The same control as `receive`, kept as a button for taps, while `receive` is the object
    // whose visibility goes into the status.
    ExButton* receiveButton = nullptr;
    ExButton* iconButton = nullptr;
};

// A row's parts: its tile and text, the four status parts and the two buttons.
template <class Row>
RowOfChallenge PartsOfChallengeRow(Row& row, const Tamsine::Item* tile, const ExTmpText* text,
                                   const Engine::ObjectRef<ExButton>& receive,
                                   const Engine::ObjectRef<ExButton>& disabled, Engine::GameObject* received) {
    // The badge and the icon button are read from the row directly, so a class used here must have
    // members with those names. What the classes name differently comes in as arguments.
    RowOfChallenge parts;
    parts.root = row.gameObject();
    parts.tile = tile;
    parts.text = text;
    parts.badge = row.clearBadge.Get();
    parts.receive = ObjectOfChallenge(receive);
    parts.disabledReceive = ObjectOfChallenge(disabled);
    parts.received = received;
    parts.receiveButton = receive.Get();
    parts.iconButton = row.iconButton.Get();
    return parts;
}

// The RowOf overloads map each class's own member names onto the common parts, here `donePanel`
// for the received part. A row class of another shape needs its own overload before its rows can
// be collected.
RowOfChallenge RowOf(Screen::LikeRewardItem& row) {
    return PartsOfChallengeRow(row, row.rewardIcon.Get(), row.likeCountText.Get(), row.getEnableButton,
                               row.getDisableButton, row.donePanel.Get());
}

RowOfChallenge RowOf(Screen::PostRewardItem& row) {
    return PartsOfChallengeRow(row, row.rewardItem.Get(), row.titleText.Get(), row.receiveButton, row.disableButton,
                               row.acquiredLayer.Get());
}

RowOfChallenge RowOf(Screen::TitledRewardItem& row) {
    return PartsOfChallengeRow(row, row.rewardIcon.Get(), row.titleText.Get(), row.receiveButton, row.disableButton,
                               row.acquiredLayer.Get());
}

// The status the shown parts stand for, as the rows' status table has it.
const char* StatusOfChallengeRow(const RowOfChallenge& row) {
    // Visibility is measured up to the row's root only, so a row keeps its status while its
    // content or page is hidden.
    const bool badge = ShownWithinOfChallenge(row.badge, row.root);
    const bool receive = ShownWithinOfChallenge(row.receive, row.root);
    const bool disabled = ShownWithinOfChallenge(row.disabledReceive, row.root);
    const bool received = ShownWithinOfChallenge(row.received, row.root);
    if (!badge && !receive && disabled && !received) return "inprogress";
    if (badge && receive && !disabled && !received) return "reward";
    if (!badge && !receive && !disabled && received) return "complete";
    // The three accepted combinations are exact. Anything else, such as no part shown at all or
    // the badge together with the received part, is reported as unknown and not forced into the
    // nearest status.
    return "unknown";
}

// Says where in the model a content's steps are found; StepsOfChallengeContent switches on it. The
// reaction content and its four groups have separate values because the steps belong to the
// groups.
enum class KindOfChallenge {
    Like,
    Post,
    Reaction,
    ReactionLike,
    ReactionFollowed,
    ReactionMashUp,
    ReactionMix,
    Loop,
    Event,
};

// One printable content, whatever its screen class. `name`, `container` and the keys in `texts`
// are bare character pointers and must outlive the record; string literals are passed for them.
struct ContentOfChallenge {
    ContentOfChallenge(KindOfChallenge kind, const char* name, const char* container, Engine::GameObject* root,
                       Engine::GameObject* page)
        : kind(kind), name(name), container(container), root(root), page(page) {}

    KindOfChallenge kind;
    const char* name;
    const char* container;
    Engine::GameObject* root = nullptr;
    // The limit for the content's own shown flag; the flags of its texts and slider stop at `root`
    // instead. A content hidden on its page therefore still reports its inner parts as they stand.
    Engine::GameObject* page = nullptr;
    std::vector<std::pair<const char*, const ExTmpText*>> texts;
    bool hasSlider = false;
    const Screen::ChallengeProgressSlider* slider = nullptr;
    std::vector<RowOfChallenge> rows;
    // Shown objects among the like rewards that are not rows. Other contents leave this at 0.
    int arrows = 0;
    // Loop and event contents: the place in the screen's list, which is the model's.
    std::size_t listIndex = 0;
};

std::vector<RowOfChallenge> LoginRowsOfChallenge(const Screen::LoginRewardContentBase& content) {
    std::vector<RowOfChallenge> rows;
    // Empty references are dropped without leaving a gap. ChallengeRowOf drops null steps
    // likewise, so the remaining rows and steps can be matched by index.
    for (const auto& item : content.RewardItems())
        if (Screen::LoginRewardItem* row = item.Get()) rows.push_back(RowOf(*row));
    return rows;
}

// Builds a record for one reaction group as a content of its own, with the page as its limit, so
// an inactive parent between the group and the page makes the group hidden.
ContentOfChallenge GroupOfChallenge(KindOfChallenge kind, const char* name, Screen::ReactionRewardItemGroup& group,
                                    Engine::GameObject* page) {
    ContentOfChallenge content{kind, name, "main", group.gameObject(), page};
    content.texts = {{"titleText", group.titleText.Get()}};
    content.hasSlider = true;
    content.slider = group.progressSlider.Get();
    for (const auto& item : group.RewardItems())
        if (Screen::ReactionRewardItem* row = item.Get()) content.rows.push_back(RowOf(*row));
    return content;
}

// Position among the parent's children, found by a linear search. An object without a parent gives
// 0, which ties with a first child; the stable sorts then keep such contents in list order.
std::size_t SiblingIndexOfChallenge(const Engine::GameObject* object) {
    const Engine::Transform* parent = object->transform()->parent();
    if (!parent) return 0;
    for (std::size_t i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i) == object->transform()) return i;
    return 0;
}

// Every content of the screen in screen order: the Post page's like, post and reaction contents
// with the reaction's four groups, then the Login page's recurring contents, the running events
// and the completed ones below them.
std::vector<ContentOfChallenge> ContentsOfChallenge(const Screen::ChallengeView& view) {
    std::vector<ContentOfChallenge> contents;
    Engine::GameObject* postPage = view.postRoot.Get();
    Engine::GameObject* loginPage = view.loginRoot.Get();

    if (Screen::LikeRewardContent* like = view.likeRewardContent.Get()) {
        ContentOfChallenge content{KindOfChallenge::Like, "like", "main", like->gameObject(), postPage};
        content.texts = {{"totalLikeCountText", like->totalLikeCountText.Get()},
                         {"remainingTimeText", like->remainingTimeText.Get()}};
        // The reward objects mix rows with other objects, told apart by the LikeRewardItem
        // component. Rows are collected even when hidden, since they must match the model's steps
        // in number; the others are counted only when shown.
        for (const auto& object : like->RewardObjects()) {
            Engine::GameObject* shown = object.Get();
            if (!shown) continue;
            if (auto* row = shown->GetComponent<Screen::LikeRewardItem>())
                content.rows.push_back(RowOf(*row));
            else if (ShownWithinOfChallenge(shown, like->gameObject()))
                ++content.arrows;
        }
        contents.push_back(std::move(content));
    }
    if (Screen::PostRewardContent* post = view.postRewardContent.Get()) {
        ContentOfChallenge content{KindOfChallenge::Post, "post", "main", post->gameObject(), postPage};
        content.texts = {{"resetTimeText", post->resetTimeText.Get()}};
        for (const auto& item : post->RewardItems())
            if (Screen::PostRewardItem* row = item.Get()) content.rows.push_back(RowOf(*row));
        contents.push_back(std::move(content));
    }
    if (Screen::ReactionRewardContent* reaction = view.reactionRewardContent.Get()) {
        // The reaction content gets no rows here. They follow in the group records, so its own
        // JSON has an empty row list and a null slider.
        ContentOfChallenge content{KindOfChallenge::Reaction, "reaction", "main", reaction->gameObject(), postPage};
        content.texts = {{"resetDateText", reaction->resetDateText.Get()}};
        contents.push_back(std::move(content));
        const std::pair<KindOfChallenge, std::pair<const char*, Screen::ReactionRewardItemGroup*>> groups[] = {
            {KindOfChallenge::ReactionLike, {"reaction:like", reaction->likeRewardGroup.Get()}},
            {KindOfChallenge::ReactionFollowed, {"reaction:followed", reaction->followedRewardGroup.Get()}},
            {KindOfChallenge::ReactionMashUp, {"reaction:mashup", reaction->mashUpRewardGroup.Get()}},
            {KindOfChallenge::ReactionMix, {"reaction:mix", reaction->mixRewardGroup.Get()}},
        };
        // A group the view does not have is left out, and the others keep their order.
        for (const auto& [kind, group] : groups)
            if (group.second) contents.push_back(GroupOfChallenge(kind, group.first, *group.second, postPage));
    }

    std::vector<ContentOfChallenge> loops;
    for (std::size_t i = 0; i < view.LoopLoginRewardContents().size(); ++i) {
        Screen::LoopLoginRewardContent* loop = view.LoopLoginRewardContents()[i].Get();
        if (!loop) continue;
        ContentOfChallenge content{KindOfChallenge::Loop, "loop", "main", loop->gameObject(), loginPage};
        content.texts = {{"noteText", loop->noteText.Get()}};
        content.hasSlider = true;
        content.slider = loop->progressSlider.Get();
        content.rows = LoginRowsOfChallenge(*loop);
        // Set before sorting, because the sort moves the records but the model keeps its own
        // order. Two contents with sibling places 2 and 0 print second first, yet still carry
        // indexes 0 and 1 from the view's list.
        content.listIndex = i;
        loops.push_back(std::move(content));
    }
    // The view's list order need not be the order on screen, so sibling places decide, with list
    // order kept for ties.
    std::stable_sort(loops.begin(), loops.end(), [](const ContentOfChallenge& a, const ContentOfChallenge& b) {
        return SiblingIndexOfChallenge(a.root) < SiblingIndexOfChallenge(b.root);
    });
    for (auto& loop : loops) contents.push_back(std::move(loop));

    const Engine::Transform* bottom = view.eventLoginContentBottomRoot.Get();
    std::vector<ContentOfChallenge> events;
    for (std::size_t i = 0; i < view.EventLoginRewardContents().size(); ++i) {
        Screen::EventLoginRewardContent* event = view.EventLoginRewardContents()[i].Get();
        if (!event) continue;
        // Only a direct child of the bottom container counts as below. Without that container,
        // each event is reported as "event".
        const bool below = bottom && event->transform()->parent() == bottom;
        ContentOfChallenge content{KindOfChallenge::Event, "event", below ? "bottom" : "event", event->gameObject(),
                                   loginPage};
        content.texts = {{"titleText", event->titleText.Get()},
                         {"termText", event->termText.Get()},
                         {"descriptionText", event->descriptionText.Get()}};
        content.hasSlider = true;
        content.slider = event->progressSlider.Get();
        content.rows = LoginRowsOfChallenge(*event);
        content.listIndex = i;
        events.push_back(std::move(content));
    }
    // The completed events sit in the container below the running ones.
    std::stable_sort(events.begin(), events.end(), [](const ContentOfChallenge& a, const ContentOfChallenge& b) {
        // Compared as strings, since comparing the bare pointers would test addresses and not
        // text.
        const bool aBelow = std::string(a.container) == "bottom";
        const bool bBelow = std::string(b.container) == "bottom";
        // When just one of the two is below, the other goes first: a running event at sibling
        // place 5 precedes a completed one at place 0. Places are compared only within the same
        // group, where they share a meaning.
        if (aBelow != bBelow) return bBelow;
        return SiblingIndexOfChallenge(a.root) < SiblingIndexOfChallenge(b.root);
    });
    for (auto& event : events) contents.push_back(std::move(event));
    return contents;
}

float WidthOfChallenge(const Engine::ObjectRef<Engine::RectTransform>& rect) {
    const Engine::RectTransform* shown = rect.Get();
    return shown ? shown->rect().width() : 0.0f;
}

std::string SliderJsonOfChallenge(const ContentOfChallenge& content) {
    const Screen::ChallengeProgressSlider* slider = content.slider;
    // A content without a slider and one whose slider reference is empty both print null.
    if (!content.hasSlider || !slider) return "null";
    // Fill and markers are given as shares of this width, so the output does not depend on the
    // screen's size: on a track of 400, a fill of 100 prints 0.250 and a marker at x 200 prints
    // 0.500.
    const float track = WidthOfChallenge(slider->baseRect);
    std::string json = "{\"shown\":";
    json += BoolOfChallenge(ShownWithinOfChallenge(slider->gameObject(), content.root));
    json += ",\"fill\":" + FractionOfChallenge(WidthOfChallenge(slider->fillRect), track);
    const ExTmpText* text = slider->currentProgressText.Get();
    json += ",\"text\":" + Tools::JsonString(text ? text->text() : std::string());
    json += ",\"markers\":[";
    bool first = true;
    for (const auto& marker : slider->ProgressItems()) {
        Screen::ChallengeProgressItem* item = marker.Get();
        if (!item) continue;
        // The exchange returns the old flag and clears it, so a comma precedes each marker but the
        // first written. Skipped empty references come before this line and leave no stray comma.
        if (!std::exchange(first, false)) json += ",";
        const Engine::RectTransform* rect = item->RectTransform();
        // A marker is an array of position, count text and clear flag, in that order. Markers are
        // written whether shown or not.
        json += "[" + FractionOfChallenge(rect ? rect->anchoredPosition().x : 0.0f, track) + "," +
                Tools::JsonString(item->CountText()) + "," + BoolOfChallenge(item->IsClear()) + "]";
    }
    return json + "]}";
}

std::string RowJsonOfChallenge(const RowOfChallenge& row) {
    std::string count;
    // The count is printed only while its label is visible within the tile; otherwise it is an
    // empty string, so stale text in a hidden label does not leak into the line. The row's own
    // text has no such check.
    if (row.tile && row.tile->count && ShownWithinOfChallenge(row.tile->count->gameObject(), row.tile->gameObject()))
        count = row.tile->count->text();
    return "{\"text\":" + Tools::JsonString(row.text ? row.text->text() : std::string()) +
           ",\"status\":" + Tools::JsonString(StatusOfChallengeRow(row)) +
           ",\"item\":" + Tools::JsonString(row.tile ? row.tile->ItemId() : std::string()) +
           ",\"count\":" + Tools::JsonString(count) + "}";
}

std::string ContentJsonOfChallenge(const ContentOfChallenge& content) {
    std::string json = "{\"content\":" + Tools::JsonString(content.name) +
                       ",\"container\":" + Tools::JsonString(content.container) +
                       ",\"shown\":" + BoolOfChallenge(ShownWithinOfChallenge(content.root, content.page)) +
                       ",\"texts\":{";
    bool first = true;
    for (const auto& [part, text] : content.texts) {
        // A hidden or absent text is omitted with its key, while a visible empty one prints as "".
        // A reader of the line can tell the two apart.
        if (!text || !ShownWithinOfChallenge(text->gameObject(), content.root)) continue;
        if (!std::exchange(first, false)) json += ",";
        json += Tools::JsonString(part) + ":" + Tools::JsonString(text->text());
    }
    json += "},\"slider\":" + SliderJsonOfChallenge(content) + ",\"rows\":[";
    // The flag was used up by the texts and must be set again, or the row list would begin with a
    // comma.
    first = true;
    for (const RowOfChallenge& row : content.rows) {
        if (!std::exchange(first, false)) json += ",";
        json += RowJsonOfChallenge(row);
    }
    return json + "],\"arrows\":" + std::to_string(content.arrows) + "}";
}

const char* BadgeOfChallengeTab(const Screen::ChallengeView& view, Screen::ChallengeView::TabType tab) {
    const Screen::ChallengeTab* badges = view.GetChallengeTab(tab);
    if (!badges) return "none";
    // The clear badge is tested first and wins when both badges are visible.
    if (ShownWithinOfChallenge(badges->clearBadge.Get(), badges->gameObject())) return "clear";
    if (ShownWithinOfChallenge(badges->newBadge.Get(), badges->gameObject())) return "new";
    return "none";
}

// The steps the model holds for a content, in the order its rows were made.
const RewardInfoList* StepsOfChallengeContent(const ContentOfChallenge& content,
                                              const Tamsine::Challenge::Model& model) {
    using Kind = KindOfChallenge;
    // May be empty, so each group case checks it before taking the address of a list inside it.
    const auto& reaction = model.ReactionDisplayModel();
    switch (content.kind) {
        case Kind::Like: return model.LikeDisplayModel() ? &model.LikeDisplayModel()->RewardInfos() : nullptr;
        case Kind::Post: return model.PostDisplayModel() ? &model.PostDisplayModel()->RewardInfos() : nullptr;
        // The reaction content has no steps of its own; null makes ChallengeRowOf pass on to the
        // groups that follow it.
        case Kind::Reaction: return nullptr;
        case Kind::ReactionLike: return reaction ? &reaction->LikeRewardInfos() : nullptr;
        case Kind::ReactionFollowed: return reaction ? &reaction->FollowedRewardInfos() : nullptr;
        case Kind::ReactionMashUp: return reaction ? &reaction->MashUpRewardInfos() : nullptr;
        case Kind::ReactionMix: return reaction ? &reaction->MixRewardInfos() : nullptr;
        case Kind::Loop: {
            const auto& list = model.LoopLoginDisplayModelList();
            // The index comes from the screen, whose list may be longer than the model's at that
            // moment. The bound is checked before the entry itself is tested for null.
            return content.listIndex < list.size() && list[content.listIndex] ? &list[content.listIndex]->RewardInfos()
                                                                               : nullptr;
        }
        case Kind::Event: {
            const auto& list = model.EventLoginDisplayModelList();
            return content.listIndex < list.size() && list[content.listIndex] ? &list[content.listIndex]->RewardInfos()
                                                                               : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

std::string ChallengeTabsLine(const Screen::ChallengeView& view, bool tutorialShown) {
    using Tab = Screen::ChallengeView::TabType;
    // The current tab is read from the view's property, and `page` below from the active objects.
    // They are separate readings and can differ, which the line lets a reader see. If both pages
    // are active, "post" is printed.
    const Tab current = view.CurrentTabTypeRp().Value();
    const char* page = ShownWithinOfChallenge(view.postRoot.Get(), view.gameObject())    ? "post"
                       : ShownWithinOfChallenge(view.loginRoot.Get(), view.gameObject()) ? "login"
                                                                                           : "none";
    return std::string("tabs current=") + (current == Tab::Post ? "POST" : current == Tab::Login ? "LOGIN" : "NONE") +
           " post=" + BadgeOfChallengeTab(view, Tab::Post) + " login=" + BadgeOfChallengeTab(view, Tab::Login) +
           " page=" + page + " tutorial=" + (tutorialShown ? "shown" : "hidden");
}

std::vector<std::string> ChallengeContentLines(const Screen::ChallengeView& view) {
    std::vector<std::string> lines;
    // Nothing is filtered here; a hidden content gets its line too, with its `shown` value as
    // false.
    for (const ContentOfChallenge& content : ContentsOfChallenge(view))
        lines.push_back("content " + ContentJsonOfChallenge(content));
    return lines;
}

ChallengeRowButtons ChallengeRowOf(const Screen::ChallengeView& view, const Tamsine::Challenge::Model& model,
                                   const std::string& rewardId) {
    // Visibility plays no part in the search, so a row on a hidden page can be found. The first
    // match in screen order wins.
    for (const ContentOfChallenge& content : ContentsOfChallenge(view)) {
        const RewardInfoList* steps = StepsOfChallengeContent(content, model);
        if (!steps) continue;
        // The rows were made for the steps in order, one each.
        std::vector<const Tamsine::Challenge::ChallengeRewardInfo*> made;
        for (const auto& step : *steps)
            if (step) made.push_back(step.get());
        // With three steps and two rows, index pairing could return the button of another reward,
        // so the whole content is passed over.
        if (made.size() != content.rows.size()) continue;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const RowOfChallenge& row = content.rows[i];
            // A row of another step (a screen not yet filled from the last load) is no match.
            if (made[i]->RewardId() != rewardId || !row.tile || row.tile->ItemId() != made[i]->ItemInfo().item_id())
                continue;
            // `found` reports the row, not its buttons: either pointer may still be null, so a
            // caller must check it before a tap.
            return {row.receiveButton, row.iconButton, true};
        }
    }
    return {};
}

}  // namespace EngageProbe
