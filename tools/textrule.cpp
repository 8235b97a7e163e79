// textrule: prints on one line what a text, number, link or version rule of the app gives.
//
//   textrule [--mid M] [--pid P] [--did D] FUNCTION ARGS...
//
// --mid and --pid are the signed-in account's mid and user id, --did the device identifier, as
// ReplaceUserFormatString reads them. FUNCTION and its ARGS:
//   ConvertLargeNumberToMinimumString N [useSeparator]   ToCurrencyString TEXT
//   ParseDecimal TEXT   TryParseDecimal TEXT   TruncateAndAppendEllipsis TEXT MAX   IsValidUrl TEXT
//   ContainsSameWordNormalized TARGET WORD   ReplaceSameWordNormalized TARGET WORD REPLACEMENT
//   ReplaceUserFormatString TEXT isUrlEncode   ToSnakeCase TEXT   CustomStartsWith A B
//   CustomEndsWith A B   GetQuery URI KEY   AreIntegerPartsEqual A B   AppScheme LINK
//   VersionCheck MIN CURRENT REVIEW VERSION
// Everything after FUNCTION is an argument, also when it begins with "-". Flags are true or false
// and print as True or False; decimals print in full without trailing zeros. A version that
// raises prints the error's name (with the status of a VersionException) and exits 1. Bad
// arguments: one line on stderr, exit 2.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/user/IReadOnlyAccount.h"
#include "app/user/IReadOnlyUserModel.h"
#include "app/utility/device/AppScheme.h"
#include "app/utility/text/DecimalExtension.h"
#include "app/utility/text/FloatUtility.h"
#include "app/utility/text/StringExtension.h"
#include "app/utility/text/StringUtility.h"
#include "app/utility/text/UriExtention.h"
#include "app/utility/device/VersionChecker.h"
#include "app/utility/device/VersionException.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Decimal.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/Settings.h"
#include "framework/core/StringExtension.h"

