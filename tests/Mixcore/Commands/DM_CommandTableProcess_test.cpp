// The command table across processes: a real Mixcore started stand-alone and a client
// (kt_dm_client, as the GUI) that sends every domain and command of the table as a command record
// on its request pipe, a name or a file name as the command's text where the command takes one.
// Each row names what shows that the console operation was reached: the notification of the
// property it changed, which the client is told, or the line it writes in the run log. Records
// outside the table, and a record too short for its kind, are refused with a trace and change
// nothing. The console domain's clear and restart are sent with a stand-in of the launcher's
// request window, which prints what it is asked.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "Mixcore/ScriptEngine/IF_ScriptEngine.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class DM_CommandTableProcess;
using Told = std::function<const DM_PropertyBase&(DM_SharedConsole&)>;
using Holds = std::function<bool(DM_SharedConsole&)>;
using Prepare = std::function<void(DM_CommandTableProcess&)>;

// A record of the table, and what shows that its operation was reached: a property the client is
// told of, a state the console holds afterwards, a line of the run log. The requests that put the
// console in a state where the operation has work come first. Every row is checked for the
// refusal of a record outside the table too.
struct Row
{
    int32_t mDomain;
    int32_t mCommand;
    int32_t mA1 = 0;
    int32_t mA2 = 0;
    int32_t mA3 = 0;
    const char* mText = nullptr;
    Told mTold = {};
    Holds mHolds = {};
    const char* mTrace = nullptr;
    Prepare mPrepare = {};
};

constexpr const char* kRefused = "is not in the command table: refused.";

class DM_CommandTableProcess : public testing::Test
{
public:
    template <class T> void Ask(const DM_Property<T>& inProperty, const T& inValue)
    {
        mGUI->Send(DM_ClientRequest::Set(inProperty.GetPropertyID(), inValue));
    }
    DM_SharedConsole& Console() { return *mConsole; }
    // A script-engine command record with its text.
    void ScriptCommand(int32_t inCommand, const char* inText)
    {
        mGUI->Send(DM_ClientRequest::Text(
            mConsole->mCommanders[0].GetPropertyID(), kClientMask_DataModel,
            DM_Commander::ConvertToString(DM_Command{9, inCommand, {0, 0, 0}}, Cmn_String(inText))
                .c_str()));
    }
    void Command(int32_t inDomain, int32_t inCommand, int32_t inA1 = 0, int32_t inA2 = 0)
    {
        mGUI->Send(DM_ClientRequest::Set(mConsole->mCommanders[0].GetPropertyID(),
                                         DM_Command{inDomain, inCommand, {inA1, inA2, 0}}));
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(mMixcore.Start(mProgram));
        const void* image = DM_OpenConsoleImage(mBlock);
        ASSERT_NE(image, nullptr);
        mConsole = std::make_unique<DM_SharedConsole>(image);
        ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
        mGUI = std::make_unique<Kt::DMClientPeer>("GUI");
        mGUI->ReadUntil("text " + std::to_string(mConsole->mClientSync.GetPropertyID()) + " ''");
        // A fresh home's units layout is reset at start, and the banking it changes is updated
        // after a delay that may end after the sync: once the delay is over, the update is done
        // before the next marker is served, and a second marker sees the last of its
        // notifications told before the first request.
        ASSERT_TRUE(Kt::WaitUntil([&] { return mConsole->mBankingWord.GetValue() == 0; },
                                  KtMixcore::kLineBound))
            << "the start-up's banking update did not come";
        UntilMarker();
        UntilMarker();
    }
    void TearDown() override
    {
        mGUI.reset();
        EXPECT_EQ(mMixcore.Quit(), 0);
        if (HasFailure())
            mMixcore.PrintLines();
    }
    uint32_t CommanderID() const { return mConsole->mCommanders[0].GetPropertyID(); }
    void Send(const Row& inRow)
    {
        const DM_Command command{inRow.mDomain, inRow.mCommand, {inRow.mA1, inRow.mA2, inRow.mA3}};
        if (inRow.mText == nullptr)
            mGUI->Send(DM_ClientRequest::Set(CommanderID(), command));
        else
            mGUI->Send(DM_ClientRequest::Text(
                CommanderID(), kClientMask_DataModel,
                DM_Commander::ConvertToString(command, Cmn_String(inRow.mText)).c_str()));
    }
    // What the client was told up to the marker that follows the requests sent so far.
    std::vector<std::string> UntilMarker()
    {
        const DM_PropertyBase& messenger = mConsole->mMessengers[0];
        const std::string marker = "row " + std::to_string(++mMarkers);
        mGUI->Send(
            DM_ClientRequest::Text(messenger.GetPropertyID(), kClientMask_GUI, marker.c_str()));
        return mGUI->ReadUntil("text " + std::to_string(messenger.GetPropertyID()) + " '" + marker +
                               "'");
    }
    static bool WasTold(const std::vector<std::string>& inTold, const DM_PropertyBase& inProperty)
    {
        const std::string id = std::to_string(inProperty.GetPropertyID());
        return std::any_of(inTold.begin(), inTold.end(),
                           [&](const std::string& inLine)
                           {
                               return inLine == "plain " + id ||
                                      inLine.rfind("value " + id + " ", 0) == 0 ||
                                      inLine.rfind("text " + id + " ", 0) == 0;
                           });
    }
    void Check(const Row& inRow)
    {
        SCOPED_TRACE("domain " + std::to_string(inRow.mDomain) + " command " +
                     std::to_string(inRow.mCommand));
        if (inRow.mPrepare)
        {
            inRow.mPrepare(*this);
            UntilMarker();
        }
        const size_t mark = mMixcore.LineCount();
        Send(inRow);
        const std::vector<std::string> told = UntilMarker();
        if (inRow.mTold)
        {
            EXPECT_TRUE(WasTold(told, inRow.mTold(*mConsole)))
                << "not told of " << inRow.mTold(*mConsole).GetPropertyID();
        }
        if (inRow.mHolds)
        {
            EXPECT_TRUE(inRow.mHolds(*mConsole));
        }
        if (inRow.mTrace != nullptr)
        {
            EXPECT_TRUE(mMixcore.WaitForTraceSince(mark, inRow.mTrace)) << inRow.mTrace;
        }
        for (const std::string& line : mMixcore.LinesSince(mark))
            EXPECT_EQ(line.find(kRefused), std::string::npos) << line;
    }

