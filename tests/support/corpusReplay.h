// A fuzzing corpus replayed under the test build's sanitizers: every input that ever found its way
// into the corpus still runs through its session cleanly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// A fuzzing session over one input, as the fuzz target runs it.
using FuzzSession = void (*)(const uint8_t* data, std::size_t size);

// Runs every file of the folder, in the order of their names, through the session, capturing
// what it prints; then check(input, printed) asserts what the session must leave behind. Fails
// the test when the folder is missing or holds no input.
void replayCorpus(const std::filesystem::path& folder, FuzzSession session,
                  const std::function<void(const std::filesystem::path& input,
                                           const std::string& printed)>& check);
