// cipher: the preference store's text cipher and the seekable cipher stream on real data (usage
// below).

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/storage/Stream.h"
#include "framework/core/Encryptor.h"
#include "framework/core/SeekableAesStream.h"
#include "tools/ToolSupport.h"

namespace {

// Encrypts or decrypts one text argument, or pumps standard input through a cipher stream to
// standard output. main parses the arguments by hand, then either calls Encryptor once or hands
// over to RunStream, which copies blocks from read into a SeekableAesStream wrapped around
// OutputStream. The starting position reaches the cipher through OutputStream alone, which reports
// it as its position although nothing has been written yet. Problems found here are thrown as
// UsageError or Failure, and main turns them into a line on standard error and an exit code.
constexpr const char* help = R"(usage: cipher encrypt --salt S TEXT            prints the Base64 ciphertext
       cipher decrypt --salt S BASE64          prints the text
       cipher stream --salt S [--offset N]     stdin through the cipher stream, as if at position N

The preference store's text cipher and its seekable cipher stream. The password comes from
PLUMETTA_PASSWORD (unset or empty: none); the salt is used as UTF-8 bytes.
Exit codes: 0 done, 1 a salt under 8 bytes, a failed decrypt or text that is not Base64,
2 bad arguments.
)";

constexpr std::size_t MinSaltBytes = 8;
// An int because Stream::Write counts in int. A read returns at most this many bytes, so its
// length fits the cast in RunStream.
constexpr int ChunkBytes = 64 * 1024;

// Neither this nor Failure derives from std::exception, so a handler for std::exception lets both
// pass and main needs one for each.
struct UsageError {
    std::string message;
};
struct Failure {
    std::string message;
};

[[noreturn]] void Usage(const std::string& message) { throw UsageError{message}; }

std::string PasswordFromEnvironment() {
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    // Unset and empty therefore give the same empty password.
    const char* value = std::getenv("PLUMETTA_PASSWORD");
    return value ? std::string(value) : std::string();
}

// Standard output as a write-only stream that counts its position from a starting offset.
class OutputStream final : public Engine::Stream {
public:
    explicit OutputStream(std::int64_t start) : position_(start) {}
    ~OutputStream() override { Dispose(); }

