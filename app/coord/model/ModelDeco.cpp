// The outfit model's decorations and their undo history.

#include <algorithm>
#include <cmath>

#include "app/coord/model/CoordUtils.h"
#include "app/coord/model/Model.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/deco/Dragger.h"
#include "engine/core/Debug.h"
#include "engine/core/Utf16.h"

namespace Tamsine::Coord {

namespace {

// The longest decoration text a draft or a post may bring in, in 16-bit units.
constexpr int MaxDecoTextLength = 1000;

// Tests items already converted to DecoItem; the function below tests the item category before
// conversion.
bool IsDecoKind(DecoType type) {
    return type == DecoType::Giphy || type == DecoType::Text || type == DecoType::HashTag || type == DecoType::Balloon;
}

bool IsDecoCategory(pb::ItemCategory category) {
    return category == pb::GIPHY || category == pb::TEXT || category == pb::HASH_TAG || category == pb::BALLOON;
}

}  // namespace

// The common filter for decorations from the working draft, the source post and a past post.
// Unknown kinds are dropped, long texts cut and broken numbers replaced; the order of the rest is
// kept.
std::vector<DecoItem> Model::StorableDecoItems(std::vector<DecoItem> items, const char* source) const {
    const auto unknown = std::remove_if(items.begin(), items.end(), [](const DecoItem& item) {
        return !IsDecoKind(item.DecoType);
    });
    // Counted before the erase, which makes both iterators invalid.
    const auto dropped = std::distance(unknown, items.end());
    items.erase(unknown, items.end());
    if (dropped > 0)
        Engine::Debug::LogWarning(std::to_string(dropped) + " decorations of an unknown kind in " + source +
                                  " are left out.");
    std::size_t unplaceable = 0;
    for (auto& item : items) {
        // The length is in 16-bit units, so a character outside the basic plane counts as two. A
        // text of 1001 units is cut to 1000; a missing text stays missing.
        if (item.Value && Engine::Length16(*item.Value) > MaxDecoTextLength)
            item.Value = Engine::CutAt16(*item.Value, MaxDecoTextLength);
        // Never drawn with a number that is not finite.
        const auto& p = item.Position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(item.Rotate) ||
            !std::isfinite(item.Scale)) {
            // Counts the decoration once, however many of its numbers are broken.
            ++unplaceable;
            // Each coordinate is judged alone: (NaN, 5, 0) becomes (0, 5, 0). The new vector is
            // complete before it replaces the one that p refers to.
            item.Position = Engine::Vector3(std::isfinite(p.x) ? p.x : 0, std::isfinite(p.y) ? p.y : 0,
                                            std::isfinite(p.z) ? p.z : 0);
            if (!std::isfinite(item.Rotate)) item.Rotate = 0;
            // The scale falls back to 1 rather than 0, as a decoration scaled by 0 would have no
            // size.
            if (!std::isfinite(item.Scale)) item.Scale = 1;
        }
    }
    if (unplaceable > 0)
        Engine::Debug::LogWarning(std::to_string(unplaceable) + " decorations in " + source +
                                  " with a placement that is not finite are drawn at the default.");
    return items;
}

// Fills the decorations from the working draft or, if that yields none, from the source post, and
// returns how many were added. Both -1 (no draft) and 0 (a draft without usable decorations) lead
// on to the source post.
std::int32_t Model::PreparingDeco() {
    decoModel->Clear(false);
    decoHistoryModel->ClearHistory();
    const std::int32_t fromDraft = AddDraftDeco();
    if (fromDraft > 0) return fromDraft;

    const auto& source = mashupInfo ? mashupInfo : mixInfo;
    std::vector<DecoItem> items;
    if (source && source->info) {
        std::vector<ClientEquippedItem> decos;
        std::size_t unknown = 0;
        for (const auto& deco : source->info->decoItems) {
            // Sorted out before conversion, because ConvertDecoItem would turn a category it does
            // not know into a text.
            if (IsDecoCategory(deco.Category)) decos.push_back(deco);
            else ++unknown;
        }
        if (unknown > 0)
            Engine::Debug::LogWarning(std::to_string(unknown) +
                                      " items of the source post that are no decorations are left out.");
        for (const auto& deco : decos) items.push_back(ConvertDecoItem(deco, IsMashup()));
        items = StorableDecoItems(std::move(items), "the source post");
    }
    // Taken before the move below empties the list.
    const auto count = static_cast<std::int32_t>(items.size());
    decoModel->Add(std::move(items));
    return count;
}

