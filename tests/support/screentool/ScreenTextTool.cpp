// screen-text: reads a screen picture's texts back by OCR, for the checks written as scripts.
//
//   screen-text FILE.png            prints the text read
//   screen-text FILE.png WORD...    prints "shows WORD" or "missing WORD" per word; exit 1 when
//                                   one is missing (the text read then goes to stderr)
//
// Matching is tolerant, as ScreenText::Missing says. Exit 2 for bad arguments or a picture or
// OCR that cannot be read.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "tests/support/screen/ScreenText.h"

namespace {

constexpr const char* ScreenTextUsage =
    "usage: screen-text FILE.png [WORD...]\n"
    "Reads the texts a screen picture shows by OCR (tesseract, Japanese and English). Without words it\n"
    "prints what it read; with words it prints \"shows WORD\" or \"missing WORD\" for each and exits 1\n"
    "when one is missing, with the text read on stderr. A word matches with a few slips: none up to\n"
    "four characters, one per five beyond; white space, width and case do not count.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(ScreenTextUsage, stdout);
        return 0;
    }
    if (argc < 2) {
        std::fputs("screen-text: needs a picture (see screen-text --help)\n", stderr);
        return 2;
    }
    std::string text;
    try {
        text = ScreenText::Read(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "screen-text: %s\n", error.what());
        return 2;
    }
    if (argc == 2) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    const std::vector<std::string> words(argv + 2, argv + argc);
    const std::vector<std::string> missing = ScreenText::Missing(text, words);
    for (const std::string& word : words) {
        const bool absent = std::find(missing.begin(), missing.end(), word) != missing.end();
        std::printf("%s %s\n", absent ? "missing" : "shows", word.c_str());
    }
    if (missing.empty()) return 0;
    std::fprintf(stderr, "screen-text: OCR read:\n%s\n", text.c_str());
    return 1;
}
