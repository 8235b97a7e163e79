/*
 * Checks an INI reader that parses lines, given directly or read from a file, into ordered
 * sections of key and value pairs. Lookups by section and key return text or converted numbers and
 * booleans, falling back to empty, zero or false instead of failing. Lines that are too long or
 * too slow to match are skipped with a warning, which LogCapture records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "framework/core/IniFile.h"
#include "tests/support/LogCapture.h"

namespace Brivel {
namespace {

using Engine::Testing::LogCapture;
using Strings = std::vector<std::string>;

TEST(IniFileTest, LinesBecomeSectionsAndPairs) {
    LogCapture log;
    // The two characters of "w=" bring this to exactly MaxLineBytes; the copy with one more "v" is
    // one byte over.
    const std::string longest = "w=" + std::string(IniFile::MaxLineBytes - 2, 'v');
    const IniFile ini(Strings{"a=1", "[s]", "b = two ; note", "c=x;y", ";comment", "  [ t ]  ", "d", "", "[a=b]",
                              "[s]", "e=again", longest + "v", longest,
                              // Blanks the pair expression backtracks over quadratically.
                              std::string(32000, ' '), "[u]", "f=after"});
    // The unnamed section holds pairs that precede the first header. The bare "d" is neither
    // header nor pair and creates nothing.
    EXPECT_EQ(ini.GetSections(), (Strings{"", "s", "t", "u"}));
    EXPECT_EQ(ini.GetValue("", "a"), "1");
    // A semicolon after a blank starts a comment, while the one inside "x;y" belongs to the value.
    EXPECT_EQ(ini.GetValue("s", "b"), "two");
    EXPECT_EQ(ini.GetValue("s", "c"), "x;y");
    // A pair line wins over a section line; a repeated section goes on where it was.
    EXPECT_EQ(ini.GetKeys("t"), (Strings{"[a"}));
    // "[a=b]" splits at the equals sign into "[a" and "b]", and lands in t, the section open at
    // that point.
    EXPECT_EQ(ini.GetValue("t", "[a"), "b]");
    EXPECT_EQ(ini.GetKeys("s"), (Strings{"b", "c", "e", "w"}));
    EXPECT_TRUE(ini.GetKeys("d").empty());

    // A line over the length cap is skipped; one at the cap is read. A match that runs too long
    // skips its line, and reading goes on.
    EXPECT_EQ(ini.GetValue("s", "w"), longest.substr(2));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "IniFile: line 12 is longer than 65536 bytes"));
    EXPECT_FALSE(log.Contains("line 13"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "IniFile: line 14 took too long to match"));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    EXPECT_EQ(ini.GetValue("u", "f"), "after");
}

TEST(IniFileTest, ValuesSplitAtTheFirstEqualsAndLaterPairsReplaceEarlierOnes) {
    const IniFile ini(Strings{"url = http://x/?a=b ; where", "k=1", "k=2", "empty=", "  spaced name  =  v  "});
    EXPECT_EQ(ini.GetValue("", "url"), "http://x/?a=b");
    EXPECT_EQ(ini.GetValue("", "k"), "2");
    EXPECT_EQ(ini.GetValue("", "empty"), "");
    EXPECT_EQ(ini.GetValue("", "spaced name"), "v");
    // The replaced key k is listed once, at its first position.
    EXPECT_EQ(ini.GetKeys(""), (Strings{"url", "k", "empty", "spaced name"}));
}

TEST(IniFileTest, TypedValues) {
    const IniFile ini(Strings{"[n]", "int= 42 ", "neg=-7", "plus=+3", "big=99999999999", "word=abc", "half=1.5",
                              "exp=-2.5e3", "yes= True ", "no=false", "one=1"});
    struct IntCase {
        const char* key;
        int expected;
    };
    // Conversion takes the whole trimmed value or gives 0: "1.5" is not cut down to 1, and
    // 99999999999 does not fit an int.
    const IntCase ints[] = {{"int", 42}, {"neg", -7}, {"plus", 3}, {"big", 0}, {"word", 0}, {"half", 0}, {"missing", 0}};
    for (const auto& c : ints)
        EXPECT_EQ(ini.GetInt("n", c.key), c.expected) << c.key;
    EXPECT_FLOAT_EQ(ini.GetFloat("n", "half"), 1.5f);
    EXPECT_DOUBLE_EQ(ini.GetDouble("n", "exp"), -2500.0);
    EXPECT_DOUBLE_EQ(ini.GetDouble("n", "int"), 42.0);
    EXPECT_EQ(ini.GetFloat("n", "word"), 0.0f);
    EXPECT_TRUE(ini.GetBoolean("n", "yes"));
    EXPECT_FALSE(ini.GetBoolean("n", "no"));
    // "1" does not count as true, though "True" does.
    EXPECT_FALSE(ini.GetBoolean("n", "one"));
    EXPECT_FALSE(ini.GetBoolean("n", "missing"));
}

TEST(IniFileTest, MissingSectionsAndNamesReadAsEmpty) {
    const IniFile ini(Strings{"[s]", "a=1"});
    EXPECT_EQ(ini.GetValue("nope", "a"), "");
    EXPECT_EQ(ini.GetValue("s", "nope"), "");
    EXPECT_EQ(ini.GetInt("nope", "a"), 0);
    EXPECT_TRUE(ini.GetKeys("nope").empty());
    EXPECT_TRUE(ini.GetContents("nope")->empty());
}

TEST(IniFileTest, ContentsAreTheReadersOwnMap) {
    IniFile ini(Strings{"[s]", "a=1"});
    ini.GetContents("s")->Set("b", "2");
    EXPECT_EQ(ini.GetValue("s", "b"), "2");
    // For an unknown section the returned map is not attached to the reader, so what is set here
    // is lost.
    ini.GetContents("nope")->Set("c", "3");
    EXPECT_EQ(ini.GetValue("nope", "c"), "");
}

TEST(IniFileTest, ReadsFilesAsUtf8Lines) {
    // The process id keeps test processes running at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("ini-" + std::to_string(::getpid()) + ".ini");
    // Begins with a byte order mark, which must not become part of the first key, and mixes CRLF,
    // CR and LF endings. CRLF counts as one ending, which makes the long line number 4.
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBFname=\xE5\x80\xA4\r\n[s]\rk=v\nlong=" << std::string(70000, 'x')
                                          << "\nafter=1\n";
    LogCapture log;
    const IniFile ini(file);
    std::filesystem::remove(file);
    EXPECT_EQ(ini.GetValue("", "name"), "値");
    EXPECT_EQ(ini.GetValue("s", "k"), "v");
    EXPECT_EQ(ini.GetValue("s", "long"), "");
    EXPECT_EQ(ini.GetValue("s", "after"), "1");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "IniFile: line 4 of '" + file.string() + "' is longer than"));
    // The file is gone by now. The lookups above worked because the constructor had read
    // everything; opening it again throws.
    EXPECT_THROW(IniFile{file}, Engine::IOException);
}

}  // namespace
}  // namespace Brivel
