/*
 * Binds a coin balance and a ticket count to two text labels and animates their changes. Setup
 * writes the current values straight to the labels; later values pass through CountCoin or
 * CountTicket into CountUp, which runs one tween per label. The labels themselves hold the
 * counting state: each count starts from the number parsed back out of the text on screen.
 * BuildParts creates the object tree and fills the public pointers that Setup, SetOption and
 * CountUp test before use.
 */
#include "app/ui/parts/CurrencyItem.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/core/CultureInfo.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace Tamsine::UI {
namespace {

// The number on screen: plain digits; a decimal written earlier counts by its whole part, and
// anything else (a template's placeholder) as 0.
std::int64_t ShownNumberCurrencyItem(const ExTmpText* text) {
    if (!text) return 0;
    const std::string& shown = text->text();
    std::int64_t value = 0;
    // The whole text has to be consumed: "1200" gives 1200 here, while "12.5" stops at the point
    // and goes on to the decimal parse, which yields 12. Empty text fails both parses and counts
    // as 0.
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    if (error == std::errc() && end == shown.data() + shown.size()) return value;
    Engine::Decimal parsed;
    if (Engine::Decimal::TryParse(shown, Engine::NumberStyles::Number, Engine::CultureInfo::InvariantCulture(), parsed)) {
        // A decimal outside the 64-bit range makes ToInt64 throw; the function then falls through
        // to 0.
        try {
            return parsed.ToInt64();
        } catch (const std::exception&) {
        }
    }
    return 0;
}

Engine::RectTransform* RectCurrencyItem(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

}  // namespace

void CurrencyItem::Setup(Engine::Rx::ReadOnlyReactiveProperty<Engine::Decimal> primaryCoinCount,
                         Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> ticketCount) {
    // Bindings go first, so no old value can start a new count, then the tweens, since a running
    // one would overwrite the text written below with its next step.
    subscriptions_.Clear();
    coinTween_.Kill();
    ticketTween_.Kill();
    // A property without a value yet leaves its label alone and its skip flag false, so its first
    // value already counts up from the number on screen.
    const bool coinShown = primaryCoinCount.HasValue();
    const bool ticketShown = ticketCount.HasValue();
    if (primaryCoinText && coinShown) primaryCoinText->SetText(primaryCoinCount.Value().ToString());
    if (ticketText && ticketShown) ticketText->SetText(std::to_string(ticketCount.Value()));
    // The current values are written; the first value a subscription hands over is that one.
    auto skipCoin = std::make_shared<bool>(coinShown);
    subscriptions_.Add(primaryCoinCount.Subscribe([this, skipCoin](const Engine::Decimal& value) {
        // The exchange reads the flag and resets it, so one value at most is swallowed. With 500
        // current, "500" is written, the handed-over 500 is skipped, and a later 800 counts from
        // 500 to 800. The flag is shared because the lambda can't modify its own captures.
        if (std::exchange(*skipCoin, false)) return;
        CountCoin(value);
    }));
    auto skipTicket = std::make_shared<bool>(ticketShown);
    subscriptions_.Add(ticketCount.Subscribe([this, skipTicket](const std::int32_t& value) {
        if (std::exchange(*skipTicket, false)) return;
        CountTicket(value);
    }));
}

void CurrencyItem::CountCoin(const Engine::Decimal& value) {
    std::int64_t to = 0;
    try {
        to = value.ToInt64();
    } catch (const std::exception&) {
        // Beyond what a count-up can step through: shown as it is.
        coinTween_.Kill();
        // This path bypasses CountUp, which would otherwise stop the running count, so the kill
        // above keeps an old tween from writing over this text.
        if (primaryCoinText) primaryCoinText->SetText(value.ToString());
        return;
    }
    // The steps are whole numbers, but the exact text goes along for the end: 12.5 counts to 12
    // and finishes as "12.5".
    CountUp(primaryCoinText, coinTween_, to, value.ToString());
}

void CurrencyItem::CountTicket(std::int32_t value) { CountUp(ticketText, ticketTween_, value, std::to_string(value)); }

// The tween comes in by reference to the member of the label concerned, so coin and ticket count
// independently and a new value replaces just its own count. Killing it before the text is read
// fixes the start: a count from 100 to 200 stopped at 150 goes on from 150 to the new value.
void CurrencyItem::CountUp(ExTmpText* text, Engine::Tween& running, std::int64_t to, std::string last) {
    running.Kill();
    if (!text) return;
    const std::int64_t from = ShownNumberCurrencyItem(text);
    // No duration, or none a tween can run: the new number at once.
    if (!(countEffectTime > 0) || std::isinf(countEffectTime)) {
        // The negated comparison sends NaN here too, along with zero and negative durations.
        text->SetText(last);
        return;
    }
    // The tween callbacks look the label up through this reference on each step and skip the write
    // once it is gone.
    Engine::ObjectRef<ExTmpText> target(text);
    // The tween runs a fraction from 0 to 1, not the number itself; getter and setter share it
    // here because it must outlive this call.
    auto progress = std::make_shared<double>(0);
    running = Engine::Tweens::To<double>(
                  [progress] { return *progress; },
                  [progress, target, from, to](double p) {
                      *progress = p;
                      // Subtracting in long double avoids the signed overflow that two distant
                      // 64-bit values could cause. From 100 to 200 at p = 0.25 this gives 125; a
                      // smaller target makes the span negative and counts down.
                      const auto span = static_cast<long double>(to) - static_cast<long double>(from);
                      const auto step = static_cast<std::int64_t>(std::llroundl(static_cast<long double>(from) + span * p));
                      if (ExTmpText* shown = target.Get()) shown->SetText(std::to_string(step));
                  },
                  1.0, countEffectTime)
                  .SetEase(Engine::Ease::Linear)
                  .SetLink(this)
                  .OnComplete([target, last] {
                      if (ExTmpText* shown = target.Get()) shown->SetText(last);
                  });
}

// In the tree from BuildParts the detail button and icon lie under the ticket root, so their flag
// has a visible effect only together with Ticket: PrimaryCoin | OpenTicketDetailButton (9)
// activates the icon but leaves it inside a hidden parent.
void CurrencyItem::SetOption(Option option) {
    if (primaryCoinRoot) primaryCoinRoot->SetActive(HasFlag(option, Option::PrimaryCoin));
    if (ticketRoot) ticketRoot->SetActive(HasFlag(option, Option::Ticket));
    const bool detail = HasFlag(option, Option::OpenTicketDetailButton);
    if (openTicketDetailIcon) openTicketDetailIcon->SetActive(detail);
    if (openTicketDetailButton) openTicketDetailButton->SetInteractable(detail);
}

Engine::Rx::Observable<Engine::Rx::Unit> CurrencyItem::TicketDetailButtonObservable() const {
    return OnClickAsObservable(openTicketDetailButton);
}

void CurrencyItem::OnDestroy() {
    // The subscription callbacks hold a raw this, so they have to end with the component.
    subscriptions_.Dispose();
    coinTween_.Kill();
    ticketTween_.Kill();
}

Engine::GameObject* CurrencyItem::BuildParts(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("CurrencyItem", parent);
    RectCurrencyItem(root)->SetSizeDelta({420, 64});
    auto* item = root->AddComponent<CurrencyItem>();
    // Builds one balance part and stores its label through the reference, which is how
    // primaryCoinText and ticketText get set.
    auto part = [&](const char* name, float x, Engine::Color mark, ExTmpText*& text) {
        auto* go = Engine::GameObject::CreateUI(name, root->transform());
        auto* rect = RectCurrencyItem(go);
        // Anchors and pivot sit at the left middle, so x is the distance from the root's left
        // edge: the parts cover 0 to 200 and 210 to 410 of the 420 width.
        rect->SetAnchorMin({0, 0.5f});
        rect->SetAnchorMax({0, 0.5f});
        rect->SetPivot({0, 0.5f});
        rect->SetSizeDelta({200, 56});
        rect->SetAnchoredPosition({x, 0});
        go->AddComponent<ExImage>()->SetColor({1, 1, 1, 0.9f});
        auto* icon = Engine::GameObject::CreateUI("icon", go->transform());
        RectCurrencyItem(icon)->SetSizeDelta({40, 40});
        RectCurrencyItem(icon)->SetAnchoredPosition({-70, 0});
        icon->AddComponent<ExImage>()->SetColor(mark);
        auto* label = Engine::GameObject::CreateUI("count", go->transform());
        RectCurrencyItem(label)->SetSizeDelta({130, 56});
        RectCurrencyItem(label)->SetAnchoredPosition({25, 0});
        text = label->AddComponent<ExTmpText>();
        text->SetFontSize(26);
        text->SetAlignment(Engine::TextAnchor::MiddleRight);
        text->SetColor(Engine::Color(0.2f, 0.2f, 0.2f, 1));
        text->SetRaycastTarget(false);
        // A readable start value: the first animated count begins at 0.
        text->SetText("0");
        return go;
    };
    item->primaryCoinRoot = part("PrimaryCoin", 0, Engine::Color(0.4f, 0.8f, 1, 1), item->primaryCoinText);
    item->ticketRoot = part("Ticket", 210, Engine::Color(1, 0.75f, 0.3f, 1), item->ticketText);
    auto* detail = Engine::GameObject::CreateUI("TicketDetail", item->ticketRoot->transform());
    auto* detailRect = RectCurrencyItem(detail);
    // Full anchors with zero offsets stretch the tap area over the whole ticket part.
    detailRect->SetAnchorMin({0, 0});
    detailRect->SetAnchorMax({1, 1});
    detailRect->SetOffsetMin({0, 0});
    detailRect->SetOffsetMax({0, 0});
    // Fully transparent: it draws nothing but gives the button a graphic to receive taps.
    detail->AddComponent<ExImage>()->SetColor({0, 0, 0, 0});
    item->openTicketDetailButton = detail->AddComponent<ExButton>();
    // A sibling of the button, not its child; SetOption hides this icon, while the button stays
    // active and merely stops being interactable.
    auto* detailIcon = Engine::GameObject::CreateUI("TicketDetailIcon", item->ticketRoot->transform());
    RectCurrencyItem(detailIcon)->SetSizeDelta({20, 20});
    RectCurrencyItem(detailIcon)->SetAnchoredPosition({95, 20});
    detailIcon->AddComponent<ExImage>()->SetColor({0.6f, 0.6f, 0.6f, 1});
    item->openTicketDetailIcon = detailIcon;
    return root;
}

}  // namespace Tamsine::UI
