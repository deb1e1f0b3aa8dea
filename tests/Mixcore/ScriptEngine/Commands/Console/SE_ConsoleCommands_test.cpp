// The GUI page and tab a script selects, the levels and windows it sets, and the time-code
// transport, mode, rate and program-change options as they reach the console's properties.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
class SE_ConsoleCommands : public KtSE::ConsoleScripts
{
protected:
    void SetUp() override
    {
        KtSE::ConsoleScripts::SetUp();
        // The sender is shared by the properties and not owned by them, so it is set after the
        // base has prepared the console and then records what scripts send.
        DM_PropertyBase::SetMsgSender(&mSender);
    }
    void TearDown() override
    {
        // The shared pointer is cleared before the base tears down, because mSender is a member
        // and dies with the fixture. Left in place, it would point to a destroyed object in the
        // next test.
        DM_PropertyBase::SetMsgSender(nullptr);
        KtSE::ConsoleScripts::TearDown();
    }
    int32_t Page() { return mConsole->mGUIActivePage.GetValue(); }
    // The texts of the records the GUI was sent.
    std::vector<std::string> GUIRecords()
    {
        std::vector<std::string> records;
        // The low 24 bits of a message header carry the property's ID. The mask drops the upper 8
        // bits before the comparison, and messages of other properties are passed over.
        for (const Kt::Kt_Message& message : mSender.mMessages)
            if ((message.mHeader & 0xFFFFFF) == DM_GUICommander(*mConsole).GetPropertyID())
                records.emplace_back(message.mBytes.begin(), message.mBytes.end());
        return records;
    }

    Kt::Kt_RecordingSender mSender;
};

// A script line with the property value it must lead to. The frame-rate test uses it as well,
// where mPage holds the expected rate value.
struct PageCase
{
    const char* mLine;
    int32_t mPage;
};

TEST_F(SE_ConsoleCommands, GUIPageTakesANameByItsBeginningOrAPageNumber)
{
    // Scripts count pages from 1 but the property counts from 0, so "GUIPage 7" gives 6. Case and
    // the hyphen do not matter, a beginning such as "PLU" is enough, and "Patchbay" and "Routing"
    // lead to the same page. The last line passes the name through a variable.
    const PageCase cases[] = {
        {"GUIPage \"Plug-Ins\"", 5},
        {"GUIPage \"plugins\"", 5},
        {"GUIPage \"PLU\"", 5},
        {"GUIPage \"Patchbay\"", 4},
        {"GUIPage \"Routing\"", 4},
        {"GUIPage 1", 0},
        {"GUIPage 7", 6},
        {"GUIPage \"Filing\"", 2},
        {"GUIPage \"Outputs\"", 1},
        {"Set p \"Snap\"\nGUIPage p", 3},
    };
    for (const PageCase& test : cases)
    {
        SCOPED_TRACE(test.mLine);
        // Starting from the same page keeps one case from passing on the result of the one before:
        // "plugins" would otherwise find the 5 that "Plug-Ins" had left.
        mConsole->mGUIActivePage.SetValue(6);
        Run(test.mLine);
        EXPECT_EQ(Page(), test.mPage);
    }
}

TEST_F(SE_ConsoleCommands, AnUnknownTargetLeavesThePageAndIsTraced)
{
    mConsole->mGUIActivePage.SetValue(3);
    // The lines cover an unknown name, the first number past the last page, and 0 with a tab step.
    // In the last one the bad page must hold back the tab step too.
    for (const char* line : {"GUIPage \"Mixer\"", "GUIPage 8", "GUIPage 0 1"})
    {
        SCOPED_TRACE(line);
        EXPECT_NE(Run(line).find("GUIPage target not recognized: '"), std::string::npos);
        EXPECT_EQ(Page(), 3);
        EXPECT_TRUE(GUIRecords().empty()) << "no tab record for a page not changed";
    }
}

