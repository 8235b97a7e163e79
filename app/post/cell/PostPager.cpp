/*
 * Builds a row of page dots, then colours, scales and slides them as the selected page changes.
 * Setup comes first: it makes the dots, which get their places and colours only when UpdateSelect
 * runs. UpdateSelect starts from the page and dot position stored by its last run, works out
 * whether the selection still fits the middle of the window, and either snaps the dots into place
 * or joins their tweens in one sequence. A new selection or a new Setup ends a sequence that is
 * still running.
 */
#include "app/post/cell/PostPager.h"

#include <algorithm>

#include "app/ui/widget/ExImage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Tamsine::UI {

// With the template's 9 dots and 2 small sizes this is 9 - 2 * 2 = 5.
std::int32_t PostPager::MainPointCount() const { return maxPointCount - 2 * SmallCount(); }

// With the template's values up to 7 dots stay a plain row. Eight pages already get the full 9
// dots, and 9 > 7 makes the pager slide.
bool PostPager::IsSliding() const {
    return static_cast<std::int32_t>(pointClones_.size()) > maxPointCount - SmallCount();
}

// The flag guards the handle, so a call before the first UpdateSelect, or a second call in a row,
// does nothing.
void PostPager::KillSequence() {
    if (hasSequence_) sequence_.Kill();
    hasSequence_ = false;
}

void PostPager::Setup(std::int32_t contentCount) {
    disposable_.Clear();
    // Ended before the dots are destroyed, because its tweens move and scale them.
    KillSequence();
    contentCount_ = contentCount;
    for (const auto& point : pointClones_)
        if (point) Engine::Object::Destroy(point->gameObject());
    pointClones_.clear();

    // A negative count makes no dots. A sliding window is built at full size even when there are
    // fewer pages than dots, and TargetScale shrinks the surplus dots to zero.
    const std::int32_t n = contentCount > maxPointCount - SmallCount() ? maxPointCount : std::max(0, contentCount);
    if (pointTemplate && pointRoot) {
        for (std::int32_t i = 0; i < n; ++i) {
            ExImage* point = pointTemplate.Instantiate(pointRoot.Get());
            point->gameObject()->SetActive(true);
            pointClones_.emplace_back(point);
        }
    }
    if (pointRoot) {
        // n dots have n - 1 gaps, and an empty row has none. Three dots with the template's values
        // give 14 * 3 + 12 * 2 + 16 = 82.
        const float width = contentSize.x * static_cast<float>(n) + spacing * static_cast<float>(std::max(0, n - 1)) +
                            static_cast<float>(padding.horizontal());
        pointRoot->SetSizeDelta({width, pointRoot->sizeDelta().y});
    }
}

// Adds width times pivot to the left edge of the slot, since a rect is placed by its pivot. Dot 1
// of the template rests at 26 * 1 + 8 + 14 * 0.5 = 41.
float PostPager::RestingX(std::int32_t i) const {
    const ExImage* point = pointClones_[static_cast<std::size_t>(i)].Get();
    const float templateWidth = point ? point->rectTransform()->sizeDelta().x : contentSize.x;
    const float pivotX = point ? point->rectTransform()->pivot().x : 0.5f;
    return (contentSize.x + spacing) * static_cast<float>(i) + static_cast<float>(padding.left) + templateWidth * pivotX;
}

Engine::Vector3 PostPager::TargetScale(std::int64_t i, std::int64_t selectIndex, std::int64_t m) const {
    const std::int64_t L = SmallCount();
    const std::int64_t n = static_cast<std::int64_t>(pointClones_.size());
    // The page that dot i stands for. With page 5 at main position 4 and L = 2, dot 6 gives 5 + 6
    // - 4 - 2 = 5, the selected page itself.
    const std::int64_t s = selectIndex + i - m - L;
    if (s < 0 || s + maxPointCount - n > static_cast<std::int64_t>(contentCount_) - 1) return {0, 0, 0};
    // Sorted in a copy, so the outermost dot gets the smallest size whatever order the template
    // lists them in.
    std::vector<float> sizes = smallPointSizes;
    std::sort(sizes.begin(), sizes.end());
    for (std::int64_t k = 0; k < L; ++k) {
        const float z = sizes[static_cast<std::size_t>(k)];
        if (i == k || i == n - 1 - k) return {z, z, 1};
    }
    return {1, 1, 1};
}