    // Its own script folder: the script-engine rows write their script there.
    std::string mProgram = KtMixcore::ProgramInHome();
    KtMixcore::Process mMixcore;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
    std::unique_ptr<Kt::DMClientPeer> mGUI;
    int32_t mMarkers = 0;
};

const DM_PropertyBase& SnapshotList(DM_SharedConsole& inConsole)
{
    return inConsole.mSnapshotListTrigger;
}
const DM_PropertyBase& EventList(DM_SharedConsole& inConsole)
{
    return inConsole.mEventChangeTriggers[0];
}
const DM_PropertyBase& CurrentSnapshot(DM_SharedConsole& inConsole)
{
    return inConsole.mCurrentSnapshot;
}
const DM_PropertyBase& LastRecalled(DM_SharedConsole& inConsole)
{
    return inConsole.mLastRecalledSnapshotNumber;
}
const DM_PropertyBase& BulkChange(DM_SharedConsole& inConsole)
{
    return DM_BulkChange(inConsole);
}
const DM_PropertyBase& TargetChange(DM_SharedConsole& inConsole)
{
    return DM_TargetChangeNotice(inConsole);
}
const DM_PropertyBase& ScriptState(DM_SharedConsole& inConsole)
{
    return inConsole.mScriptEngineState;
}
// A script that never ends by itself.
constexpr const char* kLoopScript = "KtLoop.txt";
void WriteLoopScript(DM_CommandTableProcess&)
{
    KtMixcore::WriteScript(kLoopScript, "Repeat\nUntil 0\n");
}
// The same in JavaScript: the data model's event thread gives it its turns, and Stop ends it.
constexpr const char* kLoopJavaScript = "KtLoop.js";
void WriteLoopJavaScript(DM_CommandTableProcess&)
{
    KtMixcore::WriteScript(kLoopJavaScript, "Trace('looping');\nwhile (true) {}\n");
}
void StartLoopScript(DM_CommandTableProcess& ioTest)
{
    WriteLoopScript(ioTest);
    ioTest.ScriptCommand(0, kLoopScript);
    ioTest.ScriptCommand(6, "");
}

