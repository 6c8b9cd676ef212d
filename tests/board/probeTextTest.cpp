// falconte-probe's move-text commands, as the scripts that use it see them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/board/boardTestSupport.h"

namespace {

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
    std::string input = std::string(c.position) + "\n" + c.command + "\n";
    char path[] = "/tmp/falconteProbeXXXXXX";
    int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(write(descriptor, input.data(), input.size()), ssize_t(input.size()));
    close(descriptor);
    std::string command = std::string(FALCONTE_PROBE) + " < " + path;
    FILE* probe = popen(command.c_str(), "r");
    ASSERT_NE(probe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, probe)) output += buffer;
    pclose(probe);
    unlink(path);
    // The answer to the last line is the last line of output.
    std::size_t end = output.find_last_not_of('\n');
    std::size_t start = output.rfind('\n', end);
    std::string last = output.substr(
        start == std::string::npos ? 0 : start + 1,
        end == std::string::npos ? 0 : end - (start == std::string::npos ? 0 : start + 1) + 1);
    EXPECT_EQ(last, c.answer) << output;
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeText, testing::ValuesIn(probeCases), caseName<ProbeCase>);

}  // namespace
