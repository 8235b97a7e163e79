// tradeprobe: the text helpers and the tap shared by the commands.

#include "tools/tradeprobe/Probe.h"

#include "app/ui/control/ExButton.h"
#include "engine/ui/PointerEventData.h"
#include "tools/ToolSupport.h"

namespace TradeProbe {

const char* TextOfBool(bool value) { return value ? "true" : "false"; }

// The text without its rich-text tags ("<color=#RRGGBB>…</color>").
std::string WithoutTags(const std::string& text) {
    std::string out;
    bool inTag = false;
    for (char c : text) {
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            out.push_back(c);
    }
    return out;
}

namespace {

// The enum value of CODE: a whole number (also one without a label), or a name `parse` knows.
template <class Enum, class Parse>
Enum EnumOfCode(const std::string& code, Parse parse) {
    if (const auto number = Tools::ParseWholeBetween(code, INT32_MIN, INT32_MAX)) return static_cast<Enum>(*number);
    Enum value{};
    if (!parse(code, &value)) throw UsageError{"not a code of that kind: " + code};
    return value;
}

}  // namespace

std::string LabelOf(const std::string& kind, const std::string& code) {
    if (kind == "open")
        return TradeDefine::ToLabel(EnumOfCode<pb::TradeOpenType::Enum>(
            code, [](const std::string& name, pb::TradeOpenType::Enum* value) { return pb::TradeOpenType::Enum_Parse(name, value); }));
    if (kind == "listing")
        return TradeDefine::ToLabel(EnumOfCode<pb::ListingResponse::ResultType>(
            code, [](const std::string& name, pb::ListingResponse::ResultType* value) {
                return pb::ListingResponse::ResultType_Parse(name, value);
            }));
    if (kind == "trade")
        return TradeDefine::ToLabel(EnumOfCode<pb::TradeResponse::ResultType>(
            code, [](const std::string& name, pb::TradeResponse::ResultType* value) {
                return pb::TradeResponse::ResultType_Parse(name, value);
            }));
    if (kind == "receive")
        return TradeDefine::ToLabel(EnumOfCode<pb::ReceiveTradeItemResponse::ResultType>(
            code, [](const std::string& name, pb::ReceiveTradeItemResponse::ResultType* value) {
                return pb::ReceiveTradeItemResponse::ResultType_Parse(name, value);
            }));
    if (kind == "filter")
        return TradeDefine::ToLabel(EnumOfCode<pb::GetTradeHistoryListRequest::FilterType>(
            code, [](const std::string& name, pb::GetTradeHistoryListRequest::FilterType* value) {
                return pb::GetTradeHistoryListRequest::FilterType_Parse(name, value);
            }));
    if (kind == "cancel")
        return TradeDefine::ToLabel(EnumOfCode<pb::CancelTradeResponse::ResultType>(
            code, [](const std::string& name, pb::CancelTradeResponse::ResultType* value) {
                return pb::CancelTradeResponse::ResultType_Parse(name, value);
            }));
    throw UsageError{"label takes open, listing, trade, receive, filter or cancel: " + kind};
}

// A tap on the button as the event system delivers it; the probe is no user mashing buttons, so
// the app's guard against a second tap within 300 ms is lifted first.
void Tap(Tamsine::UI::ExButton* button, const char* what) {
    if (!button || !button->gameObject()->activeInHierarchy()) throw UsageError{std::string("no ") + what + " to tap"};
    Tamsine::UI::ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

// The calls whose requests the probe prints: the trade service's.
bool IsTradeCall(const std::string& method) { return method.starts_with("/pb.TradeService/"); }

}  // namespace TradeProbe
