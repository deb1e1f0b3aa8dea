// The start-up script across processes: a real Mixcore started stand-alone with "AutoRun.txt" in
// its script folder runs it once the console is complete. A script that sets a fader by its name
// in dB does so as a client's request of the scaled value would: a client is told once.
// A script that never ends runs in the engine's slices beside the console: a client's request is
// served and told meanwhile, and the stop command ends the script. A script that suspends and is
// killed resumes at the next start, at its next line with the globals it saved. A script's
// snapshots reach the shared list that another process reads under the snapshots lock. A show a
// script saves and loads back is what a client reads, and the page it turns to reaches the GUI.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "Mixcore/ScriptEngine/IF_ScriptEngine.h"
#include "Shared/LS_FolderFinder.h"
#include "Storage/St_Document.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
class DM_StartUpScriptProcess : public testing::Test
{
protected:
    // Starts the program with the start-up script.
    void Start(const std::string& inScript)
    {
        KtMixcore::WriteScript("AutoRun.txt", inScript);
        ASSERT_TRUE(mMixcore.Start(KtMixcore::ProgramInHome()));
        const void* image = DM_OpenConsoleImage(mBlock);
        ASSERT_NE(image, nullptr);
        mConsole = std::make_unique<DM_SharedConsole>(image);
        ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
        mGUI = std::make_unique<Kt::DMClientPeer>("GUI");
        mGUI->ReadUntil("text " + std::to_string(mConsole->mClientSync.GetPropertyID()) + " ''");
    }
    void TearDown() override
    {
        unsetenv("KESTRO_KEYS_HELD");
        mGUI.reset();
        EXPECT_EQ(mMixcore.Quit(), 0);
        if (HasFailure())
            mMixcore.PrintLines();
    }
    // What the client was told up to a marker sent after the requests so far.
    std::vector<std::string> UntilMarker()
    {
        const uint32_t messenger = mConsole->mMessengers[0].GetPropertyID();
        const std::string marker = "marker " + std::to_string(++mMarkers);
        mGUI->Send(DM_ClientRequest::Text(messenger, kClientMask_GUI, marker.c_str()));
        return mGUI->ReadUntil("text " + std::to_string(messenger) + " '" + marker + "'");
    }
    // The notifications of the property among what the client was told.
    static long Notifications(const std::vector<std::string>& inTold,
                              const DM_PropertyBase& inProperty)
    {
        const std::string id = std::to_string(inProperty.GetPropertyID());
        return std::count_if(inTold.begin(), inTold.end(),
                             [&](const std::string& inLine) {
                                 return inLine == "plain " + id ||
                                        inLine.rfind("value " + id + " ", 0) == 0;
                             });
    }
    ESE_State State() const { return mConsole->GetImageValue(mConsole->mScriptEngineState); }

    KtMixcore::Process mMixcore;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
    std::unique_ptr<Kt::DMClientPeer> mGUI;
    int32_t mMarkers = 0;
};

TEST_F(DM_StartUpScriptProcess, AStartUpScriptSetsAFaderAsAClientsRequestWould)
{
    // Held at the start, the P key leaves the script paused until the client is there.
    setenv("KESTRO_KEYS_HELD", "p", 1);
    ASSERT_NO_FATAL_FAILURE(Start("SetStripControl \"ch\" 3 \"Fader\" -10.5\n"));
    ASSERT_TRUE(mMixcore.WaitForTrace("Paused script 'AutoRun.txt'"));
    const DM_Property<int32_t>& fader = mConsole->mStrips.mMicLineStrips[2].mFader;
    UntilMarker();
    EXPECT_EQ(State(), eSE_State_Paused);
    ASSERT_NE(mConsole->GetImageValue(fader), -105);

    const size_t mark = mMixcore.LineCount();
    mGUI->Send(DM_ClientRequest::Set(mConsole->mCommanders[0].GetPropertyID(),
                                     DM_Command{9, 9, {0, 0, 0}}));
    ASSERT_TRUE(mMixcore.WaitForTraceSince(mark, "Resumed script 'AutoRun.txt'"));
    // The script's one line runs in the engine's next slice, and its end leaves the engine Loaded.
    ASSERT_TRUE(Kt::WaitUntil([&] { return State() == eSE_State_Loaded; }, KtMixcore::kLineBound));
    const std::vector<std::string> told = UntilMarker();
    EXPECT_EQ(mConsole->GetImageValue(fader), -105);
    EXPECT_EQ(Notifications(told, fader), 1) << testing::PrintToString(told);
}

