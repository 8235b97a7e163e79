// Entry point of every test binary: each run gets its own data and cache folders and the
// time zone the app is used in (UTC+9).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path MakeRunFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plumetta-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // A death test's child is this program started again with our environment: it shares the
    // parent's folder, since it dies before it could remove one of its own.
    const char* inherited = std::getenv("PLUMETTA_TEST_RUN_FOLDER");
    const bool owner = inherited == nullptr || *inherited == '\0';
    const std::filesystem::path root = owner ? MakeRunFolder() : std::filesystem::path(inherited);
    setenv("PLUMETTA_TEST_RUN_FOLDER", root.c_str(), 1);
    setenv("PLUMETTA_DATA", (root / "data").c_str(), 1);
    setenv("PLUMETTA_CACHE", (root / "cache").c_str(), 1);
    setenv("TZ", "Asia/Tokyo", 1);
    int result = RUN_ALL_TESTS();
    if (owner) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    return result;
}
