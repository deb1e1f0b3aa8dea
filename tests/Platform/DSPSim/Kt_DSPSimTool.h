// Runs kestro-dspsim, the simulated cards' tool, for tests that look at the cards from outside.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kt
{
class Child;

// Runs the tool to its end: its exit code, and what it wrote to either output.
int DSPSimTool(const std::vector<std::string>& inArgs, std::string* outOutput = nullptr);
// What "dump" with the arguments prints; a failing dump fails the test.
std::string DSPSimDump(const std::vector<std::string>& inArgs);

// A test on the cards of the ready configuration foh-two-card, made by the tool and removed
// after the test, with peer programs that answer in lines.
class DSPSimToolTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The peer's next line; a peer that says nothing fails the test.
    static std::string Line(Child& ioChild);
};
} // namespace Kt