// There are inCount snapshots.
Holds Snapshots(int32_t inCount)
{
    return [inCount](DM_SharedConsole& inConsole)
    {
        return inConsole.GetNumberSnapshots() == inCount;
    };
}
// Snapshot 1 holds what inTest says.
Holds First(std::function<bool(const DM_Snapshot&)> inTest)
{
    return [inTest](DM_SharedConsole& inConsole)
    {
        const DM_Snapshot* snapshot = inConsole.GetSnapshotRecord(1);
        return snapshot != nullptr && inTest(*snapshot);
    };
}
template <class T> Holds Is(const DM_Property<T> DM_SharedConsole::*inMember, T inValue)
{
    return [inMember, inValue](DM_SharedConsole& inConsole)
    {
        return inConsole.GetImageValue(inConsole.*inMember) == inValue;
    };
}
template <class Member> Holds StripHolds(DM_StripType inStrip, Member inMember, bool inValue)
{
    return [inStrip, inMember, inValue](DM_SharedConsole& inConsole)
    {
        return inConsole.GetImageValue(inConsole.GetStrip(inStrip)->*inMember) == inValue;
    };
}
template <class T> Prepare Asking(DM_Property<T> DM_SharedConsole::*inMember, T inValue)
{
    return [inMember, inValue](DM_CommandTableProcess& ioTest)
    {
        ioTest.Ask(ioTest.Console().*inMember, inValue);
    };
}
// The strips soloed or selected as a client asks.
Prepare Soloing(DM_StripType inStrip)
{
    return [inStrip](DM_CommandTableProcess& ioTest)
    {
        ioTest.Ask(ioTest.Console().GetStrip(inStrip)->mSoloRequest, DM_SoloRequest{1});
    };
}
Prepare Selecting(std::vector<DM_StripType> inStrips)
{
    return [inStrips](DM_CommandTableProcess& ioTest)
    {
        bool add = false;
        for (DM_StripType strip : inStrips)
        {
            ioTest.Ask(ioTest.Console().GetStrip(strip)->mSelectionRequest,
                       DM_MakeSelectionRequest(true, add));
            add = true;
        }
    };
}
const DM_PropertyBase& EventTriggers(DM_SharedConsole& inConsole)
{
    return inConsole.mEventChangeTriggers[1];
}
const DM_PropertyBase& EventActions(DM_SharedConsole& inConsole)
{
    return inConsole.mEventChangeTriggers[2];
}
const DM_PropertyBase& Layout(DM_SharedConsole& inConsole)
{
    return inConsole.mInputStripLayout;
}
const DM_PropertyBase& ChangeMessage(DM_SharedConsole& inConsole)
{
    return DM_ChangeMessage(inConsole);
}
Holds EventSelected(int32_t inNumber)
{
    return [inNumber](DM_SharedConsole& inConsole)
    {
        const DM_Event* event = inConsole.GetEvent(inNumber);
        return event != nullptr && event->IsSelected();
    };
}
// Channel 1's membership of VCA inVCA (0-based).
Holds InVCA(int32_t inVCA)
{
    return [inVCA](DM_SharedConsole& inConsole)
    {
        return inConsole.GetImageValue(inConsole.mStrips.mMicLineStrips[0].mVCAMembership)
            .IsSet(inVCA);
    };
}
DM_MIDIMsg MIDINote(int32_t inNote)
{
    DM_MIDIMsg message;
    message.Set(eMIDIMsgKind_NoteOn, 0, inNote, 90);
    return message;
}
int32_t Packed(int32_t inNote)
{
    return static_cast<int32_t>(MIDINote(inNote).GetPackedData());
}

