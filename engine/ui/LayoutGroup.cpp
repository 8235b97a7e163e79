/*
 * Gathers a group's children, holds its size totals per axis and writes child positions, while the
 * arrangement itself is left to subclasses. The horizontal input step refills the child list and
 * takes the activity snapshot that later checks compare with. Enabled groups also sit in one
 * shared list, which a scan walks to find those whose children were switched on or off; a
 * difference marks the group for rebuild, as a property change does.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/core/CachedCast.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Engine {
namespace {

constexpr int groupsShutdownOrder = 60;

// The enabled groups, for the per-frame check of their children's activity.
struct GroupList {
    // Raw pointers, entered by OnEnable and taken out by OnDisable; each group's registryIndex_
    // mirrors its position here.
    std::vector<LayoutGroup*> groups;
    PlayerLoopRegistration shutdown = Application::OnShutdown([this] { groups.clear(); }, groupsShutdownOrder);
};

GroupList& Groups() {
    static GroupList list;
    return list;
}

// One ignorer that answers false outweighs others that answer true, so a child with both kinds
// stays in the layout. Without an ignorer the result is false too.
bool IgnoresLayout(GameObject* go) {
    bool sawIgnorer = false;
    const std::size_t count = go->GetComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        auto* ignorer = Detail::CachedCast<ILayoutIgnorer>(go->GetComponentAtIndex(i));
        if (!ignorer) continue;
        if (!ignorer->ignoreLayout()) return false;
        sawIgnorer = true;
    }
    return sawIgnorer;
}

}  // namespace

LayoutGroup::LayoutGroup() = default;
LayoutGroup::~LayoutGroup() = default;

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void LayoutGroup::SetPadding(RectOffset value) { SetProperty(padding_, value); }

void LayoutGroup::SetChildAlignment(TextAnchor value) { SetProperty(childAlignment_, value); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    RectTransform* self = rectTransform();
    if (!self) return;
    for (std::size_t i = 0; i < self->childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(self->GetChild(i));
        if (!child) continue;
        GameObject* go = child->gameObject();
        if (!go->activeInHierarchy() || IgnoresLayout(go)) continue;
        rectChildren_.push_back(child);
    }
    // Taken in the same step as the child list, so a switch made before this pass is not reported
    // again afterwards.
    SnapshotChildren();
}

// Records all children, even those the layout skips, so that positions here match child indices.
void LayoutGroup::SnapshotChildren() {
    RectTransform* self = rectTransform();
    childActivity_.clear();
    if (!self) return;
    for (std::size_t i = 0; i < self->childCount(); ++i)
        childActivity_.push_back(self->GetChild(i)->gameObject()->activeSelf() ? 1 : 0);
}

bool LayoutGroup::ChildrenActivityChanged() const {
    RectTransform* self = rectTransform();
    if (!self) return false;
    const std::size_t count = self->childCount();
    // Also keeps the indexing below in bounds, since past this point both lengths are equal.
    if (count != childActivity_.size()) return true;
    for (std::size_t i = 0; i < count; ++i)
        if ((self->GetChild(i)->gameObject()->activeSelf() ? 1 : 0) != childActivity_[i]) return true;
    return false;
}

void LayoutGroup::MarkGroupsWithChangedChildren() {
    auto& groups = Groups().groups;
    // By index: marking does not change the list.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        LayoutGroup* group = groups[i];
        if (group->ChildrenActivityChanged()) {
            // The snapshot comes before the mark, so one switch is reported once and not again at
            // each scan until the layout runs.
            group->SnapshotChildren();
            group->SetDirty();
        }
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMinSize_[axis] = totalMin;
    totalPreferredSize_[axis] = totalPreferred;
    totalFlexibleSize_[axis] = totalFlexible;
}

// Reads the anchor as a cell of a grid three wide: the remainder is the column, the quotient the
// row. Value 5 gives 2 * 0.5 = 1 on axis 0 and 1 * 0.5 = 0.5 on axis 1.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int anchor = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
}

// With 200 available, padding 10 on both sides and content of 100, the surplus is 80, so centred
// content starts at 10 + 40 = 50. Content that is too large makes the surplus negative: 220
// centred starts at 10 - 20 = -10.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float paddingSum = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const float available = rectTransform()->rect().size()[axis];
    const float surplus = available - (requiredSpaceWithoutPadding + paddingSum);
    const float start = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    return start + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    SetChildAlongAxisWithScale(rect, axis, pos, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    SetChildAlongAxisWithScale(rect, axis, pos, size, 1.0f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor) {
    if (!rect) return;
    SetChildAlongAxisWithScale(rect, axis, pos, rect->sizeDelta()[axis], scaleFactor);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size, float scaleFactor) {
    if (!rect) return;
    // Top-left anchors: x runs right from the left edge, y down from the top edge.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    Vector2 sizeDelta = rect->sizeDelta();
    sizeDelta[axis] = size;
    rect->SetSizeDelta(sizeDelta);
    Vector2 anchored = rect->anchoredPosition();
    const float pivot = rect->pivot()[axis];
    // The anchored position locates the pivot, and y grows upwards, hence the negated terms on
    // axis 1. For pos 20, size 100, pivot 0.25 and scale 1, x is 20 + 25 = 45 and y is -20 - 75 =
    // -95.
    anchored[axis] = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1.0f - pivot) * scaleFactor;
    if (!anchored.Equals(rect->anchoredPosition())) rect->SetAnchoredPosition(anchored);
}

bool LayoutGroup::isRootLayoutGroup() const {
    Transform* parent = transform() ? transform()->parent() : nullptr;
    if (!parent) return true;
    GameObject* go = parent->gameObject();
    const std::size_t count = go->GetComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = go->GetComponentAtIndex(i);
        if (!Detail::CachedCast<ILayoutGroup>(c)) continue;
        // A disabled group on the parent does not count, while one that is no Behaviour has no
        // enabled state and counts as active.
        auto* behaviour = Detail::CachedCast<Behaviour>(c);
        if (!behaviour || behaviour->isActiveAndEnabled()) return false;
    }
    return true;
}

void LayoutGroup::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnEnable() {
    auto& groups = Groups().groups;
    registryIndex_ = static_cast<int>(groups.size());
    groups.push_back(this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    auto& groups = Groups().groups;
    // Fails when the list was already cleared at shutdown, and the removal is then skipped.
    if (registryIndex_ >= 0 && static_cast<std::size_t>(registryIndex_) < groups.size() &&
        groups[static_cast<std::size_t>(registryIndex_)] == this) {
        // The last group fills the gap, so removal needs no shifting: taking A from A, B, C leaves
        // C, B with C's index now 0.
        groups[static_cast<std::size_t>(registryIndex_)] = groups.back();
        groups[static_cast<std::size_t>(registryIndex_)]->registryIndex_ = registryIndex_;
        groups.pop_back();
    }
    // Must follow the swap, which writes this group's own index back when it was the last entry.
    registryIndex_ = -1;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // A nested group gets its size from the parent's group, whose pass already covers it, so only
    // a root has to ask.
    if (isRootLayoutGroup()) SetDirty();
}

void LayoutGroup::OnTransformChildrenChanged() { SetDirty(); }

void LayoutGroup::OnDidApplyAnimationProperties() { SetDirty(); }

}  // namespace Engine