TEST_F(SE_ConsoleCommands, ATabStepGoesToTheGUIAfterThePage)
{
    Run("GUIPage \"Snapshots\" -1");
    EXPECT_EQ(Page(), 3);
    // The fields are set apart by carriage returns and the third is the script's step, -1. The
    // length 12 is given because the record ends in a zero byte, which a string built from the
    // bare literal would lose.
    EXPECT_EQ(GUIRecords(), std::vector<std::string>{std::string("\r1\r0\r-1\r0\r0\0", 12)});
}

TEST_F(SE_ConsoleCommands, MonitorAndHeadphoneLevelsKeepTenthsOfADecibel)
{
    // The levels are stored in tenths and the rest is cut off, not rounded: -12.38 becomes -123,
    // where rounding would give -124, and -6.55 becomes -65.
    Run("SetMonitorGain -6.55\nSetHeadphonesGain -12.38");
    EXPECT_EQ(mConsole->mMonitorLevel.GetValue(), -65);
    EXPECT_EQ(mConsole->mHeadphoneLevel.GetValue(), -123);
}

TEST_F(SE_ConsoleCommands, TheMixToMonitorsAndThePlugInWindowFollowTheirFlags)
{
    Run("MixToMonitors 1\nZoomEffect 1");
    EXPECT_TRUE(DM_MixToHeadphones(*mConsole).GetValue());
    EXPECT_TRUE(DM_RackPlugInWindowIsShowing(*mConsole).GetValue());
    // The flags are taken back in a second run, so a command that could merely switch on, or that
    // ignored its argument, would fail.
    Run("MixToMonitors 0\nZoomEffect 0");
    EXPECT_FALSE(DM_MixToHeadphones(*mConsole).GetValue());
    EXPECT_FALSE(DM_RackPlugInWindowIsShowing(*mConsole).GetValue());
}

class SE_TimeCodeCommands : public KtSE::ConsoleScripts
{
protected:
    // 0 stopped, 1 paused, 2 running.
    int32_t GeneratorState() { return mConsole->mMTCGenerateState.GetValue(); }
};

TEST_F(SE_TimeCodeCommands, TheTransportRunsOnlyWhileTheModeIsGenerate)
{
    // In read mode, value 1, the resume is ignored and the generator stays at 0. The same word
    // after the change to generate, value 2, starts it.
    Run("MTCMode \"read\"\nMTC \"Resume\"");
    EXPECT_EQ(mConsole->mMTCMode.GetValue(), 1);
    EXPECT_EQ(GeneratorState(), 0) << "the transport is the generator's alone";
    Run("MTCMode \"Generate\"\nMTC \"Resume\"");
    EXPECT_EQ(mConsole->mMTCMode.GetValue(), 2);
    EXPECT_EQ(GeneratorState(), 2);
    Run("MTC \"pause\"");
    EXPECT_EQ(GeneratorState(), 1);
    Run("MTC \"start\"");
    EXPECT_EQ(GeneratorState(), 2);
    // The generator is running when the mode changes, so the 0 that follows comes from the mode
    // command itself and not from a transport command.
    Run("MTCMode \"off\"");
    EXPECT_EQ(mConsole->mMTCMode.GetValue(), 0);
    EXPECT_EQ(GeneratorState(), 0) << "leaving generate stops the generator";
}

TEST_F(SE_TimeCodeCommands, FrameRatesAndTheChaseReachTheirProperties)
{
    // The optional second argument picks a variant of the rate: 30 alone gives 3, 30 with 1 gives
    // 2.
    const PageCase cases[] = {{"MTCFrameRate 30", 3},
                              {"MTCFrameRate 30 1", 2},
                              {"MTCFrameRate 25 1", 1},
                              {"MTCFrameRate 24", 0}};
    for (const PageCase& test : cases)
    {
        SCOPED_TRACE(test.mLine);
        Run(test.mLine);
        EXPECT_EQ(mConsole->mMTCFrameRate.GetValue(), test.mPage);
    }
    Run("MTCChase 1");
    EXPECT_TRUE(DM_IsChasingTimeCode(*mConsole).GetValue());
    Run("MTCChase 0");
    EXPECT_FALSE(DM_IsChasingTimeCode(*mConsole).GetValue());
}

