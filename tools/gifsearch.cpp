// gifsearch: asks the GIF service for a page of GIFs the way the app's sticker picker does (usage
// below).

#include <charconv>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/utility/GiphyUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "framework/core/giphy/GiphyRequester.h"
#include "tools/ToolSupport.h"

namespace {

// Kept to a single line because Parse also throws it as an error message, which main prints after
// the "gifsearch: " prefix.
constexpr const char* usage =
    "usage: gifsearch --base URL [--type gifs|stickers] search WORDS... [--page N] | "
    "gifsearch --base URL [--type gifs|stickers] trending [--page N]";

constexpr const char* help = R"(usage: gifsearch --base URL [--type gifs|stickers] search WORDS... [--page N]
       gifsearch --base URL [--type gifs|stickers] trending [--page N]

Asks the GIF service for a page of GIFs the way the app's sticker picker does, and prints one
tagged GIF address per line (the fixed-width address with is_verified added). The service key
comes from PLUMETTA_GIF_KEY (required, never from the command line). The type is gifs and the
page 0 unless given. Exit codes: 0 done, 1 the request failed, 2 bad arguments.
)";

// Thrown for bad arguments and for an empty service key; main turns it into one line on stderr and
// exit code 2.
struct UsageError {
    std::string message;
};

struct Arguments {
    std::string base;
    GiphyRequester::Type type = GiphyRequester::Type::Gif;
    // False means trending, in which case words stays empty.
    bool search = false;
    std::string words;
    int page = 0;
};

// Takes the text only if the number uses all of it: "12x" stops at the x and is refused, as are an
// empty text, a leading plus, an overflowing number and anything outside 0 to 100000.
int ParsePage(std::string_view text) {
    int page = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), page);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || page < 0 || page > 100000)
        throw UsageError{"the page is a whole number from 0"};
    return page;
}

Arguments Parse(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    Arguments parsed;
    std::size_t i = 0;
    // Options before the command come in name and value pairs, hence the step of two: with "--base
    // URL --type stickers search cat", i goes 0, 2, 4 and stops at "search". A repeated option
    // overwrites the earlier value.
    for (; i < args.size() && args[i].starts_with("--"); i += 2) {
        if (i + 1 >= args.size()) throw UsageError{std::string(args[i]) + " needs a value"};
        if (args[i] == "--base") {
            parsed.base = args[i + 1];
        } else if (args[i] == "--type") {
            if (args[i + 1] == "gifs")
                parsed.type = GiphyRequester::Type::Gif;
            else if (args[i + 1] == "stickers")
                parsed.type = GiphyRequester::Type::Sticker;
            else
                throw UsageError{"the type is gifs or stickers"};
        } else {
            throw UsageError{usage};
        }
    }
    if (parsed.base.empty()) throw UsageError{usage};
    if (!parsed.base.starts_with("http://") && !parsed.base.starts_with("https://"))
        throw UsageError{"the base address is an http or https address"};
    if (i >= args.size() || (args[i] != "search" && args[i] != "trending")) throw UsageError{usage};
    parsed.search = args[i] == "search";
    // After the command, --page may stand before, between or after the words: "search happy --page
    // 2 cat" gives the words "happy cat" and page 2. Trending accepts nothing but --page.
    for (++i; i < args.size(); ++i) {
        if (args[i] == "--page") {
            if (i + 1 >= args.size()) throw UsageError{"--page needs a value"};
            parsed.page = ParsePage(args[++i]);
        } else if (args[i].starts_with("--") || !parsed.search) {
            throw UsageError{usage};
        } else {
            if (!parsed.words.empty()) parsed.words += ' ';
            parsed.words += args[i];
        }
    }
    if (parsed.search && parsed.words.empty()) throw UsageError{"search needs words"};
    return parsed;
}

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << help;
        return 0;
    }
    Arguments args;
    std::string key;
    // The arguments are parsed before the key is looked up, so a bad argument is reported first
    // even when the key is unset too.
    try {
        args = Parse(argc, argv);
        key = Tools::Environment("PLUMETTA_GIF_KEY");
        if (key.empty()) throw UsageError{"set the service key in PLUMETTA_GIF_KEY"};
    } catch (const UsageError& e) {
        std::cerr << "gifsearch: " << e.message << "\n";
        return 2;
    }
    // The one line on stderr is the tool's own.
    Engine::Debug::SetLogEnabled(false);
    // Must come before the requests below, which are passed neither the key nor the base address.
    GiphyRequester::GiphyRequester::SetSettings(GiphyRequester::GiphyRequesterSettings(key, args.base));

    int code = 0;
    try {
        // The two calls order their arguments differently: Search takes the page before the empty
        // braces, Trending after them.
        const auto page = args.search ? Tools::RunToEnd(Tamsine::GiphyUtility::Search(args.type, args.words, args.page, {}))
                                      : Tools::RunToEnd(Tamsine::GiphyUtility::Trending(args.type, {}, args.page));
        for (const auto& url : page.urls) std::cout << url << '\n';
        std::cout.flush();
    } catch (const std::exception& e) {
        std::cerr << "gifsearch: " << Engine::ExceptionMessage(e) << "\n";
        // Sets the code instead of returning, so that Shutdown runs after a failed request as
        // well.
        code = 1;
    }
    Engine::Application::Shutdown();
    return code;
}
