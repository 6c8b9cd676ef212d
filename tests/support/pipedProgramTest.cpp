// The driver of the programs itself: a program that cannot be started says so, with the reason,
// instead of passing for one that runs and prints nothing; one that runs gives back its exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/caseTables.h"
#include "tests/support/pipedProgram.h"

namespace {

namespace fs = std::filesystem;

// A program every system of the tests has, and the arguments that make it end with code 3.
#ifdef _WIN32
const std::string SHELL = "C:\\windows\\system32\\cmd.exe";
const std::vector<std::string> EXIT_3 = {"/c", "exit", "3"};
#else
const std::string SHELL = "/bin/sh";
const std::vector<std::string> EXIT_3 = {"-c", "exit 3"};
#endif

// A path under the temporary folder that nothing has made.
std::string missing(const std::string& name) {
    return (fs::temp_directory_path() / "falconteNothingHere" / name).string();
}

struct StartCase {
    const char* name;
    ProgramLaunch (*launch)();
};

const StartCase failingStarts[] = {
    {"NoSuchProgram", [] { return ProgramLaunch{.executable = missing("falconte")}; }},
    {"NoSuchDirectory",
     [] { return ProgramLaunch{.executable = SHELL, .directory = missing("work")}; }},
    {"NoSuchInputFile",
     [] { return ProgramLaunch{.executable = SHELL, .inputFile = missing("input")}; }},
};

class FailedStart : public testing::TestWithParam<StartCase> {};

TEST_P(FailedStart, SaysWhyAndTakesNothing) {
    PipedProgram program(GetParam().launch());
    EXPECT_FALSE(program.started());
    EXPECT_FALSE(program.error().empty());
    EXPECT_FALSE(program.send("quit"));
    std::string line;
    EXPECT_FALSE(program.readLine(line, 0.2));
    EXPECT_EQ(program.waitExit(1), -1);
}

INSTANTIATE_TEST_SUITE_P(PipedProgram, FailedStart, testing::ValuesIn(failingStarts),
                         caseName<StartCase>);

TEST(PipedProgram, StartedProgramGivesItsExitCode) {
    PipedProgram program({.executable = SHELL, .arguments = EXIT_3});
    ASSERT_TRUE(program.started()) << program.error();
    EXPECT_TRUE(program.error().empty());
    EXPECT_EQ(program.waitExit(30), 3);
}

}  // namespace
