// A program of bin/ started by a test as a real peer process, with its standard input and output
// connected to the test by pipes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace Kt
{
class Child
{
public:
    // Starts bin/<inProgram> (or the program at an absolute path) with the arguments; the test
    // fails when it cannot. Its standard error goes to inErrorFile when one is named. The test
    // ignores SIGPIPE, and a child inherits that unless inDefaultSignals starts it as the
    // launcher and a terminal do: every signal at its default.
    Child(const std::string& inProgram, const std::vector<std::string>& inArgs,
          const std::string& inErrorFile = {}, bool inDefaultSignals = false);
    // Kills the child when it still runs, and reaps it.
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The next line of the child's output without its '\n'; false at the end of the output or
    // when no line came within inTimeoutMs.
    bool ReadLine(std::string& outLine, int inTimeoutMs = 30000);
    // Everything the child writes until it closes its output.
    std::string ReadAll();
    bool Write(const std::string& inText);
    void CloseInput();
    // Stops reading the child's output, as a reader that ends does: its next write finds none.
    void CloseOutput();

    pid_t Pid() const { return mPid; }
    bool Running();
    void Kill(int inSignal);
    // Waits for the end: the exit code, or minus the signal that ended it.
    int Wait();

private:
    pid_t mPid = -1;
    int mIn = -1;  // the child's standard input
    int mOut = -1; // the child's standard output
    std::string mBuffered;
    bool mReaped = false;
    int mStatus = 0;
};

// Runs bin/<inProgram> to its end: its exit code (or minus the signal), its output and, when
// asked, what it wrote to its standard error.
int RunProgram(const std::string& inProgram, const std::vector<std::string>& inArgs,
               std::string* outOutput = nullptr, std::string* outErrors = nullptr);
} // namespace Kt