TEST_F(DM_StartUpScriptProcess, AnEndlessStartUpScriptLeavesTheConsoleServingAndStopEndsIt)
{
    ASSERT_NO_FATAL_FAILURE(Start("Repeat\nUntil 0\n"));
    ASSERT_TRUE(mMixcore.WaitForTrace("Started script 'AutoRun.txt'"));
    UntilMarker();
    EXPECT_EQ(State(), eSE_State_Running);

    // The event thread serves a client between the script's slices.
    const DM_Property<int32_t>& fader = mConsole->mStrips.mMicLineStrips[0].mFader;
    mGUI->Send(DM_ClientRequest::Set(fader.GetPropertyID(), int32_t(-150)));
    const std::vector<std::string> told = UntilMarker();
    EXPECT_EQ(mConsole->GetImageValue(fader), -150);
    EXPECT_EQ(Notifications(told, fader), 1) << testing::PrintToString(told);
    EXPECT_EQ(State(), eSE_State_Running);

    const size_t mark = mMixcore.LineCount();
    mGUI->Send(DM_ClientRequest::Set(mConsole->mCommanders[0].GetPropertyID(),
                                     DM_Command{9, 10, {0, 0, 0}}));
    const std::vector<std::string> stopped = UntilMarker();
    EXPECT_TRUE(mMixcore.WaitForTraceSince(mark, "Stopped script 'AutoRun.txt'"));
    EXPECT_EQ(State(), eSE_State_Loaded);
    EXPECT_EQ(Notifications(stopped, mConsole->mScriptEngineState), 1)
        << testing::PrintToString(stopped);
}

// The rack commands that go through the server console itself reach it in the program: config
// mode, and a tap of the tap tempo, which tells the GUI where to switch tap tempo on while it is
// off; stand-alone a wait for a rack state ends at once.
TEST_F(DM_StartUpScriptProcess, AStartUpScriptsRackCommandsReachTheServerConsole)
{
    ASSERT_NO_FATAL_FAILURE(Start("ConfigMode 1\nSetTapTempo 90\nEnableTapTempo 1\n"
                                  "WaitForRackState \"Ready\"\nSetTapTempo 200 \"ms\"\n"));
    ASSERT_TRUE(Kt::WaitUntil([&] { return State() == eSE_State_Loaded; }, KtMixcore::kLineBound));
    UntilMarker();
    EXPECT_TRUE(mConsole->GetImageValue(DM_ConfigModeSwitch(*mConsole)));
    EXPECT_TRUE(mConsole->GetImageValue(DM_TapTempoEnabled(*mConsole)));
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mTapTempo), 300000);
}

// The content of a record of the saved state, "" when the file or the record is missing.
std::string SavedRecord(const Cmn_String& inPath, const char* inName)
{
    St_Document document("State");
    document.SetPath(inPath);
    St_Serial* record = nullptr;
    if (document.Load(false) != eSTResult_Success ||
        !document.GetDocument().FindElement(inName, record))
        return "";
    std::string bytes(record->GetUsed(), '\0');
    return record->Read(bytes.data(), static_cast<uint32_t>(bytes.size())) ? bytes : "";
}

// The line that the saved state resumes at: bytes 3 to 6 of the settings record.
uint32_t ResumeLine(const Cmn_String& inPath)
{
    const std::string settings = SavedRecord(inPath, "Misc Settings");
    uint32_t line = UINT32_MAX;
    if (settings.size() == 23)
        std::memcpy(&line, settings.data() + 3, 4);
    return line;
}

