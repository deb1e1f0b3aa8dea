// Both sides of the console block. "create <fader> <mute 0|1> <name>" builds the console in the
// block, sets channel 1's fader and mute, and gives the name to rack column 1, the first effect
// type and the first snapshot; it says "ready" and keeps the block until its input closes. "read"
// waits for the block, builds its own copy of the console on the heap and prints the data model's
// values, or the incompatibility text and exits with 1. "watch" reads like "read" and prints the
// values again for every line of its input. "services" reads like "read" and prints what its copy's
// console services answer from the data model's settings (the creator sets the delay display
// unit to samples, the tap tempo to milliseconds, 48 channels of which 40 are in use, bus mode 2
// and LCR panning).
// "engine" reads like "read" and prints, as "name=value" words, the values of the fields that the
// mix engine keeps and a reconnect reads back.
// "create-queries" builds the console with the settings that the console queries read, prints the
// data model's own answers to a sample of them, says "ready" and keeps the block; "queries" reads
// like "read" and prints its copy's answers to the same sample. "snapshots" reads like "read" and
// then holds the counted snapshots lock as the GUI does, one command a line: "lock" takes it and
// prints the tempos of the snapshots ("locked 120000 120000 ..."), "peek" prints them again,
// "unlock" releases it ("unlocked"), and "watch <tempo>" takes and releases the lock over and over,
// each time checking that snapshots 1 and 2 agree, until snapshot 1 holds the tempo ("seen <n>"
// after n looks, or "torn <a> <b>" when a look found them apart).
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "tests/Mixcore/Kt_ConsoleCopy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{

// Snapshots 1-5 with only 4 selected in the range 3-5; events 1-3 with 2 selected; a named mono
// channel, a linked aux pair, a stereo channel on an analog stage card with phantom power on its
// right input, an option card on inputs 49-96, a matrix send from group 1's right side, and the
// console's own assignment to group 3.
void SetQueriedSettings(DM_ServerConsole& inOutConsole)
{
    CME_ConfigDescriptor configuration{};
    configuration.mNumChannels = 48;
    configuration.mNumFXReturns = 8;
    configuration.mInputSource49To96 = eInputSource_Jessek;
    inOutConsole.mConfiguration.SetValue(configuration);
    inOutConsole.mNumberChannels.SetValue(configuration.mNumChannels);
    {
        DM_SnapshotsLock lock;
        DM_SnapshotList& snapshots = *inOutConsole.GetSnapshotList();
        snapshots.Resize(5);
        snapshots[3].SetIsSelected(true);
    }
    inOutConsole.mSnapshotSelectionRange.SetValue(DM_Range{3, 5});
    auto* events = reinterpret_cast<uint8_t*>(inOutConsole.GetEventList());
    const uint32_t eventCount = 3;
    std::memcpy(events, &eventCount, sizeof(eventCount));
    events[4 + cEventRecordSize] = 1;
    inOutConsole.mEventSelectionRange.SetValue(DM_Range{1, 3});

    DM_ConsoleStrips& strips = inOutConsole.mStrips;
    strips.mMicLineStrips[0].mName.SetValue(DM_Name<16>("Kick"));
    inOutConsole.mAuxBusPairLinks[0][0].SetValue(true);
    inOutConsole.mStageInputCards[0].SetValue(eStageIOCard_AnalogInput);
    DM_MicLineInputStrip& stereo = strips.mMicLineStrips[2];
    stereo.mIsStereo.SetValue(true);
    DM_PatchBayIO input;
    input.SetFromNthInput(5);
    stereo.mInput[eSide_Left].SetValue(input);
    input.SetFromNthInput(6);
    stereo.mInput[eSide_Right].SetValue(input);
    inOutConsole.mPhantomPowers[5].SetValue(true);
    strips.mMatrixStrips[0].mSends[1].mSource.SetValue(5);
    inOutConsole.mGroupBusAssigns.mIsAssigned[2].SetValue(true);
}