TEST_F(SE_TimeCodeCommands, AProgramChangeChannelOutsideOneToSixteenSwitchesTheOptionOff)
{
    // Scripts count MIDI channels from 1 to 16 and the property from 0 to 15, so 10 is stored as
    // 9.
    Run("MIDIProgramChange \"send\" 10");
    EXPECT_TRUE(mConsole->mMIDIRecallOutputOn.GetValue());
    EXPECT_EQ(mConsole->mMIDIRecallOutputChannel.GetValue(), 9);
    for (const char* line : {"MIDIProgramChange \"send\" 0", "MIDIProgramChange \"send\" 17"})
    {
        SCOPED_TRACE(line);
        // The option is switched on again for each line, since the previous line has turned it off
        // and would hide a command that does nothing.
        mConsole->mMIDIRecallOutputOn.SetValue(true);
        Run(line);
        EXPECT_FALSE(mConsole->mMIDIRecallOutputOn.GetValue());
        EXPECT_EQ(mConsole->mMIDIRecallOutputChannel.GetValue(), 9) << "the channel is kept";
    }
    // "recall" has its own switch and channel. The send option, off since the loop, must stay off.
    Run("MIDIProgramChange \"recall\" 16");
    EXPECT_TRUE(mConsole->mMIDIControlSwitch.GetValue());
    EXPECT_EQ(mConsole->mMIDIControlChannel.GetValue(), 15);
    EXPECT_FALSE(mConsole->mMIDIRecallOutputOn.GetValue());
}

class SE_ShowFileCommands : public KtSE::ConsoleScripts
{
protected:
    void SetUp() override
    {
        KtSE::ConsoleScripts::SetUp();
        // The script engine is global and gets the console's file operations by pointer. LoadShow
        // and SaveShow reach the console through them.
        gSE_ScriptEngine.SetFileOperations(&mConsole->GetFileOperations());
        Cmn_String shows;
        ASSERT_TRUE(gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, true));
        mTour = std::filesystem::path(shows.c_str()) / "Tour";
        // A folder left by an earlier run is cleared first, so a show file found later was written
        // by the test itself.
        std::filesystem::remove_all(mTour);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(mTour);
        // The engine outlives the fixture, so its pointer is taken back before the base tears the
        // console down.
        gSE_ScriptEngine.SetFileOperations(nullptr);
        KtSE::ConsoleScripts::TearDown();
    }
    // The input that scripts address as "FOH Analog" 1, with its gain in tenths of a decibel: 3 in
    // a script reads as 30 here.
    int32_t AnalogGain() { return mConsole->GetNthInputGainControl(106)->GetValue(); }

    std::filesystem::path mTour;
};

TEST_F(SE_ShowFileCommands, AShowSavedByAScriptLoadsItsSettingsBack)
{
    Run("SetInputGain \"FOH Analog\" 1 -6\nSaveShow \"Tour\" \"Night 1\"");
    ASSERT_TRUE(std::filesystem::is_regular_file(mTour / "Night 1.kro"))
        << "the save makes the show folder";
    // The gain is moved away from the saved -6 first, so the -60 after the load can come from
    // nowhere but the show file.
    Run("SetInputGain \"FOH Analog\" 1 3");
    ASSERT_EQ(AnalogGain(), 30);
    // The variable starts at 5, a value the load never gives, so reading 0 afterwards proves that
    // the command set it.
    Run("Set ok 5\nLoadShow \"Tour\" \"Night 1\" ok");
    EXPECT_EQ(AnalogGain(), -60);
    EXPECT_EQ(Variable("ok").AsInteger(), 0) << "the same configuration needs no restart";

    // Saved again under its name, the show is overwritten.
    Run("SetInputGain \"FOH Analog\" 1 2\nSaveShow \"Tour\" \"Night 1\"\n"
        "SetInputGain \"FOH Analog\" 1 0\nLoadShow \"Tour\" \"Night 1\"");
    // The 20 comes from the second save. A load that did nothing would leave 0, and a save that
    // kept the old file would bring back -60.
    EXPECT_EQ(AnalogGain(), 20);
}