TEST_F(DM_StartUpScriptProcess, AScriptSuspendedAndKilledResumesAtItsNextLineWithTheSameGlobals)
{
    if (!gLSFolderFinder.IsInitialized())
        gLSFolderFinder.Init();
    Cmn_String state;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(state, eLS_Folder_AutoSave, true));
    state += "/ScriptEngine.State";
    KtMixcore::WriteScript("AutoRun.txt", "Set g_n 2.5\nSet g_t \"two words\"\nSuspend\nSuspend\n"
                                          "Set g_n 7\nSuspend\n");
    const std::string program = KtMixcore::ProgramInHome();
    ASSERT_TRUE(mMixcore.Start(program));
    ASSERT_TRUE(mMixcore.WaitForTrace("Paused script 'AutoRun.txt'"));
    const std::string saved = SavedRecord(state, "Global Variables");
    ASSERT_NE(saved, "");
    EXPECT_EQ(ResumeLine(state), 3u);
    mMixcore.Kill();

    // The resume runs the second Suspend, line 3: it saves the same globals.
    ASSERT_TRUE(mMixcore.Start(program));
    ASSERT_TRUE(mMixcore.WaitForTrace("Resumed script 'AutoRun.txt'"));
    ASSERT_TRUE(mMixcore.WaitForTrace("Paused script 'AutoRun.txt'"));
    EXPECT_EQ(mMixcore.CountTraces("Started script 'AutoRun.txt'"), 0);
    EXPECT_EQ(ResumeLine(state), 4u);
    EXPECT_EQ(SavedRecord(state, "Global Variables"), saved);
    mMixcore.Kill();

    // And once more: the line after it changes a global before the last Suspend.
    ASSERT_TRUE(mMixcore.Start(program));
    ASSERT_TRUE(mMixcore.WaitForTrace("Resumed script 'AutoRun.txt'"));
    ASSERT_TRUE(mMixcore.WaitForTrace("Paused script 'AutoRun.txt'"));
    EXPECT_EQ(ResumeLine(state), 6u);
    std::string changed = saved;
    const size_t number = changed.find(std::string("g_n\0\x01", 5));
    ASSERT_NE(number, std::string::npos);
    const double seven = 7;
    std::memcpy(changed.data() + number + 5, &seven, 8);
    EXPECT_EQ(SavedRecord(state, "Global Variables"), changed);
}
// The snapshot commands in the real program: the script builds, names, time-codes and resorts
// snapshots, then recalls one with every protection lifted, while this process reads the shared
// snapshot list under the counted snapshots lock, as the user interface does.
TEST_F(DM_StartUpScriptProcess, AScriptsSnapshotsReachTheSharedListInTheirResortedOrder)
{
    // A suspended script's saved state would be resumed in place of this start-up script.
    if (!gLSFolderFinder.IsInitialized())
        gLSFolderFinder.Init();
    Cmn_String state;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(state, eLS_Folder_AutoSave, true));
    std::filesystem::remove(std::string(state.c_str()) + "/ScriptEngine.State");
    ASSERT_NO_FATAL_FAILURE(Start("SetStripControl \"ch\" 1 \"Fader\" -10\n"
                                  "CreateNewSnapshot\n"
                                  "SetSnapshotName 1 \"Verse\"\n"
                                  "SetSnapshotTimeCode 1 0 2 0\n"
                                  "SetStripControl \"ch\" 1 \"Fader\" -20\n"
                                  "CreateNewSnapshot\n"
                                  "SetSnapshotName 2 \"Intro\"\n"
                                  "SetSnapshotTimeCode 2 0 1 0\n"
                                  "CreateNewSnapshot\n"
                                  "SetSnapshotName 3 \"Outro\"\n"
                                  "SetSnapshotTimeCode 3 0 3 0\n"
                                  "ResortSnapshotsByTimeCode\n"
                                  "SetRecallSafe \"ch\" 1 \"Fader\" 1\n"
                                  "SetStripControl \"ch\" 1 \"Fader\" 0\n"
                                  "RecallAllSnapshot 2\n"
                                  "SetStripControl \"ch\" 5 \"Fader\" -3.3\n"));
    const DM_Property<int32_t>& done = mConsole->mStrips.mMicLineStrips[4].mFader;
    ASSERT_TRUE(
        Kt::WaitUntil([&] { return mConsole->GetImageValue(done) == -33; }, KtMixcore::kLineBound));
    {
        const DM_SnapshotsLock lock;
        std::string order;
        for (int32_t n = 1; n <= mConsole->GetNumberSnapshots(); ++n)
            order +=
                std::string(n > 1 ? " " : "") + mConsole->GetSnapshotRecord(n)->GetName().c_str();
        EXPECT_EQ(order, "Intro Verse Outro");
        EXPECT_EQ(mConsole->GetSnapshotRecord(2)->GetTimeCode().GetField(eTimeCodeField_Minutes),
                  2);
    }
    // The recall reached the safe channel; afterwards its protection is back as it was.
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mStrips.mMicLineStrips[0].mFader), -100);
    EXPECT_TRUE(mConsole->GetImageValue(mConsole->mRecallSafe[0])
                    .IsSafe(eRecallSafeDataScope_Fader, DM_StripType(eStripType_Input_MicLine, 0)));
    EXPECT_FALSE(mConsole->GetImageValue(mConsole->mRecallSafeOn));
    EXPECT_FALSE(mConsole->GetImageValue(mConsole->mSnapshotSystemIsDisabled));
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mLastRecalledSnapshotNumber), 2);
}

