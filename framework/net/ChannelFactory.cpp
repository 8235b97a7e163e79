/*
 * Turns a server address into a gRPC channel, or refuses it with a reason. ParseChannelAddress
 * splits scheme, host and port by text alone, with no name lookup, and marks loopback hosts.
 * CreateChannel then applies the policy that plain http needs a loopback host, logs a refusal and
 * returns null, or picks TLS or insecure credentials and opens the channel.
 */
#include "framework/net/ChannelFactory.h"

#include <arpa/inet.h>
#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"

namespace Brivel::Net {
namespace {

bool AddressStartsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool IsHostNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool IsLoopbackHost(const std::string& host) {
    std::string lower(host);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, lower.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (lower.size() > 2 && lower.front() == '[' && lower.back() == ']') {
        in6_addr v6{};
        // inet_pton takes the bare address, so "[::1]" is tested as "::1".
        const std::string inner = lower.substr(1, lower.size() - 2);
        return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

// Lets the parser refuse in one return statement; the reason is dropped when the caller passed no
// string.
std::optional<ChannelAddress> RefuseAddress(std::string* problem, std::string reason) {
    if (problem) *problem = std::move(reason);
    return std::nullopt;
}

// The trusted roots of the system's OpenSSL; empty lets gRPC find them itself.
std::string SystemRootCertificates() {
    // OpenSSL names an environment variable that overrides its certificate file; unset or empty,
    // the built-in path is used.
    const char* path = std::getenv(X509_get_default_cert_file_env());
    if (!path || !*path) path = X509_get_default_cert_file();
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string ChannelAddress::Target() const { return host + ":" + std::to_string(port); }

std::optional<ChannelAddress> ParseChannelAddress(std::string_view address, std::string* problem) {
    ChannelAddress parsed;
    std::string_view rest;
    if (AddressStartsWith(address, "https://")) {
        parsed.secure = true;
        rest = address.substr(8);
    } else if (AddressStartsWith(address, "http://")) {
        rest = address.substr(7);
    } else {
        return RefuseAddress(problem, "the address is neither https:// nor http://");
    }
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    if (rest.find_first_of("/?#@\\") != std::string_view::npos)
        return RefuseAddress(problem, "the address has more than a host and a port");

    std::string_view host = rest;
    std::optional<std::string_view> port;
    // An IPv6 literal holds colons itself, so its port can only be looked for after the closing
    // bracket.
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) return RefuseAddress(problem, "the IPv6 host is not closed");
        host = rest.substr(0, close + 1);
        auto after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return RefuseAddress(problem, "unexpected text after the host");
            port = after.substr(1);
        }
        in6_addr v6{};
        const std::string inner(host.substr(1, host.size() - 2));
        if (inet_pton(AF_INET6, inner.c_str(), &v6) != 1) return RefuseAddress(problem, "the IPv6 host is not valid");
    } else {
        // Splits at the first colon: an unbracketed "::1" leaves an empty host and is refused
        // here, and "host:1:2" leaves the port "1:2", which fails the digit check.
        const auto colon = rest.find(':');
        if (colon != std::string_view::npos) {
            host = rest.substr(0, colon);
            port = rest.substr(colon + 1);
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostNameChar))
            return RefuseAddress(problem, "the host is missing or not a host name");
    }
    if (host.empty()) return RefuseAddress(problem, "the host is missing");

    parsed.port = parsed.secure ? 443 : 80;
    if (port) {
        // Five digits at most keep std::stoi from throwing; "70000" gets past this and is caught
        // by the range check. An empty port, as in "host:", is refused rather than given the
        // default.
        const bool digits = !port->empty() && port->size() <= 5 &&
                            std::all_of(port->begin(), port->end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) return RefuseAddress(problem, "the port is not a number");
        parsed.port = std::stoi(std::string(*port));
        if (parsed.port < 1 || parsed.port > 65535) return RefuseAddress(problem, "the port is out of range");
    }
    parsed.host = std::string(host);
    parsed.loopback = IsLoopbackHost(parsed.host);
    return parsed;
}

std::shared_ptr<grpc::Channel> CreateChannel(std::string_view address, grpc::ChannelArguments arguments) {
    return CreateChannel(address, std::move(arguments), {});
}

std::shared_ptr<grpc::Channel> CreateChannel(
    std::string_view address, grpc::ChannelArguments arguments,
    std::vector<std::unique_ptr<grpc::experimental::ClientInterceptorFactoryInterface>> interceptors) {
    // Stays empty when parsing succeeds, so any text in it afterwards means a refusal, including
    // the one added below for an address that parsed well.
    std::string problem;
    auto parsed = ParseChannelAddress(address, &problem);
    if (parsed && !parsed->secure && !parsed->loopback)
        problem = "plain http would send the access token in the clear; it is allowed to a loopback host only";
    if (!parsed || !problem.empty()) {
        Engine::Debug::LogError("No channel opened for the server address \"" + std::string(address) + "\": " + problem);
        return nullptr;
    }
    std::shared_ptr<grpc::ChannelCredentials> credentials;
    if (parsed->secure) {
        grpc::SslCredentialsOptions tls;
        tls.pem_root_certs = SystemRootCertificates();
        credentials = grpc::SslCredentials(tls);
    } else {
        // gRPC can take a proxy from the environment; plain text would then leave the machine even
        // though the host is loopback.
        arguments.SetInt(GRPC_ARG_ENABLE_HTTP_PROXY, 0);
        credentials = grpc::InsecureChannelCredentials();
    }
    if (interceptors.empty()) return grpc::CreateCustomChannel(parsed->Target(), credentials, arguments);
    return grpc::experimental::CreateCustomChannelWithInterceptors(parsed->Target(), credentials, arguments,
                                                                  std::move(interceptors));
}

}  // namespace Brivel::Net