TEST_F(SE_ShowFileCommands, AShowThatIsNotThereOrOutsideTheShowsFolderIsNotLoaded)
{
    Run("SaveShow \"Tour\" \"Night 1\"");
    const std::string trace = Run("Set ok 5\nLoadShow \"Tour\" \"Missing\" ok\n"
                                  "SaveShow \"..\" \"Escape\"\nLoadShow \"..\" \"Tour/Night 1\"");
    EXPECT_NE(trace.find("Couldn't find the show Tour\\Missing"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Couldn't save the show ..\\Escape"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Couldn't find the show ..\\Tour/Night 1"), std::string::npos) << trace;
    EXPECT_EQ(Variable("ok").AsInteger(), 0) << "the variable is set after the warning";
    // The folder two levels above the show is where ".." would have led, so nothing may have been
    // written there.
    EXPECT_FALSE(std::filesystem::exists(mTour.parent_path().parent_path() / "Escape.kro"));
}

// The console's file operations with a load that restarts the system into another configuration,
// as one that needs another configuration does: the auto-saver is off after it.
class RestartingLoads : public DM_IF_FileOperations
{
public:
    // Calls are passed on to the real operations, which are held by reference and must outlive
    // this object.
    explicit RestartingLoads(DM_IF_FileOperations& inReal) : mReal(inReal) {}
    DM_SharedConsole& GetSharedConsole() override { return mReal.GetSharedConsole(); }
    EDM_ShowPath GetShowPath(const Cmn_String& inFolder, const Cmn_String& inShow,
                             Cmn_String& outPath) override
    {
        return mReal.GetShowPath(inFolder, inShow, outPath);
    }
    bool SaveShow(const Cmn_String& inPath) override { return mReal.SaveShow(inPath); }
    bool LoadShow(const Cmn_String& inPath) override
    {
        // The flag is raised before the real load, so the auto-saver already reads as off while
        // the show loads. It is not lowered again.
        mRestarted = true;
        return mReal.LoadShow(inPath);
    }
    bool IsAutoSaveEnabled() override { return !mRestarted; }

private:
    DM_IF_FileOperations& mReal;
    bool mRestarted = false;
};

// The engine saves its state only once the program has initialised it, with a monitor.
class SilentMonitor : public IF_ScriptEngineMonitor
{
public:
    void SetTraceProgress(bool) override {}
    void SetTraceExecution(bool) override {}
    void SetStopOnFailure(bool) override {}
    void OnStateChanged(ESE_State) override {}
    void OnMessage(const Cmn_String&) override {}
    void OnError(const Cmn_String&) override {}
};

TEST_F(SE_ShowFileCommands, ALoadThatRestartsTheSystemSaysSoAndSavesTheScriptsState)
{
    SilentMonitor monitor;
    gSE_ScriptEngine.Init(&monitor);
    Cmn_String state;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(state, eLS_Folder_AutoSave, true));
    const std::filesystem::path stateFile =
        std::filesystem::path(state.c_str()) / "ScriptEngine.State";
    // A state file from an earlier run would satisfy the last check by itself. The later assertion
    // also shows that saving a show does not write it.
    std::filesystem::remove(stateFile);
    Run("SaveShow \"Tour\" \"Night 1\"");
    ASSERT_FALSE(std::filesystem::exists(stateFile));
    RestartingLoads restarting(mConsole->GetFileOperations());
    // This replaces the operations that SetUp installed, so the same LoadShow command now meets a
    // restart and sets the variable to 1 instead of 0.
    gSE_ScriptEngine.SetFileOperations(&restarting);
    Run("Set ok 5\nLoadShow \"Tour\" \"Night 1\" ok");
    EXPECT_EQ(Variable("ok").AsInteger(), 1);
    EXPECT_TRUE(std::filesystem::exists(stateFile)) << "the script goes on after the restart";
    std::filesystem::remove(stateFile);
    // The monitor is a local of this test, so the engine is detached before it goes out of scope.
    gSE_ScriptEngine.Detach();
}
} // namespace
