// What the tests of the run log and the failure reports share: reading logs and running the log
// peer program.
#pragma once

#include <string>
#include <vector>

namespace KtLog
{
// The whole file, "" when it cannot be read.
std::string ReadFile(const std::string& inPath);
// This test process's own run log.
std::string OwnLog();
// The part of the own log written since the mark was made.
class Mark
{
public:
    Mark() : mStart(OwnLog().size()) {}
    std::string Since() const { return OwnLog().substr(mStart); }

private:
    size_t mStart;
};
size_t Count(const std::string& inText, const std::string& inNeedle);
// The log folder of the current test's peers.
std::string Folder();
// The log folder of a peer that has not set up its folders.
std::string HomeLogFolder();

struct PeerResult
{
    int mExitCode;
    std::string mOutput; // standard output
};
// Runs kt_log_peer with the steps in the test's peer home and waits for it.
PeerResult RunPeer(const std::vector<std::string>& inSteps);
} // namespace KtLog