namespace {

constexpr const char* UsageText =
    "usage: textrule [--mid M] [--pid P] [--did D] FUNCTION ARGS...\n"
    "functions: ConvertLargeNumberToMinimumString N [useSeparator] | ToCurrencyString TEXT | ParseDecimal TEXT |\n"
    "  TryParseDecimal TEXT | TruncateAndAppendEllipsis TEXT MAX | IsValidUrl TEXT |\n"
    "  ContainsSameWordNormalized TARGET WORD | ReplaceSameWordNormalized TARGET WORD REPLACEMENT |\n"
    "  ReplaceUserFormatString TEXT isUrlEncode | ToSnakeCase TEXT | CustomStartsWith A B | CustomEndsWith A B |\n"
    "  GetQuery URI KEY | AreIntegerPartsEqual A B | AppScheme LINK | VersionCheck MIN CURRENT REVIEW VERSION\n";

struct UsageError {
    std::string message;
};

[[noreturn]] void Usage(const std::string& message) { throw UsageError{message}; }

// A raised error of the rule itself: its text goes to stdout, exit 1.
struct RuleError {
    std::string text;
};

class ToolAccount final : public Tamsine::User::IReadOnlyAccount {
public:
    std::string Mid() const override { return mid; }
    std::string UserId() const override { return pid; }
    std::string UserName() const override { return {}; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> MidProperty() const override { return {}; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> LangProperty() const override { return {}; }
    Engine::Rx::ReactiveProperty<std::int32_t> PostPinCountProperty() const override { return pinCount; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> InitialTrialProperty() const override { return {}; }
    std::string mid, pid;
    Engine::Rx::ReactiveProperty<std::int32_t> pinCount;
};

class ToolUserModel final : public Tamsine::User::IReadOnlyUserModel {
public:
    const Tamsine::User::IReadOnlyAccount* Account() const override { return &account; }
    // The text rules read only the account.
    const Tamsine::User::IReadOnlyUserWalletModel* Wallet() const override { return nullptr; }
    const Tamsine::User::IReadOnlyUserTicketModel* Ticket() const override { return nullptr; }
    const Tamsine::IReadOnlyInventoryModel* Inventory() const override { return nullptr; }
    const Tamsine::User::IReadOnlyProfileModel* Profile() const override { return nullptr; }
    const Tamsine::IReadOnlyFollowModel* Follow() const override { return nullptr; }
    const Tamsine::IReadOnlyWishModel* Wish() const override { return nullptr; }
    Engine::Rx::Observable<pb::AccessToken> UpdateAccessTokenObs() const override {
        return Engine::Rx::Observable<pb::AccessToken>();
    }
    ToolAccount account;
};

ToolUserModel& User() {
    static ToolUserModel user;
    return user;
}

std::string Bool(bool value) { return value ? "True" : "False"; }

bool ParseFlag(std::string_view text, const char* name) {
    if (text == "true") return true;
    if (text == "false") return false;
    Usage("'" + std::string(text) + "' is not a value of " + name + " (true or false)");
}

template <class T>
T ParseNumber(std::string_view text, const char* what) {
    T value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) Usage("'" + std::string(text) + "' is not " + what);
    return value;
}

float ParseFloat(std::string_view text) {
    const float value = ParseNumber<float>(text, "a number");
    if (!std::isfinite(value)) Usage("'" + std::string(text) + "' is not a finite number");
    return value;
}

std::string DecimalText(const Engine::Decimal& value) {
    return Engine::ToString(value, "0.############################", Engine::CultureInfo::InvariantCulture());
}

nlohmann::ordered_json Nullable(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

std::string Json(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

struct Function {
    std::size_t required;
    std::size_t optional;
    std::function<std::string(const std::vector<std::string>&)> run;
};

using Args = std::vector<std::string>;

const std::map<std::string, Function, std::less<>>& Functions() {
    using namespace Tamsine;
    static const std::map<std::string, Function, std::less<>> functions = {
        {"ConvertLargeNumberToMinimumString",
         {1, 1,
          [](const Args& a) {
              const auto number = ParseNumber<std::int64_t>(a[0], "a whole number");
              const bool separator = a.size() > 1 && ParseFlag(a[1], "useSeparator");
              return StringUtility::ConvertLargeNumberToMinimumString(number, separator);
          }}},
        {"ToCurrencyString",
         {1, 0, [](const Args& a) { return DecimalExtension::ToCurrencyString(DecimalExtension::ParseDecimal(a[0])); }}},
        {"ParseDecimal", {1, 0, [](const Args& a) { return DecimalText(DecimalExtension::ParseDecimal(a[0])); }}},
        {"TryParseDecimal",
         {1, 0,
          [](const Args& a) {
              Engine::Decimal value;
              const bool parsed = DecimalExtension::TryParseDecimal(a[0], value);
              return Bool(parsed) + " " + DecimalText(value);
          }}},
        {"TruncateAndAppendEllipsis",
         {2, 0,
          [](const Args& a) {
              const int max = ParseNumber<int>(a[1], "a whole number");
              if (max < 3) Usage("MAX must be at least 3");
              return StringExtension::TruncateAndAppendEllipsis(a[0], max);
          }}},
        {"IsValidUrl", {1, 0, [](const Args& a) { return Bool(StringExtension::IsValidUrl(a[0])); }}},
        {"ContainsSameWordNormalized",
         {2, 0, [](const Args& a) { return Bool(StringUtility::ContainsSameWordNormalized(a[0], a[1])); }}},
        {"ReplaceSameWordNormalized",
         {3, 0, [](const Args& a) { return StringUtility::ReplaceSameWordNormalized(a[0], a[1], a[2]); }}},
        {"ReplaceUserFormatString",
         {2, 0,
          [](const Args& a) {
              return StringExtension::ReplaceUserFormatString(a[0], &User(), ParseFlag(a[1], "isUrlEncode"));
          }}},
        {"ToSnakeCase", {1, 0, [](const Args& a) { return StringExtension::ToSnakeCase(a[0]); }}},
        {"CustomStartsWith",
         {2, 0, [](const Args& a) { return Bool(Brivel::StringExtension::CustomStartsWith(a[0], a[1])); }}},
        {"CustomEndsWith", {2, 0, [](const Args& a) { return Bool(Brivel::StringExtension::CustomEndsWith(a[0], a[1])); }}},
        {"GetQuery",
         {2, 0,
          [](const Args& a) {
              const auto pair = UriExtention::GetQuery(a[0], a[1]);
              return Json(nlohmann::ordered_json::array({Nullable(pair.first), Nullable(pair.second)}));
          }}},
        {"AreIntegerPartsEqual",
         {2, 0, [](const Args& a) { return Bool(FloatUtility::AreIntegerPartsEqual(ParseFloat(a[0]), ParseFloat(a[1]))); }}},
        {"AppScheme",
         {1, 0,
          [](const Args& a) {
              const AppScheme scheme(a[0]);
              nlohmann::ordered_json json = nlohmann::ordered_json::object();
              json["IsParseSuccess"] = scheme.IsParseSuccess();
              json["Path"] = Nullable(scheme.Path());
              json["parameters"] = nlohmann::ordered_json::object();
              for (const auto& [name, value] : scheme.parameters()) json["parameters"][name] = value;
              return Json(json);
          }}},
        {"VersionCheck",
         {4, 0,
          [](const Args& a) -> std::string {
              try {
                  return Engine::Enums::ToString(VersionChecker(a[0], a[1], a[2]).Check(a[3]));
              } catch (const VersionException& e) {
                  throw RuleError{"VersionException " + Engine::Enums::ToString(e.Status())};
              } catch (const Engine::Exception& e) {
                  throw RuleError{Engine::ExceptionTypeName(e)};
              }
          }}},
    };
    return functions;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        int i = 1;
        for (; i < argc; ++i) {
            const std::string_view arg = argv[i];
            if (arg == "--help" || arg == "-h") {
                std::cout << UsageText;
                return 0;
            }
            if (arg != "--mid" && arg != "--pid" && arg != "--did") {
                if (arg.starts_with("-")) Usage("unknown option '" + std::string(arg) + "'");
                break;
            }
            if (i + 1 >= argc) Usage(std::string(arg) + " needs a value");
            const std::string value = argv[++i];
            if (arg == "--mid") User().account.mid = value;
            else if (arg == "--pid") User().account.pid = value;
            else setenv(Engine::Settings::EnvironmentName("DeviceId").c_str(), value.c_str(), 1);
        }
        if (i >= argc) Usage("no function named");
        const std::string_view name = argv[i++];
        const auto found = Functions().find(name);
        if (found == Functions().end()) Usage("unknown function '" + std::string(name) + "'");
        const Args args(argv + i, argv + argc);
        const Function& function = found->second;
        if (args.size() < function.required || args.size() > function.required + function.optional)
            Usage(std::string(name) + " takes " + std::to_string(function.required) +
                  (function.optional ? " or " + std::to_string(function.required + function.optional) : std::string()) +
                  " argument(s), got " + std::to_string(args.size()));
        std::cout << function.run(args) << '\n';
        return 0;
    } catch (const UsageError& e) {
        std::cerr << "textrule: " << e.message << '\n';
        return 2;
    } catch (const RuleError& e) {
        std::cout << e.text << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "textrule: " << Engine::ExceptionMessage(e) << '\n';
        return 1;
    }
}
