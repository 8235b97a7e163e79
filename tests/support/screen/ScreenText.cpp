#include "tests/support/screen/ScreenText.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "engine/render/ImageCodec.h"

extern char** environ;

namespace ScreenText {
namespace {

// Side of the blocks whose most common grey counts as their background in the second reading:
// larger than a stroke of the text sizes screens use, smaller than their panels and buttons.
constexpr int BackgroundBlock = 24;
// A pixel this far from its block's background is ink.
constexpr int InkContrast = 60;
// Straight ink runs at least this long are the edges of panels and buttons, not strokes of text
// (the tallest text screens use is 60 px): left in, they frame the labels, and OCR takes a framed
// label for a picture.
constexpr int EdgeRun = 64;

struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

GreyPicture ReadGrey(const std::filesystem::path& png) {
    std::ifstream in(png, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + png.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Engine::DecodedImage image;
    std::string error;
    if (!Engine::ImageCodec::Decode(bytes, image, error)) throw std::runtime_error(png.string() + ": " + error);
    GreyPicture grey{image.width, image.height, {}};
    grey.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    const std::uint8_t* rgba = image.rgba.data();
    for (std::size_t i = 0; i < grey.pixels.size(); ++i) {
        const std::uint8_t* p = rgba + i * 4;
        // Over white, as a reader would see a transparent picture on a page.
        auto over = [a = p[3]](int c) { return (c * a + 255 * (255 - a)) / 255; };
        grey.pixels[i] = static_cast<std::uint8_t>((over(p[0]) * 299 + over(p[1]) * 587 + over(p[2]) * 114) / 1000);
    }
    return grey;
}

// Whites out every horizontal and vertical run of ink of EdgeRun pixels or more.
void EraseEdges(GreyPicture& ink) {
    std::vector<bool> edge(ink.pixels.size(), false);
    auto markRuns = [&](int lines, int length, auto at) {
        for (int line = 0; line < lines; ++line) {
            int start = -1;
            for (int i = 0; i <= length; ++i) {
                const bool dark = i < length && ink.pixels[at(line, i)] == 0;
                if (dark && start < 0) start = i;
                if (!dark && start >= 0) {
                    if (i - start >= EdgeRun)
                        for (int j = start; j < i; ++j) edge[at(line, j)] = true;
                    start = -1;
                }
            }
        }
    };
    const std::size_t width = static_cast<std::size_t>(ink.width);
    markRuns(ink.height, ink.width, [width](int y, int x) { return static_cast<std::size_t>(y) * width + x; });
    markRuns(ink.width, ink.height, [width](int x, int y) { return static_cast<std::size_t>(y) * width + x; });
    for (std::size_t i = 0; i < edge.size(); ++i)
        if (edge[i]) ink.pixels[i] = 255;
}

// Black ink on white wherever a pixel stands out from the most common grey of its block.
GreyPicture WithoutBackground(const GreyPicture& grey) {
    GreyPicture ink{grey.width, grey.height, std::vector<std::uint8_t>(grey.pixels.size(), 255)};
    for (int by = 0; by < grey.height; by += BackgroundBlock) {
        for (int bx = 0; bx < grey.width; bx += BackgroundBlock) {
            const int ey = std::min(grey.height, by + BackgroundBlock), ex = std::min(grey.width, bx + BackgroundBlock);
            int counts[256] = {};
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x) ++counts[grey.pixels[static_cast<std::size_t>(y) * grey.width + x]];
            const int background = static_cast<int>(std::max_element(std::begin(counts), std::end(counts)) - counts);
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * grey.width + x;
                    if (std::abs(grey.pixels[at] - background) > InkContrast) ink.pixels[at] = 0;
                }
            }
        }
    }
    EraseEdges(ink);
    return ink;
}

