// nonce: the nonce of the native Apple sign-in.
//
//   nonce random N      prints a random nonce of N characters
//   nonce sha256 TEXT   prints the hashed nonce of TEXT (SHA-256 of its UTF-8 bytes, lower-case hex)
//
// A length below 1 prints "Expected nonce to have positive length" on stderr and exits 1; bad
// arguments print one line on stderr and exit 2.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/auth/Nonce.h"
#include "engine/core/Exceptions.h"

namespace {

constexpr const char* Usage =
    "usage: nonce random N\n"
    "       nonce sha256 TEXT\n"
    "Prints a random nonce of N characters, or the hashed nonce (SHA-256, lower-case hex) of TEXT.\n";

int BadArguments(const std::string& problem) {
    std::fprintf(stderr, "nonce: %s (see nonce --help)\n", problem.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc < 2) return BadArguments("a command is required");
    const std::string_view command = argv[1];
    if (command.starts_with("-")) return BadArguments("unknown option " + std::string(command));
    if (argc != 3) return BadArguments(std::string(command) + " takes exactly one argument");
    const std::string_view argument = argv[2];

    if (command == "random") {
        int length = 0;
        const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), length);
        if (argument.empty() || error != std::errc() || end != argument.data() + argument.size())
            return BadArguments("the length is not a whole number: " + std::string(argument));
        try {
            const std::string nonce = Tamsine::Nonce::GenerateRandomString(length);
            std::fwrite(nonce.data(), 1, nonce.size(), stdout);
            std::fputc('\n', stdout);
        } catch (const Engine::Exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (command == "sha256") {
        std::puts(Tamsine::Nonce::GenerateSHA256NonceFromRawNonce(argument).c_str());
        return 0;
    }
    return BadArguments("unknown command " + std::string(command));
}
