// A program for the web build's test runner (run-wasm.js) to run in the
// browser: it ends in the way its first argument names, so runner_test.sh can
// check that the status and the output come through as they are.
//
//   exit_probe exit N       prints a line to each stream, then std::exit(N)
//   exit_probe return N     returns N from main
//   exit_probe abort        std::abort()
//   exit_probe trap         an unreachable instruction
//   exit_probe args A...    prints each argument between brackets
//   exit_probe env NAME     prints NAME's value, or "(unset)"
//   exit_probe partial      leaves its last line without a newline
//   exit_probe [--gtest_*]  the GoogleTest cases below
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Probe, Passes)
{
    EXPECT_EQ(4, 2 + 2);
}

// Run by name only: it must fail.
TEST(Probe, FailsAnAssertion)
{
    const int two = std::atoi("2");
    EXPECT_EQ(5, two + 2) << "a failure on purpose";
}

int Number(const char* text)
{
    return text == nullptr ? -1 : std::atoi(text);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    const char* operand = argc > 2 ? argv[2] : nullptr;
    if (command == "exit") {
        std::printf("exiting with %d\n", Number(operand));
        std::fprintf(stderr, "to standard error\n");
        std::exit(Number(operand));
    }
    if (command == "return")
        return Number(operand);
    if (command == "abort")
        std::abort();
    if (command == "trap")
        __builtin_trap();
    if (command == "args") {
        for (int i = 2; i < argc; ++i)
            std::printf("[%s]\n", argv[i]);
        return 0;
    }
    if (command == "env") {
        const char* value = operand == nullptr ? nullptr : std::getenv(operand);
        std::printf("%s\n", value == nullptr ? "(unset)" : value);
        return 0;
    }
    if (command == "partial") {
        std::printf("a whole line\nno newline");
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