TEST_F(DM_CommandTableProcess, EveryDomainAndCommandReachesItsOperation)
{
    const DM_StripType channel1(eStripType_Input_MicLine, 0);
    const DM_StripType channel2(eStripType_Input_MicLine, 1);
    const DM_StripType aux2(eStripType_Output_Aux, 1);
    const DM_StripType matrix1(eStripType_Output_Matrix, 0);
    const DM_StripType vca1(eStripType_VCA, 0);
    const DM_StripType fxReturn1(eStripType_Input_FXReturn, 0);
    DM_EventTriggerInfo trigger;
    trigger.InitAsSwitch(eEventTriggerType_FunctionBtn, 6, 1);
    DM_EventActionInfo action;
    action.InitAsSwitchAction(eEventActionType_Talkback, eEventSwitchMode_On,
                              eEventResetMode_Latch);
    const int32_t events = mConsole->GetNumberEvents();
    const int32_t event = events + 1;
    const auto firstHas = [](auto inGet, auto inValue)
    {
        return First([inGet, inValue](const DM_Snapshot& inS)
                     { return (inS.*inGet)() == inValue; });
    };
    const std::vector<Row> rows = {
        // Snapshots: three made, the first selected.
        {5, 0, 0, 0, 0, nullptr, SnapshotList, Snapshots(1)},
        {5, 0, 0, 0, 0, nullptr, SnapshotList, Snapshots(2)},
        {5, 0, 0, 0, 0, nullptr, SnapshotList, Snapshots(3)},
        {5, 36, 1, 1, 0, nullptr, SnapshotList, First(&DM_Snapshot::IsSelected)},
        {5, 9, 0, 0, 0, nullptr, CurrentSnapshot},
        {5, 8, 0, 0, 0, nullptr, CurrentSnapshot},
        {5,
         7,
         0,
         0,
         0,
         nullptr,
         {},
         Is(&DM_SharedConsole::mPropagateModeActive, false),
         nullptr,
         Asking(&DM_SharedConsole::mPropagateModeActive, true)},
        {5, 1, 0, 0, 0, nullptr, SnapshotList, Snapshots(4)},
        {5, 2, 0, 0, 0, nullptr, SnapshotList, Snapshots(3)},
        {5,
         3,
         0,
         0,
         0,
         nullptr,
         LastRecalled,
         {},
         nullptr,
         [](DM_CommandTableProcess& ioTest)
         {
             ioTest.Command(5, 36, 1, 1);
         }},
        {5, 4, 0, 0, 0, nullptr, SnapshotList},
        {5, 5, 0, 0, 0, nullptr, SnapshotList},
        {5, 6, 0, 0, 0, nullptr, SnapshotList},
        {5, 10, 0, 0, 0, nullptr, LastRecalled},
        {5, 11, 0, 0, 0, nullptr, LastRecalled},
        {5, 12, 0, 0, 0, nullptr, SnapshotList},
        {5, 13, 0, 0, 0, nullptr, SnapshotList},
        {5, 14, 0, 0, 0, nullptr, SnapshotList},
        {5, 15, 0, 0, 0, nullptr, SnapshotList},
        // No show was loaded: the reload has none to load.
        {5, 16},
        {5,
         17,
         0,
         0,
         0,
         nullptr,
         {},
         Is(&DM_SharedConsole::mSnapshotEditModeActive, false),
         nullptr,
         Asking(&DM_SharedConsole::mSnapshotEditModeActive, true)},
        {5, 18, 1, 0, 0, "Verse", SnapshotList,
         First([](const DM_Snapshot& inS) { return inS.GetComment() == "Verse"; })},
        {5, 19, 1, 0, 0, "Chorus", SnapshotList,
         First([](const DM_Snapshot& inS) { return inS.GetName() == "Chorus"; })},
        {5, 20, 1, 1500, 0, nullptr, SnapshotList, firstHas(&DM_Snapshot::GetXFadeTime, 999)},
        {5, 21, -5, 0, 0, nullptr, SnapshotList},
        {5, 22, 1, 30, 0, nullptr, SnapshotList,
         First([](const DM_Snapshot& inS) { return inS.GetTimeCode().mValue == 30; })},
        {5, 23, 40, 0, 0, nullptr, SnapshotList},
        {5, 24, 1, 1, 0, nullptr, SnapshotList, First(&DM_Snapshot::IsTimeCodeTriggered)},
        {5, 25, 0, 0, 0, nullptr, SnapshotList},
        {5, 26, 1, 1, 0, nullptr, SnapshotList, First(&DM_Snapshot::IsLocked)},
        {5, 26, 1, 0, 0, nullptr, SnapshotList,
         First([](const DM_Snapshot& inS) { return !inS.IsLocked(); })},
        // The rack holds no plug-in yet: a plug-in snapshot is made empty and reported.
        {5, 29, 1, 0, 0, nullptr, SnapshotList, Snapshots(4), "'effectTypeNum > 0'"},
        // A stand-alone console's plug-in catalogue is empty (the plug-in host declares the
        // types), so no rack slot takes a plug-in: the plug-in snapshot commands find none to
        // store or remove.
        {5,
         30,
         1,
         1,
         0,
         nullptr,
         {},
         First([](const DM_Snapshot& inS) { return inS.GetNumberPlugIns() == 0; })},
        {5, 32, 1, 1, 0, nullptr, SnapshotList,
         First([](const DM_Snapshot& inS) { return inS.GetNumberPlugIns() == 0; })},
        {5, 31, 1, 0},
        {5, 33, 1, 0},
        {5, 34, 1, 0},
        {5, 35, 1},
        {5, 37, 1, 2, 1, nullptr, SnapshotList},
        {5, 38, 3, 1, 0, nullptr, SnapshotList,
         First([](const DM_Snapshot& inS) { return inS.GetDataTypeScope()->Get(3); })},
        {5,
         39,
         channel1.mValue,
         channel1.mValue,
         0,
         nullptr,
         {},
         First([](const DM_Snapshot& inS) { return !inS.GetStripScope()->Get(0); })},
        {5, 40, 1, 90000, 0, nullptr, SnapshotList, firstHas(&DM_Snapshot::GetTempo, 90000)},
        {5, 41, 100000, 0, 0, nullptr, SnapshotList},
        {5, 42, 1, 0, 0, nullptr, SnapshotList,
         First([](const DM_Snapshot& inS) { return !inS.GetNotifyLinkOnRecall(); })},
        {5, 43, 1, 0, 0, nullptr, SnapshotList},
        {5, 44, 0, 3, 0, nullptr, SnapshotList},
        {5, 27, 2, 0, 0, nullptr, SnapshotList},
        {5, 28, 0, 0, 0, nullptr, SnapshotList},
        // Snapshot 1's MIDI messages.
        {6, 0, 1, Packed(60), 0, nullptr, SnapshotList,
         First([](const DM_Snapshot& inS) { return inS.GetNumberMIDIMsgs() == 1; })},
        {6, 1, 1, 0, 0, nullptr, SnapshotList,
         First([](const DM_Snapshot& inS) { return inS.GetNumberMIDIMsgs() == 2; })},
        {6, 3, 1, 1, Packed(62), nullptr, SnapshotList,
         First(
             [](const DM_Snapshot& inS)
             {
                 DM_MIDIMsg message;
                 return inS.GetNthMIDIMsg(1, message) &&
                        message.GetPackedData() == MIDINote(62).GetPackedData();
             })},
        {6, 2, 1, 0, 0, nullptr, SnapshotList,
         First([](const DM_Snapshot& inS) { return inS.GetNumberMIDIMsgs() == 1; })},
        // The time-code generator, in the mode in which the console generates.
        {7,
         1,
         0,
         0,
         0,
         nullptr,
         [](DM_SharedConsole& inC) -> const DM_PropertyBase& { return inC.mMTCGenerateState; },
         {},
         nullptr,
         [](DM_CommandTableProcess& ioTest)
         {
             ioTest.Ask<int32_t>(ioTest.Console().mMTCMode, 2);
         }},
        {7, 2, 0, 0, 0, nullptr,
         [](DM_SharedConsole& inC) -> const DM_PropertyBase&
         {
             return inC.mMTCGenerateState;
         }},
        {7, 0, 0, 0, 0, nullptr,
         [](DM_SharedConsole& inC) -> const DM_PropertyBase&
         {
             return inC.mMTCGenerateState;
         }},
        // Target steps.
        {8, 0, 0, 0, 0, nullptr, TargetChange},
        {8, 1, 0, 0, 0, nullptr, TargetChange},
        {8, 2, 0, 0, 0, nullptr, TargetChange},
        {8, 3, 0, 0, 0, nullptr, TargetChange},
        // The script engine: a script that loops without end is loaded, started, paused,
        // stepped, resumed and stopped. Showing the trace (3) and dumping the state (4) open an
        // editor on the desktop, which a test does not do. The engine is Loaded from the start-up
        // on, and the start shows that the load found the script. A JavaScript load makes the
        // JavaScript engine current: a script that is not there fails to load, and its start then
        // does nothing.
        {9,
         0,
         0,
         0,
         0,
         kLoopScript,
         {},
         Is(&DM_SharedConsole::mScriptEngineState, eSE_State_Loaded),
         nullptr,
         WriteLoopScript},
        {9, 6, 0, 0, 0, nullptr, ScriptState,
         Is(&DM_SharedConsole::mScriptEngineState, eSE_State_Running),
         "Started script 'KtLoop.txt'"},
        {9, 7, 0, 0, 0, nullptr, ScriptState, {}, "Paused script 'KtLoop.txt'"},
        {9, 8, 0, 0, 0, nullptr, {}, Is(&DM_SharedConsole::mScriptEngineState, eSE_State_Paused)},
        {9, 9, 0, 0, 0, nullptr, ScriptState, {}, "Resumed script 'KtLoop.txt'"},
        {9, 10, 0, 0, 0, nullptr, ScriptState,
         Is(&DM_SharedConsole::mScriptEngineState, eSE_State_Loaded),
         "Stopped script 'KtLoop.txt'"},
        {9, 1, 0, 0, 0, "absent.txt"},
        {9, 2, 0, 0, 0, "absent.txt"},
        // The script help is written into the log folder (and handed to the desktop to open).
        {9,
         5,
         0,
         0,
         0,
         nullptr,
         {},
         [](DM_SharedConsole&)
         {
             return std::filesystem::exists(std::string(std::getenv("KESTRO_HOME")) +
                                            "/Kestro/Logs/Script Engine Help.html");
         }},
        {9, 11, 0, 0, 0, nullptr, {}, Is(&DM_SharedConsole::mScriptEngineState, eSE_State_Loaded)},
        {9, 0, 0, 0, 0, "Show.js", {}, Is(&DM_SharedConsole::mScriptEngineState, eSE_State_Error)},
        {9, 6, 0, 0, 0, nullptr, {}, Is(&DM_SharedConsole::mScriptEngineState, eSE_State_Error)},
        {9, 0, 0, 0, 0, kLoopJavaScript, ScriptState,
         Is(&DM_SharedConsole::mScriptEngineState, eSE_State_Loaded), nullptr, WriteLoopJavaScript},
        {9, 6, 0, 0, 0, nullptr, ScriptState,
         Is(&DM_SharedConsole::mScriptEngineState, eSE_State_Running),
         "Started script 'KtLoop.js'"},
        {9, 10, 0, 0, 0, nullptr, ScriptState,
         Is(&DM_SharedConsole::mScriptEngineState, eSE_State_Loaded)},
        // Effect cards: none stand-alone.
        {10, 0, 1, 0, 0, nullptr, {}, {}, "Effect card 1: no effect cards on this console."},
        {10, 1, 1, 0, 0, nullptr, {}, {}, "Effect card 1: no effect cards on this console."},
        // Solo clearing.
        {11,
         0,
         0,
         0,
         0,
         nullptr,
         {},
         Is(&DM_SharedConsole::mKeyListenIsSolod, false),
         nullptr,
         Asking(&DM_SharedConsole::mKeyListenIsSolod, true)},
        {11,
         1,
         0,
         0,
         0,
         nullptr,
         {},
         StripHolds(channel1, &DM_Strip::mIsSoloed, false),
         nullptr,
         Soloing(channel1)},
        {11,
         2,
         0,
         0,
         0,
         nullptr,
         {},
         StripHolds(aux2, &DM_Strip::mIsSoloed, false),
         nullptr,
         Soloing(aux2)},
        {11,
         3,
         0,
         0,
         0,
         nullptr,
         {},
         StripHolds(channel2, &DM_Strip::mIsSoloed, false),
         nullptr,
         Soloing(channel2)},
        // Mute groups: group 3 on, then its button toggles it off.
        {12,
         0,
         2,
         1,
         0,
         nullptr,
         {},
         [](DM_SharedConsole& inC)
         {
             return inC.GetImageValue(inC.mMuteGroupSet).IsSet(2);
         }},
        {13,
         0,
         2,
         0,
         0,
         nullptr,
         {},
         [](DM_SharedConsole& inC)
         {
             return !inC.GetImageValue(inC.mMuteGroupSet).IsSet(2);
         }},
        // Auto-safe strip groups: all, then channel 1's group off again.
        {14, 0, 1, 0, 0, nullptr, {}, StripHolds(channel1, &DM_Strip::mIsAutoIsolated, true)},
        {14, 1, 0, 0, 0, nullptr, {}, StripHolds(channel1, &DM_Strip::mIsAutoIsolated, false)},
        {14, 9, 0, 0, 0, nullptr, {}, StripHolds(vca1, &DM_Strip::mIsAutoIsolated, false)},
        // Cancel ends the edit mode.
        {15,
         0,
         0,
         0,
         0,
         nullptr,
         {},
         Is(&DM_SharedConsole::mSnapshotEditModeActive, false),
         nullptr,
         Asking(&DM_SharedConsole::mSnapshotEditModeActive, true)},
        // Mixes and VCA members, under the bulk-change flag.
        {16, eStripType_Output_Aux, 0, eStripType_Output_Aux, 1, nullptr, BulkChange},
        {17,
         eStripType_Output_Aux,
         0,
         eStripType_Output_Aux,
         0,
         nullptr,
         BulkChange,
         {},
         nullptr,
         Selecting({aux2})},
        {18, eStripType_Output_Aux, 1, 0, 0, nullptr, BulkChange},
        {19, eStripType_Output_Aux, 0, 0, 0, nullptr, BulkChange},
        {20,
         eStripType_Output_Matrix,
         0,
         0,
         0,
         nullptr,
         [](DM_SharedConsole& inC) -> const DM_PropertyBase&
         { return inC.mStrips.mMatrixStrips[0].mSends[0].mSource; },
         {},
         nullptr,
         Selecting({matrix1})},
        {21,
         0,
         0,
         0,
         1,
         nullptr,
         {},
         InVCA(1),
         nullptr,
         [](DM_CommandTableProcess& ioTest)
         {
             Cmn_SimpleBitMask<8, unsigned char> inVCA1;
             inVCA1.Set(0, true);
             ioTest.Ask(ioTest.Console().mStrips.mMicLineStrips[0].mVCAMembership, inVCA1);
         }},
        {22,
         0,
         0,
         0,
         0,
         nullptr,
         {},
         InVCA(2),
         nullptr,
         Selecting({DM_StripType(eStripType_VCA, 2)})},
        // The rack.
        // The rack moves report the empty slots they move (no slot can hold a plug-in here).
        {26, 0, 1, 2, 0, nullptr, {}, {}, "'fxTypeNumber > 0'"},
        {26, 1, 2, 3, 0, nullptr, {}, {}, "'fxTypeNumber > 0'"},
        {26, 2},
        {26, 3},
        {26, 4},
        // Events: one made, edited, performed and reset.
        {27, 0, 0, 0, 0, nullptr, EventList},
        {27, 13, event, 1, 0, nullptr, {}, EventSelected(event)},
        {27, 6, event, 0, 0, "Band call", EventList},
        {27, 7, event, 1, 0, nullptr, EventList},
        {27, 8, event, 1, static_cast<int32_t>(trigger.GetWord()), nullptr, EventTriggers},
        {27, 9, event, 1, static_cast<int32_t>(action.GetWord()), nullptr, EventActions},
        {27, 10, event, 1, 5, nullptr, EventActions},
        {27, 11, event, 1, 5, nullptr, EventActions},
        {27, 12, 0, 0, 0, nullptr, EventList},
        {27, 17, 0, 0, 0, nullptr, EventList},
        {27, 18, 0, 0, 0, nullptr, EventList},
        {27, 15, 0, 0, 0, nullptr, EventList},
        {27, 16, 0, 0, 0, nullptr, EventList},
        {27,
         13,
         event,
         0,
         0,
         nullptr,
         {},
         [event](DM_SharedConsole& inC)
         {
             return !EventSelected(event)(inC);
         }},
        {27, 14, event, event, 1, nullptr, {}, EventSelected(event)},
        {27, 5, 0, 0, 0, nullptr, EventList},
        {27, 3, 1, 0, 0, nullptr, EventList},
        {27, 1, 0, 0, 0, nullptr, EventList},
        {27, 4, 0, 0, 0, nullptr, EventTriggers},
        {27, 2, 0, 0, 0, nullptr, EventList},
        // Matrix and ZK sends.
        {28,
         0,
         matrix1.mValue,
         2,
         1,
         nullptr,
         {},
         [](DM_SharedConsole& inC)
         {
             return inC.GetImageValue(inC.mStrips.mMatrixStrips[0].mSends[2].mIsOn);
         }},
        {28,
         1,
         matrix1.mValue,
         3,
         1,
         nullptr,
         {},
         [](DM_SharedConsole& inC)
         {
             return inC.GetImageValue(inC.mStrips.mMatrixStrips[0].mSends[3].mIsOn);
         }},
        // Input strip layout blanks.
        {29, 0, 2, 0, 0, nullptr, Layout},
        {29, 2, 2, 0, 0, nullptr, Layout},
        {29, 1, 0, 0, 0, nullptr, Layout},
        {29, 3, 0, 0, 0, nullptr, Layout},
        // Input gains: the first FX return has no input patched stand-alone.
        {2, 0, fxReturn1.mValue, 200, 0, nullptr, {}, {}, "no gain to set"},
        {3, 0, fxReturn1.mValue, 10, 0, nullptr, {}, {}, "no gain to set"},
        {4, 0, fxReturn1.mValue, 5, 0, nullptr, {}, {}, "no gain to set"},
        // The console domain.
        {1, 0},
        {1,
         1,
         channel1.mValue,
         0,
         0,
         nullptr,
         {},
         [](DM_SharedConsole& inC)
         {
             return std::any_of(std::begin(inC.mBankSafeTypes), std::end(inC.mBankSafeTypes),
                                [&inC](const DM_Property<EBankSafeType>& inType)
                                { return static_cast<int32_t>(inC.GetImageValue(inType)) != 0; });
         }},
        {1, 2, 0, 0, 0, nullptr, {}, {}, "Stage output pair links refreshed: "},
        // The patch list is written into the log folder (and handed to the desktop to open).
        {1,
         3,
         0,
         0,
         0,
         nullptr,
         {},
         [](DM_SharedConsole&)
         {
             return std::filesystem::exists(std::string(std::getenv("KESTRO_HOME")) +
                                            "/Kestro/Logs/Untitled.txt");
         }},
        {1, 4, 0, 0, 0, nullptr, {}, {}, "'false' failed"},
        {1, 7, channel1.mValue, 0, 0, nullptr, ChangeMessage},
        {1, 8, 1, 0, 0, nullptr, ChangeMessage},
        {1, 9, 1, 2, 3, nullptr, {}, {}, "Stage hub value 1 2 3: no stage hub."},
        {1, 10, 0, 0, 0, nullptr,
         [](DM_SharedConsole& inC) -> const DM_PropertyBase&
         {
             return DM_UnsupportedIOAlert(inC);
         }},
        {1, 10, 1, 0, 0, nullptr,
         [](DM_SharedConsole& inC) -> const DM_PropertyBase&
         {
             return DM_UnsupportedIOAlert(inC);
         }},
        {1,
         11,
         eControlSurfaceType_Kestro,
         1,
         1,
         nullptr,
         [](DM_SharedConsole& inC) -> const DM_PropertyBase& { return inC.mConsoleType; },
         {},
         "Switching control surface to Kestro (1-1)."},
        {1, 12, channel1.mValue, 0, 0, nullptr,
         [](DM_SharedConsole& inC) -> const DM_PropertyBase&
         {
             return inC.mStrips.mMicLineStrips[0].mMapEQPlugIn;
         }},
        {1, 13, channel1.mValue, 0, 0, nullptr,
         [](DM_SharedConsole& inC) -> const DM_PropertyBase&
         {
             return inC.mStrips.mMicLineStrips[0].mMapCompLimPlugIn;
         }},
        {1, 14, channel1.mValue, 0, 0, nullptr,
         [](DM_SharedConsole& inC) -> const DM_PropertyBase&
         {
             return inC.mStrips.mMicLineStrips[0].mMapExpGatePlugIn;
         }},
        // Channel pairing of the selected channels, in configuration mode.
        {23,
         0,
         0,
         0,
         0,
         nullptr,
         [](DM_SharedConsole& inC) -> const DM_PropertyBase& { return inC.mSelectButtonMode; },
         {},
         nullptr,
         [channel1, channel2](DM_CommandTableProcess& ioTest)
         {
             ioTest.Ask(DM_ConfigModeSwitch(ioTest.Console()), true);
             Selecting({channel1, channel2})(ioTest);
         }},
        // Strip moves, in configuration mode too.
        {24,
         0,
         3,
         0,
         0,
         nullptr,
         Layout,
         {},
         "Moving strip(s)",
         Selecting({DM_StripType(eStripType_Input_MicLine, 5)})},
        {25, 0, 2, 0, 0, nullptr, Layout, {}, "Moving strip(s)"},
    };
    for (const Row& row : rows)
        Check(row);
}
} // namespace

