// falconte-probe's move-text commands, as the scripts that use it see them.
#include <gtest/gtest.h>

#include <string>

#include "tests/board/boardTestSupport.h"
#include "tests/support/pipedProgram.h"

namespace {

// One exchange with the probe program: a position line, a command, and the exact JSON text
// expected back.
struct ProbeCase {
    const char* name;
    const char* position;  // "position ..." line, or "" for the start position
    const char* command;
    const char* answer;
};

const ProbeCase probeCases[] = {
    {"ParseCoordinate", "", "parse e2e4", "{\"move\":\"e2e4\",\"flags\":24,\"promo\":0}"},
    {"ParseAlgebraic", "", "parse Nf3", "{\"move\":\"g1f3\",\"flags\":0,\"promo\":0}"},
    {"ParseNothing", "", "parse Pe4", "{\"move\":null}"},
    {"ParsePromotion", "position fen 4r2k/3P4/8/8/8/8/8/4K3 w - -", "parse dxe8=N",
     "{\"move\":\"d7e8n\",\"flags\":49,\"promo\":2}"},
    {"FormatKnight", "", "format g1f3", "{\"san\":\"Nf3\"}"},
    {"FormatPromotionCheck", "position fen 4r2k/3P4/8/8/8/8/8/4K3 w - -", "format d7e8q",
     "{\"san\":\"dxe8=Q+\"}"},
};

class ProbeText : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeText, AnswersOneJsonLine) {
    const ProbeCase& c = GetParam();
    // An empty position field still sends its newline, so the program then meets a blank line
    // before the command.
    std::string input = std::string(c.position) + "\n" + c.command + "\n";
    std::string output = runToEnd({.executable = FALCONTE_PROBE}, input, 60);
    // The answer to the last line is the last line of output.
    std::size_t end = output.find_last_not_of('\n');
    // Trailing newlines are skipped first, then the newline before the last line is sought. For
    // "a\nb\n" end is 2 and start is 1, which gives "b"; with no newline before it the line starts
    // at 0, and output that is empty or only newlines gives an empty string.
    std::size_t start = output.rfind('\n', end);
    std::string last = output.substr(
        start == std::string::npos ? 0 : start + 1,
        end == std::string::npos ? 0 : end - (start == std::string::npos ? 0 : start + 1) + 1);
    EXPECT_EQ(last, c.answer) << output;
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeText, testing::ValuesIn(probeCases), caseName<ProbeCase>);

}  // namespace
