/*
 * Feeds each regular file directly inside a folder to a session function and hands the captured
 * standard output to the caller's check.
 */
#include "tests/support/corpusReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

void replayCorpus(
    const fs::path& folder, FuzzSession session,
    const std::function<void(const fs::path& input, const std::string& printed)>& check) {
    // A failed ASSERT returns from this function only; the calling test runs on.
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    ASSERT_FALSE(inputs.empty()) << folder;
    // directory_iterator gives no fixed order; sorting makes runs repeatable.
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        const std::string data = text.str();
        testing::internal::CaptureStdout();
        session(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        // Capture ends before check runs, so that what check prints is not swallowed.
        const std::string printed = testing::internal::GetCapturedStdout();
        check(input, printed);
    }
}
