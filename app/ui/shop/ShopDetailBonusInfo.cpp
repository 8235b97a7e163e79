/*
 * Shows a shop's bonus rate with a countdown to its end. Build creates the plate with its two
 * labels, Setup stores the end date, fills both labels at once and starts a timer, and each tick
 * works the remaining time out afresh from the stored date, so late ticks don't add up to an
 * error. Setup doesn't activate the object: after the line has hidden itself, or where a screen
 * built it hidden, the caller has to show it.
 */
#include "app/ui/shop/ShopDetailBonusInfo.h"

#include <algorithm>

#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/core/TimeSpan.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"

namespace Tamsine::UI {

namespace {

constexpr double TickSecondsOfBonusInfo = 1;
constexpr Engine::Color PlateColorOfBonusInfo{1.0f, 0.95f, 0.85f, 1};
constexpr Engine::Color RateColorOfBonusInfo{0.85f, 0.35f, 0.05f, 1};

}  // namespace

std::string ShopDetailBonusInfo::RateText(float bonusRate) { return Engine::Format("BONUS x{0:0.0}", bonusRate); }

std::string ShopDetailBonusInfo::RemainText(Engine::DateTime bonusExpireDate) {
    return "あと" + TimeExtension::ToRemainingTimeString(bonusExpireDate);
}

void ShopDetailBonusInfo::Setup(float bonusRate, Engine::DateTime bonusExpireDate) {
    // Drops the timer of an earlier Setup, which would otherwise tick alongside the new one.
    disposables.Clear();
    expireDate = bonusExpireDate;
    if (ExTmpText* text = bonusRateText.Get()) text->SetText(RateText(bonusRate));
    ShowRemain();
    // The timer holds a reference that is looked up on each tick, not a bare pointer, so a tick
    // after the object is gone does nothing.
    const Engine::ObjectRef<ShopDetailBonusInfo> self(this);
    disposables.Add(Engine::Rx::Interval(TickSecondsOfBonusInfo).Subscribe([self](std::int64_t) {
        if (ShopDetailBonusInfo* info = self.Get()) info->Tick();
    }));
}

void ShopDetailBonusInfo::ShowRemain() {
    // Set before the label is checked, so ShowsCaution answers correctly even without a label.
    caution = TimeExtension::IsTimeLeft(expireDate, Engine::TimeSpan::FromDays(1));
    ExTmpText* text = bonusRemainTimeText.Get();
    if (!text) return;
    text->SetText(RemainText(expireDate));
    text->SetColor((caution ? cautionTextColor : defaultTextColor).Color());
}

void ShopDetailBonusInfo::Tick() {
    ShowRemain();
    // Both sides are in local time; the stored date is UTC and is converted first.
    if (expireDate.ToLocalTime() < TimeUtility::LocalNow()) {
        disposables.Clear();
        gameObject()->SetActive(false);
    }
}

// Dispose closes the container for good, unlike the Clear used between set-ups.
void ShopDetailBonusInfo::OnDestroy() { disposables.Dispose(); }

ShopDetailBonusInfo* ShopDetailBonusInfo::Build(Engine::Transform* parent, Engine::Vector2 size) {
    using namespace TemplatePlacement;
    Engine::GameObject* root = Centered("ShopDetailBonusInfo", parent, size);
    Panel(root, PlateColorOfBonusInfo, false);
    auto* info = root->AddComponent<ShopDetailBonusInfo>();
    // Six tenths of the height but at least 12: a height of 44 gives 26.4, cut to 26, while 15
    // would give 9 and is raised to 12.
    const int fontSize = static_cast<int>(std::max(12.0f, size.y * 0.6f));
    // At a width of 520 the rate takes 12 to 260 and the time 260 to 508, a margin of 12 on either
    // side.
    const float half = size.x / 2;
    Engine::GameObject* rate = PlaceTopLeft("bonusRateText", root->transform(), 12, 0, half - 12, size.y);
    info->bonusRateText = Engine::ObjectRef<ExTmpText>(
        PlainTextOn(rate, fontSize, RateColorOfBonusInfo, Engine::TextAnchor::MiddleLeft, ""));
    Engine::GameObject* remain = PlaceTopLeft("bonusRemainTimeText", root->transform(), half, 0, half - 12, size.y);
    info->bonusRemainTimeText = Engine::ObjectRef<ExTmpText>(
        PlainTextOn(remain, fontSize, {0.2f, 0.2f, 0.2f, 1}, Engine::TextAnchor::MiddleRight, ""));
    info->defaultTextColor.id = "Text/Primary";
    info->cautionTextColor.id = "Text/Alert";
    return info;
}

void ShopDetailBonusInfo::RegisterTemplate() {
    if (Engine::Templates::IsRegistered(TemplatePath)) return;
    Engine::Templates::Register(TemplatePath, [](Engine::Transform* parent) -> Engine::GameObject* {
        return Build(parent, {520, 44})->gameObject();
    });
}

}  // namespace Tamsine::UI
