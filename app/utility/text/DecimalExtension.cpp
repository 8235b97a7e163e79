#include "app/utility/text/DecimalExtension.h"

#include "engine/core/CultureInfo.h"
#include "engine/core/Format.h"
#include "engine/core/Utf16.h"

namespace Tamsine {

namespace {

const Engine::CultureInfo& DecimalTextCulture() { return Engine::CultureInfo::InvariantCulture(); }

bool IsBlankDecimalText(std::string_view value) { return Engine::Trim(value).empty(); }

}  // namespace

std::string DecimalExtension::ToCurrencyString(Engine::Decimal value) {
    if (value == 0) return "0";
    const Engine::Decimal tenth = Engine::Decimal::FromParts(1, 1, false);
    const Engine::Decimal d = Engine::Decimal::Floor(value * 10) * tenth;
    if (d == 0) return "0";
    return Engine::ToString(d, "0.#", DecimalTextCulture());
}

Engine::Decimal DecimalExtension::ParseDecimal(std::string_view value) {
    Engine::Decimal result;
    if (IsBlankDecimalText(value)) return result;
    Engine::Decimal::TryParse(value, Engine::NumberStyles::Any, DecimalTextCulture(), result);
    return result;
}

Engine::Decimal DecimalExtension::ParseDecimal(float value) { return ParseDecimal(Engine::ToString(value, DecimalTextCulture())); }

bool DecimalExtension::TryParseDecimal(std::string_view value, Engine::Decimal& result) {
    if (IsBlankDecimalText(value)) {
        result = Engine::Decimal();
        return true;
    }
    return Engine::Decimal::TryParse(value, Engine::NumberStyles::Any, DecimalTextCulture(), result);
}

}  // namespace Tamsine
