// rpcerror: how the client core classifies the failure of one send, and the flag functions.
//
//   rpcerror map (--status N [--detail TEXT] | --cancelled | --other TEXT) [--flags N] [--rpc NAME] [--id N]
//   rpcerror flag add A B | flag has A B | flag remove A B | flag set A LOADING RETRYABLE ALLOWDUPLICATE
//
// map reads a failed gRPC call with status N and that detail (empty without --detail), the
// platform's cancellation, or any other exception with that message, for a call with flags N
// (3), RPC name NAME (SandboxServiceRpcClient.Echo) and send id N (1). It prints the error's text
// form (two lines), then "route=R status=S code=C retryable=B parsed=B id=N".
// flag prints the function's result: a decimal number, or True / False.
// Exit codes: 0 done, 2 bad arguments.

#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Exceptions.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RequestFlagExtension.h"
#include "framework/net/RpcException.h"
#include "framework/net/SendFailure.h"

namespace {

using namespace Brivel::Net;

constexpr const char* usage =
    "usage: rpcerror map (--status N [--detail TEXT] | --cancelled | --other TEXT) [--flags N] [--rpc NAME] [--id N]\n"
    "       rpcerror flag add A B | flag has A B | flag remove A B | flag set A LOADING RETRYABLE ALLOWDUPLICATE\n";

struct UsageError {
    std::string message;
};

[[noreturn]] void Bad(std::string message) { throw UsageError{std::move(message)}; }

template <class T>
T Number(std::string_view text, const char* what) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        Bad(std::string(what) + " is not a decimal number in range: " + std::string(text));
    return value;
}

bool Boolean(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    Bad("expected true or false: " + std::string(text));
}

RequestFlag FlagOf(std::string_view text) { return static_cast<RequestFlag>(Number<std::int32_t>(text, "the flag")); }

// The pending call the failed send belongs to.
class ToolRequest final : public IRequest {
public:
    ToolRequest(RequestFlag flag, std::string rpcName)
        : args_(std::make_shared<const RequestArgs>(flag)), rpcName_(std::move(rpcName)) {}
    const std::shared_ptr<const RequestArgs>& Args() const override { return args_; }
    const std::string& RpcName() const override { return rpcName_; }

private:
    std::shared_ptr<const RequestArgs> args_;
    std::string rpcName_;
};

const char* RouteName(FailureRoute route) {
    switch (route) {
        case FailureRoute::Cancellation: return "cancellation";
        case FailureRoute::TokenExpiry: return "token-expiry";
        case FailureRoute::System: return "system";
        case FailureRoute::Controllable: return "controllable";
    }
    return "?";
}

const char* TextOf(bool value) { return value ? "true" : "false"; }

int Map(const std::vector<std::string_view>& args) {
    std::optional<std::int32_t> status;
    std::optional<std::string> detail, other;
    bool cancelled = false;
    std::optional<std::int32_t> flags;
    std::optional<std::string> rpc;
    std::optional<std::uint64_t> id;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto name = args[i];
        if (name == "--cancelled") {
            if (cancelled) Bad("--cancelled given twice");
            cancelled = true;
            continue;
        }
        if (i + 1 >= args.size()) Bad(std::string(name) + " needs a value");
        const auto value = args[++i];
        auto once = [&](bool given) {
            if (given) Bad(std::string(name) + " given twice");
        };
        if (name == "--status") {
            once(status.has_value());
            status = Number<std::int32_t>(value, "the status");
        } else if (name == "--detail") {
            once(detail.has_value());
            detail = std::string(value);
        } else if (name == "--other") {
            once(other.has_value());
            other = std::string(value);
        } else if (name == "--flags") {
            once(flags.has_value());
            flags = Number<std::int32_t>(value, "the flags");
        } else if (name == "--rpc") {
            once(rpc.has_value());
            rpc = std::string(value);
        } else if (name == "--id") {
            once(id.has_value());
            id = Number<std::uint64_t>(value, "the id");
        } else {
            Bad("unknown option: " + std::string(name));
        }
    }
    const int failures = int(status.has_value()) + int(cancelled) + int(other.has_value());
    if (failures != 1) Bad("give exactly one of --status, --cancelled and --other");
    if (detail && !status) Bad("--detail goes with --status");

    std::exception_ptr e;
    if (status)
        e = std::make_exception_ptr(RpcException(static_cast<StatusCode>(*status), detail.value_or("")));
    else if (cancelled)
        e = std::make_exception_ptr(Engine::OperationCanceledException());
    else
        e = std::make_exception_ptr(Engine::Exception(*other));

    const ToolRequest request(static_cast<RequestFlag>(flags.value_or(3)), rpc.value_or("SandboxServiceRpcClient.Echo"));
    const auto failure = CatchException(e, id.value_or(1), request);
    const auto& error = *failure.Exception;
    std::cout << error.ToString() << "\n"
              << "route=" << RouteName(failure.Route()) << " status=" << static_cast<std::int32_t>(error.StatusCode())
              << " code=" << error.MessageCode() << " retryable=" << TextOf(error.Retryable)
              << " parsed=" << TextOf(error.Parsed) << " id=" << error.RequestId() << "\n";
    return 0;
}

int Flag(const std::vector<std::string_view>& args) {
    if (args.empty()) Bad("flag needs a function: add, has, remove or set");
    const auto function = args[0];
    const std::size_t want = function == "set" ? 5 : 3;
    if (function != "add" && function != "has" && function != "remove" && function != "set")
        Bad("unknown flag function: " + std::string(function));
    if (args.size() != want) Bad("flag " + std::string(function) + " takes " + std::to_string(want - 1) + " values");
    const auto flag = FlagOf(args[1]);
    if (function == "has") {
        std::cout << (RequestFlagExtension::Has(flag, FlagOf(args[2])) ? "True" : "False") << "\n";
        return 0;
    }
    RequestFlag result;
    if (function == "add")
        result = RequestFlagExtension::Add(flag, FlagOf(args[2]));
    else if (function == "remove")
        result = RequestFlagExtension::Remove(flag, FlagOf(args[2]));
    else
        result = RequestFlagExtension::Add(flag, Boolean(args[2]), Boolean(args[3]), Boolean(args[4]));
    std::cout << static_cast<std::int32_t>(result) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (auto arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        }
    }
    try {
        if (args.empty()) Bad("a command is needed: map or flag");
        const auto command = args.front();
        const std::vector<std::string_view> rest(args.begin() + 1, args.end());
        if (command == "map") return Map(rest);
        if (command == "flag") return Flag(rest);
        Bad("unknown command: " + std::string(command));
    } catch (const UsageError& error) {
        std::cerr << "rpcerror: " << error.message << "\n";
        return 2;
    }
}