// A show saved by a script and loaded back in the real program: the console's own save and load
// run inside the commands, and a client reads the saved gain and the page the script turned to.
TEST_F(DM_StartUpScriptProcess, AShowSavedAndLoadedBackByAScriptIsWhatAClientReads)
{
    if (!gLSFolderFinder.IsInitialized())
        gLSFolderFinder.Init();
    Cmn_String folder;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eLS_Folder_AutoSave, true));
    std::filesystem::remove(std::string(folder.c_str()) + "/ScriptEngine.State");
    ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eLS_Folder_Shows, true));
    const std::filesystem::path show =
        std::filesystem::path(folder.c_str()) / "Tour" / "Night 1.kro";
    std::filesystem::remove_all(show.parent_path());
    // Held at the start, the P key leaves the script paused until the client is there.
    setenv("KESTRO_KEYS_HELD", "p", 1);
    ASSERT_NO_FATAL_FAILURE(Start("SetInputGain \"FOH Analog\" 1 -6\n"
                                  "SaveShow \"Tour\" \"Night 1\"\n"
                                  "SetInputGain \"FOH Analog\" 1 3\n"
                                  "Set ok 5\n"
                                  "LoadShow \"Tour\" \"Night 1\" ok\n"
                                  "GUIPage \"Options\" 1\n"));
    ASSERT_TRUE(mMixcore.WaitForTrace("Paused script 'AutoRun.txt'"));
    UntilMarker();
    mGUI->Send(DM_ClientRequest::Set(mConsole->mCommanders[0].GetPropertyID(),
                                     DM_Command{9, 9, {0, 0, 0}}));
    ASSERT_TRUE(Kt::WaitUntil([&] { return State() == eSE_State_Loaded; }, KtMixcore::kLineBound));
    const std::vector<std::string> told = UntilMarker();

    EXPECT_TRUE(std::filesystem::is_regular_file(show));
    const DM_Control& gain = *mConsole->GetNthInputGainControl(106);
    EXPECT_EQ(mConsole->GetImageValue(gain), -60);
    // The client was told of the gain's changes, and reads the saved value.
    EXPECT_GE(Notifications(told, gain), 1) << testing::PrintToString(told);
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mGUIActivePage), 6);
    const std::string tab =
        "text " + std::to_string(DM_GUICommander(*mConsole).GetPropertyID()) + " '\r1\r0\r1\r0\r0'";
    EXPECT_NE(std::find(told.begin(), told.end(), tab), told.end()) << testing::PrintToString(told);
    std::filesystem::remove_all(show.parent_path());
}
} // namespace