// Returns -1 when there is no draft, otherwise the number kept after filtering: 3 stored
// decorations, one of an unknown kind, give 2.
std::int32_t Model::AddDraftDeco() {
    decoModel->Clear(false);
    const auto stored = GetDecoTempDraftData(currentPostIndex);
    if (!stored) return -1;
    std::vector<DecoItem> items;
    items.reserve(stored->size());
    for (const auto& data : *stored) items.push_back(CoordUtils::GetDecoItem(data));
    items = StorableDecoItems(std::move(items), "the working draft");
    const auto count = static_cast<std::int32_t>(items.size());
    decoModel->Add(std::move(items));
    return count;
}

void Model::PreparingDecoFromLog(const std::vector<pb::EquippedItem>& decoList) {
    decoModel->Clear(false);
    decoHistoryModel->ClearHistory();
    std::vector<DecoItem> items;
    for (const auto& wire : decoList) {
        if (!IsDecoCategory(wire.category())) continue;
        items.push_back(ConvertDecoItem(ClientEquippedItem(wire, true), false));
    }
    // Each accepted entry adds exactly one item, so the difference in size is the number left out:
    // 5 entries and 3 items mean 2. It must be worked out before the items are moved on.
    if (items.size() < decoList.size())
        Engine::Debug::LogWarning(std::to_string(decoList.size() - items.size()) +
                                  " items of the past post that are no decorations are left out.");
    decoModel->Add(StorableDecoItems(std::move(items), "the past post"));
}

// Everything that is not a giphy, balloon or hash tag is read as text. Callers that take foreign
// items therefore check the category first.
DecoItem Model::ConvertDecoItem(const ClientEquippedItem& deco, bool isInit) const {
    switch (deco.Category) {
        case pb::GIPHY:
        case pb::BALLOON: return CoordUtils::GetDecoGiphyAndBalloon(deco, isInit);
        case pb::HASH_TAG: return CoordUtils::GetDecoHashTag(deco, isInit);
        default:
            // A hash tag can also arrive under another category, and then the decoration's own
            // category string tells it apart from text.
            return deco.DecoCategory == "HASH_TAG_ITEM" ? CoordUtils::GetDecoHashTag(deco, isInit)
                                                        : CoordUtils::GetDecoText(deco, isInit);
    }
}

void Model::DecoUpdate(const Dragger& dragger) {
    // While the post is being saved, a drag no longer changes the decorations.
    if (isSavingPost) return;
    decoModel->Update(dragger.Id(), dragger.gameObject());
}

// A step is a list, so changes to several decorations can be pushed together and come back
// together.
void Model::PushDecoHistory(std::vector<DecoHistoryData> step) { decoHistoryModel->Push(std::move(step)); }

std::optional<std::vector<DecoHistoryData>> Model::GetDecoHistory() { return decoHistoryModel->Prev(); }

// History steps refer to scene objects. When a decoration gets a new object, its steps are pointed
// at that one here.
void Model::ReplaceDecoHistory(const std::string& newId, const Engine::ObjectRef<Engine::GameObject>& oldObject,
                               const Engine::ObjectRef<Engine::GameObject>& newObject) {
    decoHistoryModel->ReplaceSceneObject(newId, oldObject, newObject);
}

}  // namespace Tamsine::Coord
