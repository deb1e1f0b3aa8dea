// A script engine over a scripts folder of the test's own home, its trace in a file there, with
// the test commands registered.
#pragma once

#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Platform/Plt_SystemActions.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace KtSE
{
// The engine's set-up and clean-up, for fixtures that have another base.
class ScriptHarness
{
protected:
    void BeginScripts();
    void EndScripts();

    // Writes a script file into the scripts folder.
    void WriteScript(const std::string& inName, const std::string& inText) const;
    // The trace written so far.
    std::string TraceText() const;
    // Loads the script and runs its lines to its end; false when it does not load.
    bool RunScript(const std::string& inText);
    // Runs the loaded script to its end, bounded by 30 s rather than by turns, for commands that
    // wait on the clock or on a peer: inBetweenTurns runs before each turn, and inAnswer serves
    // what the lines asked of a peer (true when it answered something). A turn that moved nothing
    // and had nothing answered gives the clock a millisecond. False when the bound ran out.
    bool RunTimed(const std::function<void(int)>& inBetweenTurns = {},
                  const std::function<bool()>& inAnswer = {});

    std::string mScripts;
    std::string mTracePath;
    // A script error shows the trace in the editor: the desktop is asked nothing here.
    Plt_RecordingSystemActions mDesktop;
};

class ScriptFixture : public testing::Test, protected ScriptHarness
{
protected:
    void SetUp() override { BeginScripts(); }
    void TearDown() override { EndScripts(); }

    // Each loaded command as "<script> <line>: <words...>", one a line.
    std::string Listing() const;
};
} // namespace KtSE
