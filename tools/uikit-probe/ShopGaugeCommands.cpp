// The shop scene's gauge area: the spin-bonus gauge and the rate-bonus line, built on the probe's
// canvas, with the count-up and the countdown reported frame by frame as they change.
//
//   gauge P MAX [bonus|nobonus|max]  -> gauge fill=F text=T look=Normal|Bonus|Max
//   gaugeanim START END MAX          -> f=N gauge fill=F text=T ... then gauge done CUT state=NAME|none
//   destroy gauge
//   bonusinfo RATE EXPIRY_MS         -> bonusinfo rate=TEXT remain=TEXT caution|default shown
//                                       then f=N bonusinfo remain=TEXT caution|default shown|hidden

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/shop/ShopDetailBonusInfo.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "tools/uikit-probe/ProbeHarness.h"
#include "tools/uikit-probe/ScriptWords.h"
#include "tools/uikit-probe/ShopScene.h"

namespace UikitProbe {

namespace {

using Tamsine::UI::ShopBonusGauge;
using Tamsine::UI::ShopDetailBonusInfo;

// Runs the script commands of the gauge area: it builds the two widgets on first use, drives them
// and prints what they show as text lines. GaugeCommand picks a handler by the first word; the
// handler parses its numbers, gets the widget through the area state kept in the scene context,
// sets it up and prints a first line. gaugeanim and bonusinfo also leave a frame watch behind,
// which prints again when the line changes. A watch looks the area up anew on each frame and
// compares its own number with the area's counter, because it outlives the command that started
// it.
constexpr const char* AreaNameOfGauge = "gauge";

// Holds references to the widgets and not the widgets themselves, so a destroyed one reads as null
// through Get and the next command can build another.
struct GaugeAreaState final : ShopAreaState {
    Engine::ObjectRef<ShopBonusGauge> gauge;
    Engine::ObjectRef<ShopDetailBonusInfo> info;
    // The shop's bonus flag as the gauge follows it.
    Engine::Rx::ReactiveProperty<bool> hasBonus{false};
    // A later count-up or set-up ends the watch of an earlier one.
    int animation = 0;
    // Raised by bonusinfo, as animation is raised by gaugeanim. The plain gauge command touches
    // neither, so a running count-up goes on being reported after it.
    int setup = 0;
};

// Null once the scene has let the area go.
GaugeAreaState* FindAreaOfGauge(ShopSceneContext& context) {
    // find adds no entry, so a watch that asks after the area is gone does not bring it back.
    const auto found = context.states.find(AreaNameOfGauge);
    return found == context.states.end() ? nullptr : static_cast<GaugeAreaState*>(found->second.get());
}

// Indexing the map puts a null entry in for a missing key, which is then filled. The cast relies
// on this key holding nothing but a GaugeAreaState.
GaugeAreaState& AreaStateOfGauge(ShopSceneContext& context) {
    auto& state = context.states[AreaNameOfGauge];
    if (!state) state = std::make_unique<GaugeAreaState>();
    return static_cast<GaugeAreaState&>(*state);
}

// Reuses the living gauge, so a command acts on what the one before it left, and builds a new one
// only when the reference is null.
ShopBonusGauge& GaugeOfArea(ShopSceneContext& context, GaugeAreaState& area) {
    if (ShopBonusGauge* gauge = area.gauge.Get()) return *gauge;
    ShopBonusGauge* gauge = ShopBonusGauge::Build(context.harness.Canvas(), {520, 44});
    Harness::Place(static_cast<Engine::RectTransform*>(gauge->transform()), 375, 200, 520, 44);
    area.gauge = Engine::ObjectRef<ShopBonusGauge>(gauge);
    return *gauge;
}

// Works as GaugeOfArea does. The y values differ by 70, more than the height of 44, so gauge and
// line can be shown together.
ShopDetailBonusInfo& BonusInfoOfArea(ShopSceneContext& context, GaugeAreaState& area) {
    if (ShopDetailBonusInfo* info = area.info.Get()) return *info;
    ShopDetailBonusInfo* info = ShopDetailBonusInfo::Build(context.harness.Canvas(), {520, 44});
    Harness::Place(static_cast<Engine::RectTransform*>(info->transform()), 375, 270, 520, 44);
    area.info = Engine::ObjectRef<ShopDetailBonusInfo>(info);
    return *info;
}

std::string TextOfGaugeArea(const Engine::ObjectRef<Tamsine::UI::ExTmpText>& text) {
    const Tamsine::UI::ExTmpText* shown = text.Get();
    return shown ? shown->text() : std::string();
}

// "fill=F text=T": the bar's width over its full width, four decimals.
std::string LineOfGauge(ShopBonusGauge& gauge) {
    const Engine::RectTransform* fill = gauge.fillRect.Get();
    const float full = gauge.DefaultFillWidth();
    // A missing bar or a full width of zero gives 0.0000 and avoids a division by zero. A bar 130
    // wide on a full width of 520 prints fill=0.2500.
    const float ratio = fill && full > 0 ? fill->rect().width() / full : 0.0f;
    char number[32];
    std::snprintf(number, sizeof number, "%.4f", static_cast<double>(ratio));
    return std::string("fill=") + number + " text=" + TextOfGaugeArea(gauge.progressText);
}

std::string LineOfBonusInfo(ShopDetailBonusInfo& info) {
    return "remain=" + TextOfGaugeArea(info.bonusRemainTimeText) + (info.ShowsCaution() ? " caution" : " default") +
           (info.gameObject()->activeSelf() ? " shown" : " hidden");
}

// The whole word must be one integer. For "12x" from_chars stops at the x, so ptr is not end and
// the word is refused; a number too large for 64 bits is refused through ec.
std::int64_t ParseMillisOfGaugeArea(const std::string& word) {
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (word.empty() || result.ec != std::errc() || result.ptr != end)
        Malformed("'" + word + "' is not a time in milliseconds (EXPIRY_MS)");
    return value;
}

void SetUpGaugeCommand(ShopSceneContext& context, const Words& words) {
    Arity(words, 2, 3);
    const float progress = ParseNumber(words[1], "P");
    const float max = ParseNumber(words[2], "MAX");
    GaugeAreaState& area = AreaStateOfGauge(context);
    ShopBonusGauge& gauge = GaugeOfArea(context, area);
    // Four words mean that the optional look was given. Without it no Setup runs and only the
    // progress changes.
    if (words.size() == 4) {
        if (words[3] == "max") {
            gauge.SetupAsMax();
        } else if (words[3] == "bonus" || words[3] == "nobonus") {
            // The flag lives in the area and not in a local, so it is still there after this
            // command returns. It gets its value before Setup, so the gauge starts from the right
            // one.
            area.hasBonus.SetValue(words[3] == "bonus");
            gauge.Setup(area.hasBonus);
        } else {
            Malformed("not bonus, nobonus or max: " + words[3]);
        }
    }
    gauge.SetProgress(progress, max);
    context.Print("gauge " + LineOfGauge(gauge) + " look=" + Engine::Enums::ToString(gauge.CurrentColorType()));
}

void GaugeAnimationCommand(ShopSceneContext& context, const Words& words) {
    Arity(words, 3, 3);
    const float start = ParseNumber(words[1], "START");
    const float end = ParseNumber(words[2], "END");
    const float max = ParseNumber(words[3], "MAX");
    GaugeAreaState& area = AreaStateOfGauge(context);
    ShopBonusGauge& gauge = GaugeOfArea(context, area);
    // From here on the watch of an earlier gaugeanim no longer matches the counter and prints no
    // more fill lines.
    const int generation = ++area.animation;
    auto task = std::make_shared<Engine::Task<bool>>(gauge.StartProgressAnimation(start, end, max));
    // Read once, right after the start, so the closing line names the state of this count-up even
    // if a later one has started by then.
    const std::string state = gauge.LastFullGaugeState().empty() ? "none" : gauge.LastFullGaugeState();
    auto last = std::make_shared<std::string>(LineOfGauge(gauge));
    context.Print("f=" + std::to_string(context.Frame()) + " gauge " + *last);
    ShopSceneContext* scene = &context;
    // The callback returns true to be called again on the next frame and false to end. Task and
    // last line are shared pointers because they must live on after this function.
    context.WatchFrames([scene, generation, task, state, last] {
        GaugeAreaState* watched = FindAreaOfGauge(*scene);
        if (!watched) return false;
        if (ShopBonusGauge* shown = watched->gauge.Get(); shown && generation == watched->animation) {
            std::string line = LineOfGauge(*shown);
            // The comparison is on the printed text, so changes below four decimals stay silent:
            // 0.25001 and 0.25004 both read 0.2500.
            if (line != *last) {
                scene->Print("f=" + std::to_string(scene->Frame()) + " gauge " + line);
                *last = std::move(line);
            }
        }
        // This check stands outside the generation test on purpose: an outdated watch goes quiet
        // but still waits for its own task and then prints its done line.
        if (!task->IsCompleted()) return true;
        scene->Print(std::string("gauge done ") + Bool(task->Result()) + " state=" + state);
        return false;
    });
}

void BonusInfoCommand(ShopSceneContext& context, const Words& words) {
    Arity(words, 2, 2);
    const float rate = ParseNumber(words[1], "RATE");
    const std::int64_t expiry = ParseMillisOfGaugeArea(words[2]);
    GaugeAreaState& area = AreaStateOfGauge(context);
    ShopDetailBonusInfo& info = BonusInfoOfArea(context, area);
    // The screens show the line before they set it up.
    info.gameObject()->SetActive(true);
    info.Setup(rate, Tamsine::TimeUtility::ServerTimeToUtcDateTime(expiry));
    auto last = std::make_shared<std::string>(LineOfBonusInfo(info));
    context.Print("bonusinfo rate=" + TextOfGaugeArea(info.bonusRateText) + " " + *last);
    const int generation = ++area.setup;
    ShopSceneContext* scene = &context;
    context.WatchFrames([scene, generation, last] {
        GaugeAreaState* watched = FindAreaOfGauge(*scene);
        ShopDetailBonusInfo* shown = watched ? watched->info.Get() : nullptr;
        // shown is null whenever watched is, so the counter is read only from an area that exists.
        // A newer bonusinfo ends this watch here.
        if (!shown || generation != watched->setup) return false;
        std::string line = LineOfBonusInfo(*shown);
        if (line != *last) {
            scene->Print("f=" + std::to_string(scene->Frame()) + " bonusinfo " + line);
            *last = std::move(line);
        }
        // There is no finish of its own: a hidden line is still watched, which is how the change
        // to hidden gets printed.
        return true;
    });
}

}  // namespace

// Returns false for words that are not its own, among them destroy with another target, so the
// caller can tell that the command was not handled.
bool GaugeCommand(ShopSceneContext& context, const Words& words) {
    if (words.empty()) return false;
    const std::string& name = words[0];
    if (name == "gauge") {
        SetUpGaugeCommand(context, words);
    } else if (name == "gaugeanim") {
        GaugeAnimationCommand(context, words);
    } else if (name == "destroy" && words.size() == 2 && words[1] == "gauge") {
        GaugeAreaState& area = AreaStateOfGauge(context);
        ShopBonusGauge* gauge = area.gauge.Get();
        if (!gauge) Malformed("there is no gauge to destroy");
        // The area's reference is not reset here; GaugeOfArea builds a new gauge once Get gives
        // null.
        Engine::Object::Destroy(gauge->gameObject());
    } else if (name == "bonusinfo") {
        BonusInfoCommand(context, words);
    } else {
        return false;
    }
    return true;
}

namespace {
// Registers the handler while static objects are initialised, so nothing in this code has to call
// it by name.
const ShopCommandRegistration registrationOfGauge{"gauge", GaugeCommand};
}  // namespace

}  // namespace UikitProbe
