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
    const auto root = MakeRunFolder();
    setenv("PLUMETTA_DATA", (root / "data").c_str(), 1);
    setenv("PLUMETTA_CACHE", (root / "cache").c_str(), 1);
    setenv("TZ", "Asia/Tokyo", 1);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return result;
}
