#pragma once

// What a picture of a screen shows as text, read back by OCR (tesseract with its Japanese and
// English data), and a tolerant check that the words a screen must show are there. Tests render a
// screen headless to PNG and ask:
//
//     EXPECT_TRUE(ScreenText::Shows(png, {"エラー", "ネットワークエラー", "OK"}));
//
// OCR misreads now and then, so a word matches where the text read holds it with a few slips:
// none for words of up to four characters, one per five characters beyond. Both sides are compared
// in NFKC with case folded and white space removed, so layout and full-width forms do not matter,
// and characters drawn alike (hiragana へ and katakana ヘ, the long vowel mark and 一) count as one.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace ScreenText {

// Whether tesseract and its Japanese data are installed.
bool Available();

// The text OCR finds in the PNG: the picture read as it is, then again with the background of each
// small block taken out, so light text on dark panels reads as well as dark text on light ones.
// Throws std::runtime_error when the file can't be read or tesseract can't run.
std::string Read(const std::filesystem::path& png);

// Each of `words` that `text` does not hold, in their order.
std::vector<std::string> Missing(std::string_view text, const std::vector<std::string>& words);

// Success when the picture shows every word; otherwise which are missing and the text read.
::testing::AssertionResult Shows(const std::filesystem::path& png, const std::vector<std::string>& words);

// The folder where screen tests leave their pictures for a reader to look at: the setting
// PLUMETTA_SCREENS when set, else "screens" under the current folder. Made when missing.
std::filesystem::path PictureFolder();

}  // namespace ScreenText