void PostPager::UpdateSelect(std::int32_t selectIndex, bool init) {
    KillSequence();
    sequence_ = Engine::Tweens::Sequence();
    hasSequence_ = true;

    const int direction = selectIndex > previousSelectIndex_ ? 1 : selectIndex < previousSelectIndex_ ? -1 : 0;
    std::int64_t m = previousPointIndex_;
    // Only the sign of the change counts: a jump of several pages moves the highlighted dot by
    // one, and TargetScale works out the pages around it.
    if (direction != 0 && !init) m += direction;
    const std::int64_t last = std::max(0, MainPointCount() - 1);
    // Must be tested before the clamp, which hides the overrun. With 5 main dots, moving on from
    // position 4 gives m = 5: out of range, so m returns to 4 and the row slides instead.
    const bool inRange = m >= 0 && m <= MainPointCount() - 1;
    m = std::clamp<std::int64_t>(m, 0, last);

    const std::int32_t n = static_cast<std::int32_t>(pointClones_.size());
    const bool sliding = IsSliding();
    const float step = contentSize.x + spacing;
    for (std::int32_t i = 0; i < n; ++i) {
        ExImage* point = pointClones_[static_cast<std::size_t>(i)].Get();
        if (!point) continue;
        Engine::RectTransform* rect = point->rectTransform();
        const float restX = RestingX(i);
        const float y = rect->anchoredPosition().y;
        if (!sliding) {
            point->SetColor(i == selectIndex ? selectColor : unselectColor);
            rect->SetAnchoredPosition({restX, y});
            rect->SetLocalScale({1, 1, 1});
            continue;
        }
        point->SetColor(i == m + SmallCount() ? selectColor : unselectColor);
        const Engine::Vector3 target = TargetScale(i, selectIndex, m);
        if (init || inRange || direction == 0) {
            rect->SetAnchoredPosition({restX, y});
            rect->SetLocalScale(target);
            continue;
        }
        // Each dot starts at its neighbour's place and scale, then eases back to its own. Going
        // forward it starts one step to the right, so the row appears to move left.
        rect->SetAnchoredPosition({restX + step * static_cast<float>(direction), y});
        rect->SetLocalScale(TargetScale(i + direction, selectIndex, m));
        Engine::ObjectRef<Engine::RectTransform> moved(rect);
        sequence_.Join(Engine::Tweens::To<float>([moved] { return moved ? moved->anchoredPosition().x : 0.0f; },
                                                 [moved](float x) {
                                                     if (moved) moved->SetAnchoredPosition({x, moved->anchoredPosition().y});
                                                 },
                                                 restX, SlideSeconds)
                           .SetEase(Engine::Ease::InOutQuart));
        sequence_.Join(Engine::DOScale(rect, target, SlideSeconds).SetEase(Engine::Ease::InOutQuart));
    }
    sequence_.SetLink(this);
    sequence_.Play();
    previousSelectIndex_ = selectIndex;
    previousPointIndex_ = static_cast<std::int32_t>(m);
}

void PostPager::OnDestroy() {
    disposable_.Dispose();
    KillSequence();
}

Engine::GameObject* PostPager::BuildTemplate(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("PostPager", parent);
    auto* rootRect = static_cast<Engine::RectTransform*>(root->transform());
    rootRect->SetSizeDelta({300, 24});
    auto* pager = root->AddComponent<PostPager>();
    pager->padding = Engine::RectOffset(8, 8, 0, 0);
    pager->spacing = 12;
    pager->contentSize = {14, 14};
    pager->maxPointCount = 9;
    pager->smallPointSizes = {0.5f, 0.75f};
    pager->selectColor = Engine::Color(1, 0.45f, 0.6f, 1);
    pager->unselectColor = Engine::Color(0.8f, 0.8f, 0.8f, 1);

    auto* points = Engine::GameObject::CreateUI("PointRoot", root->transform());
    auto* pointsRect = static_cast<Engine::RectTransform*>(points->transform());
    pointsRect->SetSizeDelta({0, 24});
    pager->pointRoot = pointsRect;

    pager->pointTemplate = Engine::Template<ExImage>([](Engine::Transform* parent) {
        auto* point = Engine::GameObject::CreateUI("Point", parent);
        auto* pointRect = static_cast<Engine::RectTransform*>(point->transform());
        // Anchored to the left edge of the row, which is where RestingX measures from.
        pointRect->SetAnchorMin({0, 0.5f});
        pointRect->SetAnchorMax({0, 0.5f});
        pointRect->SetPivot({0.5f, 0.5f});
        pointRect->SetSizeDelta({14, 14});
        auto* image = point->AddComponent<ExImage>();
        image->SetShape(Brivel::Figma::FigmaImage::ShapeType::Ellipse);
        image->SetRaycastTarget(false);
        return point;
    });
    return root;
}

void PostPager::RegisterTemplate() {
    // Checked first, so that repeated calls register the template once.
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildTemplate);
}

}  // namespace Tamsine::UI