namespace
{
// A record outside the table, or too short for its kind, is refused with a trace; the client is
// told of nothing but the blink that never stops.
TEST_F(DM_CommandTableProcess, RecordsOutsideTheTableOrTooShortAreRefusedAndChangeNothing)
{
    const DM_Command outside[] = {
        {30, 0, {1, 2, 3}}, {0, 4, {}}, {26, 9, {1, 5, 0}}, {29, 7, {}}, {8, 4, {}}};
    const DM_Command record{5, 0, {}};
    const int32_t snapshots = mConsole->GetNumberSnapshots();
    const auto onlyBlinks = [this](const std::vector<std::string>& inTold)
    {
        for (const std::string& line : inTold)
            EXPECT_TRUE(
                line == "plain " + std::to_string(mConsole->mBlinkPhases[0].GetPropertyID()) ||
                line == "plain " + std::to_string(mConsole->mBlinkPhases[1].GetPropertyID()))
                << line;
    };
    for (const DM_Command& command : outside)
    {
        const size_t mark = mMixcore.LineCount();
        mGUI->Send(DM_ClientRequest::Set(CommanderID(), command));
        onlyBlinks(UntilMarker());
        EXPECT_TRUE(mMixcore.WaitForTraceSince(
            mark, "Command " + std::to_string(command.mCommand) + " of domain " +
                      std::to_string(command.mDomain) + " is not in the command table: refused."));
    }

    // A snapshot's creation, its record cut short, and as a text without its five numbers.
    size_t mark = mMixcore.LineCount();
    mGUI->Send(DM_ClientRequest::Value(CommanderID(), eClientRequestKind_Set, &record, 12));
    onlyBlinks(UntilMarker());
    EXPECT_TRUE(mMixcore.WaitForTraceSince(
        mark, "'inSize == headerSize + inProperty->GetValueSize()' failed"));
    mark = mMixcore.LineCount();
    mGUI->Send(DM_ClientRequest::Text(CommanderID(), kClientMask_DataModel, "Verse\r5\r0"));
    onlyBlinks(UntilMarker());
    EXPECT_TRUE(mMixcore.WaitForTraceSince(mark, "message.Pop("));
    EXPECT_EQ(mConsole->GetNumberSnapshots(), snapshots);
}
} // namespace

