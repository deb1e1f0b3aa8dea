// What the tests of the run log and the failure reports share: reading logs and running the log
// peer program.
#pragma once

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Platform/Plt_MessageBox.h"

#include <gtest/gtest.h>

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
// The console home of the current test's peers.
std::string PeerHomeFolder();
// The log folder of a peer that has not set up its folders.
std::string HomeLogFolder();

struct PeerResult
{
    int mExitCode;
    std::string mOutput; // standard output
    std::string mError;  // standard error, when it had a file of its own
};
// Runs kt_log_peer with the steps in the test's peer home and waits for it. Standard error goes to
// a file of its own, or with inJoinError into standard output's (as 2>&1 does).
PeerResult RunPeer(const std::vector<std::string>& inSteps, bool inJoinError = false);

// A test of what reports write to the own log: terminal echo off, test level 0 unless the test
// sets another, and message boxes answered by a scripted box.
template <class Box = Plt_ScriptedMessageBox> class ReportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Cmn_Log::TraceInTerminal = false;
        Cmn_TestSupport::SetTestModeLevel(0);
        mPrevious = Plt_SetMessageBoxBackend(&mBox);
        mMark = Mark();
    }
    void TearDown() override
    {
        Plt_SetMessageBoxBackend(mPrevious);
        Cmn_TestSupport::SetTestModeLevel(0);
    }

    Box mBox;
    Plt_MessageBoxBackend* mPrevious = nullptr;
    Mark mMark;
};
} // namespace KtLog
