/*
 * Checks where the engine keeps its data and cache folders and how resources are found below a
 * root. Both depend on process-wide state, namely overrides and environment variables, so the
 * tests change it through scoped helpers that put it back. Path tests clear the override before
 * they let the environment decide. Resource tests share a fixture that points the root into a
 * scratch folder, write files there and load them by relative path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

using Testing::LogCapture;

// Changes environment variables for one scope and restores them at its end. A copy would restore
// the same variables a second time, hence no copying.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

    void Set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first Set of a name records the old value. A test may set a name twice, as the
        // one for the resource root does; recording again would save the test's own value and
        // leave it behind.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            // Copied into a string because the setenv below may invalidate the pointer from
            // getenv. A variable that was not set is kept as nullopt, so that it is unset again
            // instead of left empty.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Permission bits alone: the mask drops the file type, so a folder open only to its owner gives
// 0700. If stat fails, the expectation reports it and the zeroed struct gives 0.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// Creates missing parent folders first, as ofstream would not, and writes in binary so that the
// bytes land unchanged.
void WriteFile(const fs::path& file, const std::string& contents) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

struct FolderCase {
    const char* label;
    // nullopt unsets the variable, while an empty string sets it to an empty value; the cases keep
    // the two apart.
    std::optional<std::string> own;   // PLUMETTA_DATA / PLUMETTA_CACHE, relative to the test folder
    std::optional<std::string> xdg;   // XDG_DATA_HOME / XDG_CACHE_HOME, relative to the test folder
    std::optional<std::string> home;  // HOME, relative to the test folder
    const char* data;                 // expected, relative to the test folder
    const char* cache;
};

class PathsFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(PathsFolderTest, ResolvesInOrderAndCreatesOwnerOnly) {
    const auto& c = GetParam();
    ScopedPaths scratch;
    const fs::path base = scratch.root();
    // ScopedPaths has put overrides in place, and those would win over the environment; clearing
    // them lets the variables decide.
    Paths::SetPersistentDataPath({});
    Paths::SetTemporaryCachePath({});

    // Turns a table value into the variable's value: "own" with suffix "d" becomes `<base>/own/d`,
    // nullopt and the empty string pass through, and "/relative" becomes the relative path
    // "relative". The suffix keeps the data and cache folders apart although one table field feeds
    // both.
    auto under = [&](const std::optional<std::string>& value, const char* suffix) -> std::optional<std::string> {
        if (!value) return std::nullopt;
        if (value->empty() || value->front() != '/') return value->empty() ? *value : (base / *value / suffix).string();
        return value->substr(1);  // "/x" stands for a relative value "x"
    };
    // Every variable of the table is set or unset here, so the settings of the machine running the
    // test do not reach the result.
    ScopedEnvironment environment;
    environment.Set("PLUMETTA_DATA", under(c.own, "d"));
    environment.Set("PLUMETTA_CACHE", under(c.own, "c"));
    environment.Set("XDG_DATA_HOME", under(c.xdg, "d"));
    environment.Set("XDG_CACHE_HOME", under(c.xdg, "c"));
    environment.Set("HOME", under(c.home, ""));

    const fs::path data = Paths::persistentDataPath();
    const fs::path cache = Paths::temporaryCachePath();
    EXPECT_EQ(data, base / c.data);
    EXPECT_EQ(cache, base / c.cache);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::is_directory(cache));
    EXPECT_EQ(Mode(data), 0700u);
    EXPECT_EQ(Mode(cache), 0700u);
}

INSTANTIATE_TEST_SUITE_P(
    Order, PathsFolderTest,
    testing::Values(
        FolderCase{"OwnVariable", "own", "xdg", "home", "own/d", "own/c"},
        FolderCase{"Xdg", std::nullopt, "xdg", "home", "xdg/d/plumetta", "xdg/c/plumetta"},
        FolderCase{"EmptyOwnVariable", "", "xdg", "home", "xdg/d/plumetta", "xdg/c/plumetta"},
        FolderCase{"Home", std::nullopt, std::nullopt, "home", "home/.local/share/plumetta", "home/.cache/plumetta"},
        FolderCase{"RelativeXdgIgnored", std::nullopt, "/relative", "home", "home/.local/share/plumetta",
                   "home/.cache/plumetta"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.label); });

TEST(PathsTest, OverrideWinsAndEmptyClearsIt) {
    ScopedPaths scratch;
    ScopedEnvironment environment;
    environment.Set("PLUMETTA_DATA", (scratch.root() / "fromenv").string());

    Paths::SetPersistentDataPath(scratch.root() / "override");
    // The variable is set as well, so this shows the order of the two; after the override is
    // cleared, the same variable takes effect.
    EXPECT_EQ(Paths::persistentDataPath(), scratch.root() / "override");
    Paths::SetPersistentDataPath({});
    EXPECT_EQ(Paths::persistentDataPath(), scratch.root() / "fromenv");
}

TEST(PathsTest, ScopedPathsUsesAFreshFolderAndRemovesIt) {
    const fs::path before = Paths::persistentDataPath();
    // Copied out because the check for removal comes after `scoped` is gone.
    fs::path root;
    {
        ScopedPaths scoped;
        root = scoped.root();
        EXPECT_EQ(Paths::persistentDataPath(), scoped.persistentDataPath());
        EXPECT_EQ(Paths::temporaryCachePath(), scoped.temporaryCachePath());
        EXPECT_TRUE(fs::is_directory(scoped.persistentDataPath()));
        // A file in a subfolder makes the removal at the end of the scope prove itself on a folder
        // that is not empty.
        WriteFile(scoped.persistentDataPath() / "nested" / "file", "x");
        {
            // Scopes nest: the inner one has its own folder, and its end brings back the outer
            // one's paths, not the defaults.
            ScopedPaths inner;
            EXPECT_NE(Paths::persistentDataPath(), scoped.persistentDataPath());
        }
        EXPECT_EQ(Paths::persistentDataPath(), scoped.persistentDataPath());
    }
    EXPECT_FALSE(fs::exists(root));
    EXPECT_EQ(Paths::persistentDataPath(), before);
}

TEST(PathsTest, UncreatableFolderIsLoggedOnce) {
    ScopedPaths scratch;
    WriteFile(scratch.root() / "file", "not a folder");
    LogCapture capture;
    // A regular file stands where the parent folder would be, so creating "data" below it fails.
    // Both calls below meet the same failure, but only one error may be logged.
    Paths::SetPersistentDataPath(scratch.root() / "file" / "data");
    Paths::persistentDataPath();
    Paths::persistentDataPath();
    EXPECT_EQ(capture.Count(LogType::Error), 1u);
}

TEST(PathsTest, FreeSpaceOfAnExistingFolder) {
    ScopedPaths scratch;
    EXPECT_GT(Paths::FreeSpaceBytes(Paths::temporaryCachePath()), 0u);
    EXPECT_THROW(Paths::FreeSpaceBytes(scratch.root() / "missing"), IOException);
}

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        root = scratch.root() / "resources";
        Resources::SetRoot(root);
    }
    // Runs before the members are destroyed, so the root is reset while the scratch folder still
    // exists, and later tests do not inherit it.
    void TearDown() override { Resources::SetRoot({}); }

    ScopedPaths scratch;
    fs::path root;
};

TEST_F(ResourcesTest, FindsTheFileByPathAndExtensionOrder) {
    WriteFile(root / "Config/ServerList.txt", "txt");
    WriteFile(root / "Config/ServerList.json", "{\"servers\": []}");
    WriteFile(root / "Localize/ja.csv", "key,value");
    // The length is given because the first byte is zero; without it the string would be empty.
    WriteFile(root / "Data/blob.bytes", std::string("\x00\x01\x02", 3));
    WriteFile(root / "Data/plain", "no extension");
    WriteFile(root / "Fonts/Noto Sans.png", "png");
    // A folder with the very name asked for must be passed over in favour of the file with an
    // extension beside it.
    fs::create_directories(root / "Data/Folder");
    WriteFile(root / "Data/Folder.txt", "beside the folder");

    struct Case {
        const char* path;
        const char* name;
        std::string contents;
    };
    // "Config/ServerList" exists as both .txt and .json, and the .json must win; naming the
    // extension picks the other file. The asset's name drops folder and extension either way.
    const Case cases[] = {
        {"Config/ServerList", "ServerList", "{\"servers\": []}"},
        {"Config/ServerList.txt", "ServerList", "txt"},
        {"Localize/ja", "ja", "key,value"},
        {"Data/blob", "blob", std::string("\x00\x01\x02", 3)},
        {"Data/plain", "plain", "no extension"},
        {"Fonts/Noto Sans", "Noto Sans", "png"},
        {"Data/Folder", "Folder", "beside the folder"},
    };
    for (const auto& c : cases) {
        auto asset = Resources::Load(c.path);
        // Has to stop the test, since the lines below dereference the optional.
        ASSERT_TRUE(asset.has_value()) << c.path;
        EXPECT_EQ(asset->name(), c.name) << c.path;
        EXPECT_EQ(asset->text(), c.contents) << c.path;
        EXPECT_EQ(asset->bytes().size(), c.contents.size()) << c.path;
    }
}

TEST_F(ResourcesTest, MissingResourceIsNothingWithoutComplaint) {
    WriteFile(root / "Config/Other.json", "{}");
    fs::create_directories(root / "Config/OnlyFolder");
    LogCapture capture;
    EXPECT_FALSE(Resources::Load("Config/Missing").has_value());
    EXPECT_FALSE(Resources::Load("Config/OnlyFolder").has_value());
    // A written extension is taken as it is: Other.json does not stand in for Other.xml.
    EXPECT_FALSE(Resources::Load("Config/Other.xml").has_value());
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(ResourcesTest, TextDropsTheByteOrderMark) {
    WriteFile(root / "Localize/en.csv", "\xEF\xBB\xBFkey,value");
    auto asset = Resources::Load("Localize/en");
    ASSERT_TRUE(asset.has_value());
    EXPECT_EQ(asset->text(), "key,value");
    // text() skips the mark but bytes() keeps it: 3 bytes of mark and 9 of "key,value" make 12.
    EXPECT_EQ(asset->bytes().size(), 12u);
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootAreRefused) {
    WriteFile(scratch.root() / "outside.json", "secret");
    WriteFile(root / "Config/Inside.json", "inside");
    // The link's own path is well-formed and lies below the root; only its target is outside, so
    // checking the spelling of the path would not catch it.
    fs::create_symlink(scratch.root() / "outside.json", root / "Config/Linked.json");

    // The string with the zero byte needs its length, 13 + 1 + 5 = 19; cut at the zero it would be
    // "Config/Inside", which loads.
    const std::string refused[] = {"../outside", "Config/../../outside", "/etc/passwd", "Config\\Inside",
                                   std::string("Config/Inside\0.json", 19), "", "Config//Inside", "./Config/Inside",
                                   "Config/", (scratch.root() / "outside").string()};
    for (const auto& path : refused) {
        // A new capture for each path, so the count of 1 belongs to that path alone. Unlike a
        // missing resource, a refused path is logged.
        LogCapture capture;
        EXPECT_FALSE(Resources::Load(path).has_value()) << path;
        EXPECT_EQ(capture.Count(LogType::Warning), 1u) << path;
    }
    LogCapture capture;
    EXPECT_FALSE(Resources::Load("Config/Linked").has_value());
    // Shows that the refusals above come from the form of the paths, as the same file loads under
    // its plain path.
    EXPECT_TRUE(Resources::Load("Config/Inside").has_value());
}

TEST_F(ResourcesTest, RootComesFromTheEnvironmentWithoutAnOverride) {
    // Undoes the root from SetUp, which would otherwise hide the variable.
    Resources::SetRoot({});
    ScopedEnvironment environment;
    environment.Set("PLUMETTA_RESOURCES", root.string());
    WriteFile(root / "Config/FromEnv.txt", "env");
    EXPECT_EQ(Resources::root(), root);
    ASSERT_TRUE(Resources::Load("Config/FromEnv").has_value());

    // Without the variable the program's folder decides; from build/bin that is the source tree.
    environment.Set("PLUMETTA_RESOURCES", std::nullopt);
    // On Linux this link names the running program, so the result does not depend on the working
    // directory.
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path beside = exe / "resources";
    // From `/src/build/bin` this gives `/src/resources`. The ".." parts are folded away because
    // path comparison goes by spelling.
    const fs::path sourceTree = (exe / "../../resources").lexically_normal();
    // The folder beside the program comes first if it exists, then the source tree; with neither,
    // the answer is again the one beside the program. The test follows whichever layout it runs
    // in.
    if (fs::is_directory(beside)) EXPECT_EQ(Resources::root(), beside);
    else if (fs::is_directory(sourceTree)) EXPECT_EQ(Resources::root(), sourceTree);
    else EXPECT_EQ(Resources::root(), beside);
}

}  // namespace
}  // namespace Engine