namespace
{
// The console domain's clear and restart reach the launcher (a stand-in for its request window):
// request 3, or 4 when a script asked; the restart asks it to quit all (6) and, off the console's
// machine, starts a new launcher beside the program.
class DM_CommandTableLauncher : public DM_CommandTableProcess
{
protected:
    void SetUp() override
    {
        mLauncher = std::make_unique<Kt::Child>("kt_launcher_stub", std::vector<std::string>{});
        std::string ready;
        ASSERT_TRUE(mLauncher->ReadLine(ready, KtMixcore::kLineBound));
        ASSERT_EQ(ready, "ready");
        DM_CommandTableProcess::SetUp();
    }
    std::string NextRequest()
    {
        std::string line;
        EXPECT_TRUE(mLauncher->ReadLine(line, KtMixcore::kLineBound));
        return line;
    }

    std::unique_ptr<Kt::Child> mLauncher;
};

TEST_F(DM_CommandTableLauncher, ClearingTheConsoleAsksTheLauncher)
{
    Check({1, 5, 1});
    EXPECT_EQ(NextRequest(), "request 4 0");
    // A clear of the user's stops the running script first.
    Check({1, 5, 0, 0, 0, nullptr, {}, {}, "Stopped script 'KtLoop.txt'", StartLoopScript});
    EXPECT_EQ(NextRequest(), "request 3 0");
}
} // namespace