void PrintQueries(const DM_SharedConsole& inConsole)
{
    std::string walk;
    for (int32_t position = 0; inConsole.GetNextSelectedSnapshot(position) != nullptr;)
        walk += std::to_string(position);
    std::printf(
        "selected=%d walk=%s events=%d replaced=%d,%d text=%s pair=%s phantom=%d "
        "matrix=%s point=%s card=%d group=%d auxes=%d\n",
        inConsole.GetNumberSelectedSnapshots(), walk.c_str(), inConsole.GetNumberSelectedEvents(),
        inConsole.IsStageInputReplaced(48) ? 1 : 0, inConsole.IsStageInputReplaced(49) ? 1 : 0,
        inConsole.BuildStripText(DM_StripType(eStripType_Input_MicLine, 0), 0, 7).c_str(),
        inConsole.BuildStripText(DM_StripType(eStripType_Output_Aux, 1), 0, 1).c_str(),
        inConsole.GetInputStripPhantomPower(DM_StripType(eStripType_Input_MicLine, 2)) ? 1 : 0,
        inConsole.GetMatrixSourceName(true, 0, 1, nullptr, nullptr).c_str(),
        inConsole.GetPickOffPointName(DM_StripType(eStripType_Output_Aux, 0), 5, false, false)
            .c_str(),
        inConsole.GetStageIOCardType(true, 3),
        inConsole.GetGroupBusAssignState(DM_StripType(), 2, false, false),
        inConsole.GetNumberStrips(eStripType_Output_Aux));
    std::fflush(stdout);
}