    bool CanRead() const override { return false; }
    bool CanSeek() const override { return false; }
    bool CanWrite() const override { return true; }
    std::int64_t Length() const override { throw Engine::NotSupportedException(); }
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t) override { throw Engine::NotSupportedException(); }
    // Empty because Write hands its bytes straight to the descriptor and keeps none back.
    void Flush() override {}
    std::int64_t Seek(std::int64_t, Engine::SeekOrigin) override { throw Engine::NotSupportedException(); }
    void SetLength(std::int64_t) override { throw Engine::NotSupportedException(); }
    int Read(std::span<std::uint8_t>, int, int) override { throw Engine::NotSupportedException(); }
    // Returns once all count bytes are out. One ::write may take fewer than asked, so the loop
    // moves data and left on by what was taken; an interrupted call took nothing and is repeated.
    void Write(std::span<std::uint8_t> buffer, int offset, int count) override {
        ValidateBufferArguments(buffer, offset, count);
        const std::uint8_t* data = buffer.data() + offset;
        std::size_t left = static_cast<std::size_t>(count);
        while (left > 0) {
            const ssize_t n = ::write(STDOUT_FILENO, data, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw Engine::IOException(std::string("cannot write the output: ") + std::strerror(errno));
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        position_ += count;
    }

private:
    std::int64_t position_;
};

int RunStream(const std::string& salt, std::int64_t offset) {
    const std::string password = PasswordFromEnvironment();
    auto output = std::make_shared<OutputStream>(offset);
    Brivel::SeekableAesStream cipher(output, password,
                                     std::span(reinterpret_cast<const std::uint8_t*>(salt.data()), salt.size()));
    std::vector<std::uint8_t> buffer(ChunkBytes);
    for (;;) {
        // A short read, as from a pipe, is normal: the bytes that came are passed on and offset
        // grows by just that number. Zero means the end of the input.
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Failure{std::string("cannot read the input: ") + std::strerror(errno)};
        }
        if (n == 0) break;
        // Checked before the block is written, so that neither offset nor the output's position
        // can overflow. The subtraction cannot overflow, as n is positive here: at INT64_MAX - 10
        // a block of 10 bytes passes and one of 11 is refused.
        if (offset > INT64_MAX - n) throw Failure{"the input runs past the largest position"};
        cipher.Write(buffer, 0, static_cast<int>(n));
        offset += n;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << help;
        return 0;
    }
    try {
        std::string command;
        std::optional<std::string> salt;
        std::optional<std::string> offsetText;
        std::vector<std::string> positional;
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg = argv[i];
            // Takes the next argument as the option's value and moves i past it, so the loop does
            // not see it again. The value is taken as it stands, even if it starts with two
            // dashes.
            auto value = [&](std::optional<std::string>& slot) {
                if (slot) Usage(std::string(arg) + " given twice");
                if (i + 1 >= argc) Usage(std::string(arg) + " needs a value");
                slot = argv[++i];
            };
            if (arg == "--salt") value(salt);
            else if (arg == "--offset") value(offsetText);
            else if (arg.starts_with("--")) Usage("unknown option " + std::string(arg));
            else if (command.empty()) command = arg;
            else positional.emplace_back(arg);
        }
        if (command != "encrypt" && command != "decrypt" && command != "stream")
            Usage(command.empty() ? "a command is required (encrypt, decrypt or stream)"
                                  : "unknown command '" + command + "' (encrypt, decrypt or stream)");
        if (!salt) Usage("--salt S is required");
        if (command == "stream") {
            if (!positional.empty()) Usage("usage: stream --salt S [--offset N] < input");
        } else {
            if (offsetText) Usage("--offset belongs to stream");
            if (positional.size() != 1) Usage("usage: " + command + " --salt S " + (command == "encrypt" ? "TEXT" : "BASE64"));
        }
        std::int64_t offset = 0;
        if (offsetText) {
            // from_chars takes no leading blank or plus sign and stops at the first character that
            // does not fit, so the end pointer is compared too: "12x" stops after 2 characters and
            // is refused. A minus sign does parse, hence the test for negative values.
            auto result = std::from_chars(offsetText->data(), offsetText->data() + offsetText->size(), offset);
            if (offsetText->empty() || result.ec != std::errc() || result.ptr != offsetText->data() + offsetText->size() ||
                offset < 0)
                Usage("--offset must be a whole number of at least 0");
        }
        // Counts bytes, not characters, so four two-byte characters are enough. This comes after
        // the argument checks: a bad offset together with a short salt ends with 2, not 1.
        if (salt->size() < MinSaltBytes) throw Failure{"the salt must have at least 8 bytes"};

        if (command == "stream") return RunStream(*salt, offset);
        const Brivel::Encryptor encryptor(PasswordFromEnvironment(), *salt);
        if (command == "encrypt") {
            std::cout << encryptor.Encrypt(std::string_view(positional[0])) << '\n';
        } else {
            try {
                // The handlers below are tried in order, so the Base64 case has to stand before
                // the general one. A Failure thrown inside a handler skips its neighbours and goes
                // to the outer try.
                std::cout << encryptor.Decrypt(std::string_view(positional[0])) << '\n';
            } catch (const Engine::FormatException&) {
                throw Failure{"the text is not Base64"};
            } catch (const std::exception&) {
                throw Failure{"cannot decrypt: another password or salt, or damaged data"};
            }
        }
        // Output may sit in the buffer until now, so a full disk or closed pipe may show up only
        // after the flush. The state is tested after it for that reason.
        std::cout.flush();
        if (!std::cout) throw Failure{"cannot write the output"};
        return 0;
    } catch (const UsageError& e) {
        std::cerr << "cipher: " << e.message << '\n';
        return 2;
    } catch (const Failure& e) {
        std::cerr << "cipher: " << e.message << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "cipher: " << Engine::ExceptionMessage(e) << '\n';
        return 1;
    }
}