namespace
{
// Mixcore in a folder of its own, where the launcher it starts is a stand-in that prints its name
// and arguments on the standard output it shares with Mixcore, among Mixcore's trace lines.
class DM_CommandTableRestart : public DM_CommandTableLauncher
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path folder = Kt::HomeFolder() + "/restart";
        fs::create_directories(folder);
        std::error_code linkError;
        fs::create_hard_link(Kt::BinFolder() + "/Mixcore", folder / "Mixcore", linkError);
        if (linkError)
            fs::copy_file(Kt::BinFolder() + "/Mixcore", folder / "Mixcore");
        fs::copy_file(Kt::BinFolder() + "/kt_startel_peer", folder / "Startel");
        mProgram = (folder / "Mixcore").string();
        DM_CommandTableLauncher::SetUp();
    }
};

TEST_F(DM_CommandTableRestart, TheSoftwareRestartQuitsEverythingAndStartsANewLauncher)
{
    const size_t mark = mMixcore.LineCount();
    Send({1, 6});
    EXPECT_EQ(NextRequest(), "request 6 0");
    EXPECT_TRUE(mMixcore.WaitForLineSince(mark, "Startel wait"));
    for (const std::string& line : mMixcore.LinesSince(mark))
        EXPECT_EQ(line.find(kRefused), std::string::npos) << line;
}
} // namespace
