// In-process sessions of the interpreter: input from a text, output captured.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Game control back to its start-up values with the initial position set up.
class XboardSession : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the main loop over the text until the end of input and returns what it printed. The
    // engine is held out of every search by force mode unless the text itself leaves it.
    std::string run(const std::string& text);
    // The interpreter alone on each word of the text, without the loop's passes; moves are played
    // as the side to move's own (as in force mode). Returns what was printed.
    std::string interpret(const std::string& text);
};