int Create(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    IPC_SharedMemory block(cDataModelDataName);
    DM_ServerConsole* console = DM_ServerConsole::CreateInBlock(block);
    if (console == nullptr)
        return 3;
    DM_MicLineInputStrip& channel = console->mStrips.mMicLineStrips[0];
    channel.mFader.SetValue(std::stoi(argv[2]));
    channel.mIsMuted.SetValue(std::string(argv[3]) == "1");
    console->mRackColumnNames[0].SetValue(DM_Name<31>(argv[4]));
    channel.mDelay.mTime.SetValue(480);
    console->mDelayDisplayUnit.SetValue(3);
    console->mTapTempoFormat.SetValue(static_cast<ETapTempoFormat>(1));
    CME_ConfigDescriptor configuration{};
    configuration.mNumChannels = 48;
    configuration.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups;
    configuration.mLCRNotLRMPanning = true;
    console->mConfiguration.SetValue(configuration);
    // A show whose stereo channels take the configuration's other channels.
    console->mNumberChannels.SetValue(40);
    {
        DM_EffectTypesLock lock;
        DM_EffectTypesBlock* effectTypes = console->GetEffectTypesBlock();
        std::snprintf(effectTypes->mRecords[0].mName, sizeof(effectTypes->mRecords[0].mName), "%s",
                      argv[4]);
        effectTypes->mCount = 1;
    }
    {
        DM_SnapshotsLock lock;
        DM_SnapshotList* snapshots = console->GetSnapshotList();
        snapshots->Resize(1);
        (*snapshots)[0].SetName(argv[4]);
    }
    if (std::string(argv[1]) == "create-queries")
    {
        SetQueriedSettings(*console);
        std::printf("dm ");
        PrintQueries(*console);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (std::getchar() != EOF)
    {
    }
    console->~DM_ServerConsole();
    return 0;
}

void PrintValues(const DM_SharedConsole& inConsole)
{
    const DM_MicLineInputStrip& channel = inConsole.mStrips.mMicLineStrips[0];
    const int32_t snapshots = inConsole.GetNumberSnapshots();
    std::printf("channels=%d of %d fader=%d mute=%d rack=%s effects=%d first=%s snapshots=%d "
                "snapshot=%s\n",
                inConsole.GetNumberStrips(eStripType_Input_MicLine),
                inConsole.GetMaxNumberStrips(eStripType_Input_MicLine),
                inConsole.GetImageValue<int32_t>(channel.mFader),
                inConsole.GetImageValue(channel.mIsMuted) ? 1 : 0,
                inConsole.GetImageValue(inConsole.mRackColumnNames[0]).mText,
                inConsole.GetNumberEffectTypes(), inConsole.GetNthEffectTypeRecord(0)->mName,
                snapshots,
                snapshots > 0 ? (*inConsole.GetSnapshotList())[0].GetName().c_str() : "");
    std::fflush(stdout);
}

void PrintEngineValues(const DM_SharedConsole& inConsole)
{
    const DM_MicLineInputStrip& channel = inConsole.mStrips.mMicLineStrips[0];
    const DM_VCAStrip& vca = inConsole.mStrips.mVCAStrips[0];
    std::printf("channel-1-fader=%d channel-1-mute=%d aux-1-fader=%d vca-1-gain=%d vca-1-mute=%d "
                "mute-groups=%d\n",
                inConsole.GetImageValue<int32_t>(channel.mFader),
                inConsole.GetImageValue(channel.mIsMuted) ? 1 : 0,
                inConsole.GetImageValue<int32_t>(inConsole.mStrips.mAuxStrips[0].mFader),
                inConsole.GetImageValue<int32_t>(vca.mFader),
                inConsole.GetImageValue(vca.mIsMuted) ? 1 : 0,
                int32_t(inConsole.GetImageValue(inConsole.mMuteGroupSet).mBits));
    std::fflush(stdout);
}

void PrintServices(const DM_SharedConsole& inConsole)
{
    const DM_MicLineInputStrip& channel = inConsole.mStrips.mMicLineStrips[0];
    std::printf(
        "delay=%s tempo=%s available=%d,%d buses=%d side=%s\n",
        channel.mDelay.mTime.GetValueText(inConsole.GetImageValue<int32_t>(channel.mDelay.mTime))
            .c_str(),
        inConsole.mTapTempo.GetValueText(120000).c_str(),
        DM_IF_StripQueries::IsAvailable(DM_StripType(eStripType_Input_MicLine, 39)) ? 1 : 0,
        DM_IF_StripQueries::IsAvailable(DM_StripType(eStripType_Input_MicLine, 40)) ? 1 : 0,
        DM_IF_StripConfiguration::CurrentBusConfigMode(),
        DM_StripType::GetSideName(eSide_Center).c_str());
    std::fflush(stdout);
}

std::string Tempos(const DM_SharedConsole& inConsole)
{
    std::string tempos;
    for (int32_t number = 1; number <= inConsole.GetNumberSnapshots(); ++number)
        tempos += " " + std::to_string(inConsole.GetSnapshotRecord(number)->GetTempo());
    return tempos;
}

// Waits until snapshot 1 holds the tempo, looking under the lock each time.
void WatchTempo(const DM_SharedConsole& inConsole, int32_t inTempo)
{
    for (int32_t looks = 1;; ++looks)
    {
        DM_SnapshotsLock lock;
        const int32_t first = inConsole.GetSnapshotRecord(1)->GetTempo();
        const int32_t second = inConsole.GetSnapshotRecord(2)->GetTempo();
        if (first != second)
        {
            std::printf("torn %d %d\n", first, second);
            return;
        }
        if (first == inTempo)
        {
            std::printf("seen %d\n", looks);
            return;
        }
    }
}

int HoldSnapshots(const DM_SharedConsole& inConsole)
{
    char line[128];
    while (std::fgets(line, sizeof(line), stdin) != nullptr)
    {
        const std::string command(line, strcspn(line, " \n"));
        if (command == "lock")
        {
            DM_SnapshotsCount::Acquire();
            std::printf("locked%s\n", Tempos(inConsole).c_str());
        }
        else if (command == "peek")
            std::printf("tempos%s\n", Tempos(inConsole).c_str());
        else if (command == "unlock")
        {
            DM_SnapshotsCount::Release();
            std::printf("unlocked\n");
        }
        else if (command == "watch")
            WatchTempo(inConsole, std::atoi(line + command.size()));
        std::fflush(stdout);
    }
    return 0;
}

// inWatch: prints the values again for every line of input, until the input closes.
int Read(bool inWatch, bool inServices, bool inQueries, bool inHoldSnapshots, bool inEngine)
{
    IPC_SharedMemory block(cDataModelDataName);
    auto console = Kt::OpenConsoleCopy(block);
    if (console == nullptr)
        return 3;
    if (const char* problem = console->CheckCompatibility(block.GetUserDataSize()))
    {
        std::printf("%s\n", problem);
        return 1;
    }
    if (inServices)
    {
        PrintServices(*console);
        return 0;
    }
    if (inQueries)
    {
        PrintQueries(*console);
        return 0;
    }
    if (inHoldSnapshots)
        return HoldSnapshots(*console);
    if (inEngine)
    {
        PrintEngineValues(*console);
        return 0;
    }
    PrintValues(*console);
    for (int c; inWatch && (c = std::getchar()) != EOF;)
        if (c == '\n')
            PrintValues(*console);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // Standard output carries the answers only.
    Cmn_Log::TraceInTerminal = false;
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "create" || mode == "create-queries")
        return Create(argc, argv);
    if (mode == "read" || mode == "watch" || mode == "services" || mode == "queries" ||
        mode == "snapshots" || mode == "engine")
        return Read(mode == "watch", mode == "services", mode == "queries", mode == "snapshots",
                    mode == "engine");
    if (mode == "trylock" && argc > 2)
    {
        Plt_ProcessLock lock;
        return lock.Open(argv[2]) ? (lock.TryLock() ? 0 : 1) : 2;
    }
    return 2;
}
