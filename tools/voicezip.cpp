// voicezip: packs a voice clip into a one-entry password zip and takes it out again (usage below).

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/utility/ZipUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "tools/ToolSupport.h"

namespace {

using Bytes = Tamsine::ZipUtility::Bytes;

constexpr const char* usage = "usage: voicezip pack --entry NAME IN OUT.zip | voicezip unpack IN.zip OUT";
constexpr const char* help = R"(usage: voicezip pack --entry NAME IN OUT.zip
       voicezip unpack IN.zip OUT

Packs a voice clip into a one-entry password zip and takes it out again. The password comes from
PLUMETTA_PASSWORD (required, never from the command line). unpack writes the bytes of the first
file entry, skipping folders; an archive of folders only writes an empty file.
Exit codes: 0 done, 1 the archive could not be made or read (a wrong password, a damaged archive,
one over the caps, a file that cannot be read or written), 2 bad arguments.
)";
// Compressed data is never larger than what it holds by more than a little.
constexpr std::uintmax_t maxArchiveFileBytes = Tamsine::ZipUtility::MaxInflatedBytes * 2;

struct UsageError {
    std::string message;
};

struct Arguments {
    bool pack = false;
    std::string entry;
    std::filesystem::path input;
    std::filesystem::path output;
};

Arguments Parse(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    Arguments parsed;
    if (args.size() == 5 && args[0] == "pack" && args[1] == "--entry") {
        parsed.pack = true;
        parsed.entry = args[2];
        parsed.input = std::string(args[3]);
        parsed.output = std::string(args[4]);
    } else if (args.size() == 3 && args[0] == "unpack") {
        parsed.input = std::string(args[1]);
        parsed.output = std::string(args[2]);
    } else {
        throw UsageError{usage};
    }
    if (parsed.pack && parsed.entry.empty()) throw UsageError{"the entry name is empty"};
    return parsed;
}

Bytes ReadFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) throw Engine::IOException("cannot read " + path.string());
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw Engine::IOException("cannot read " + path.string());
    if (size > maxBytes) throw Engine::IOException(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) throw Engine::IOException("cannot read " + path.string());
    return bytes;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw Engine::IOException("cannot write " + path.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << help;
        return 0;
    }
    Arguments args;
    std::string password;
    try {
        args = Parse(argc, argv);
        password = Tools::Environment("PLUMETTA_PASSWORD");
        if (password.empty()) throw UsageError{"set the password in PLUMETTA_PASSWORD"};
    } catch (const UsageError& e) {
        std::cerr << "voicezip: " << e.message << "\n";
        return 2;
    }
    // The one line on stderr is the tool's own.
    Engine::Debug::SetLogEnabled(false);

    int code = 0;
    try {
        if (args.pack) {
            Bytes content = ReadFile(args.input, Tamsine::ZipUtility::MaxInflatedBytes);
            WriteFile(args.output, Tools::RunToEnd(Tamsine::ZipUtility::FileToZipBytes(args.entry, std::move(content), password)));
        } else {
            Bytes archive = ReadFile(args.input, maxArchiveFileBytes);
            WriteFile(args.output, Tools::RunToEnd(Tamsine::ZipUtility::ZipBytesFirstOrDefault(std::move(archive), password)));
        }
    } catch (const std::exception& e) {
        std::cerr << "voicezip: " << Engine::ExceptionMessage(e) << "\n";
        code = 1;
    }
    Engine::Application::Shutdown();
    return code;
}