// A temporary PGM file, removed with the object.
class TemporaryPicture {
public:
    explicit TemporaryPicture(const GreyPicture& grey) {
        std::string name = (std::filesystem::temp_directory_path() / "screen-text-XXXXXX.pgm").string();
        const int fd = mkstemps(name.data(), 4);
        if (fd < 0) throw std::runtime_error(std::string("cannot make a temporary file: ") + std::strerror(errno));
        close(fd);
        path_ = name;
        std::ofstream out(path_, std::ios::binary);
        out << "P5 " << grey.width << ' ' << grey.height << " 255\n";
        out.write(reinterpret_cast<const char*>(grey.pixels.data()), static_cast<std::streamsize>(grey.pixels.size()));
        if (!out) throw std::runtime_error("cannot write " + path_.string());
    }
    ~TemporaryPicture() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TemporaryPicture(const TemporaryPicture&) = delete;
    TemporaryPicture& operator=(const TemporaryPicture&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct ProgramOutput {
    int status = -1;
    std::string out;
};

// Runs tesseract with `arguments` (no shell) and collects what it prints; its messages go nowhere.
ProgramOutput RunTesseract(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "tesseract");
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // One thread each: the test runner already runs many tests at once.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "OMP_THREAD_LIMIT=", 17) != 0) environment.emplace_back(*entry);
    environment.emplace_back("OMP_THREAD_LIMIT=1");
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "tesseract", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    ProgramOutput result;
    if (spawned != 0) {
        close(pipeEnds[0]);
        return result;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0) {
            result.out.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ReadPicture(const GreyPicture& grey) {
    TemporaryPicture file(grey);
    // Sparse text: screens hold labels scattered over panels, not paragraphs.
    ProgramOutput run = RunTesseract({file.path().string(), "-", "-l", "jpn+eng", "--psm", "11"});
    if (run.status != 0) throw std::runtime_error("tesseract failed (exit " + std::to_string(run.status) + ")");
    return run.out;
}

// Characters that are drawn the same and that OCR takes for one another, each to one of its kind.
char32_t OneOfLookAlikes(char32_t c) {
    static const std::map<char32_t, char32_t> lookAlikes = {
        {U'へ', U'ヘ'}, {U'べ', U'ベ'}, {U'ぺ', U'ペ'}, {U'一', U'ー'}, {U'口', U'ロ'}, {U'力', U'カ'},
        {U'工', U'エ'}, {U'二', U'ニ'}, {U'夕', U'タ'}, {U'卜', U'ト'}, {U'八', U'ハ'},
    };
    const auto found = lookAlikes.find(c);
    return found == lookAlikes.end() ? c : found->second;
}

// NFKC with case folded, white space dropped and look-alikes made one, as code points.
std::u32string Comparable(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* folding = icu::Normalizer2::getNFKCCasefoldInstance(status);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    if (U_SUCCESS(status)) {
        icu::UnicodeString folded = folding->normalize(text, status);
        if (U_SUCCESS(status)) text = folded;
    }
    std::u32string result;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (!u_isUWhiteSpace(c)) result.push_back(OneOfLookAlikes(static_cast<char32_t>(c)));
    }
    return result;
}

std::size_t AllowedSlips(std::size_t length) { return length <= 4 ? 0 : length / 5; }

// Whether `text` holds a stretch within `slips` edits of `word` (edit distance against the best
// substring, computed column by column).
bool HoldsNear(const std::u32string& text, const std::u32string& word, std::size_t slips) {
    if (word.empty()) return true;
    std::vector<std::size_t> previous(word.size() + 1), current(word.size() + 1);
    for (std::size_t i = 0; i <= word.size(); ++i) previous[i] = i;
    if (previous[word.size()] <= slips) return true;
    for (char32_t c : text) {
        current[0] = 0;
        for (std::size_t i = 1; i <= word.size(); ++i) {
            const std::size_t substitute = previous[i - 1] + (word[i - 1] == c ? 0 : 1);
            current[i] = std::min({substitute, previous[i] + 1, current[i - 1] + 1});
        }
        if (current[word.size()] <= slips) return true;
        std::swap(previous, current);
    }
    return false;
}

}  // namespace

bool Available() {
    ProgramOutput run = RunTesseract({"--list-langs"});
    return run.status == 0 && run.out.find("\njpn") != std::string::npos;
}

std::string Read(const std::filesystem::path& png) {
    const GreyPicture grey = ReadGrey(png);
    return ReadPicture(grey) + "\n" + ReadPicture(WithoutBackground(grey));
}

std::vector<std::string> Missing(std::string_view text, const std::vector<std::string>& words) {
    const std::u32string comparable = Comparable(text);
    std::vector<std::string> missing;
    for (const std::string& word : words) {
        const std::u32string wanted = Comparable(word);
        if (!HoldsNear(comparable, wanted, AllowedSlips(wanted.size()))) missing.push_back(word);
    }
    return missing;
}

::testing::AssertionResult Shows(const std::filesystem::path& png, const std::vector<std::string>& words) {
    if (!Available())
        return ::testing::AssertionFailure() << "tesseract with its Japanese data is not installed (scripts/setup installs both)";
    std::string text;
    try {
        text = Read(png);
    } catch (const std::exception& error) {
        return ::testing::AssertionFailure() << error.what();
    }
    const std::vector<std::string> missing = Missing(text, words);
    if (missing.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << png.filename().string() << " does not show";
    for (const std::string& word : missing) failure << " \"" << word << "\"";
    return failure << "; OCR read:\n" << text;
}

std::filesystem::path PictureFolder() {
    const char* setting = std::getenv("PLUMETTA_SCREENS");
    std::filesystem::path folder = setting && *setting ? std::filesystem::path(setting) : std::filesystem::path("screens");
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace ScreenText
