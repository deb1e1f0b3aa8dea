// Both sides of the console block. "create <fader> <mute 0|1> <name>" builds the console in the
// block, sets channel 1's fader and mute, and gives the name to rack column 1, the first effect
// type and the first snapshot; it says "ready" and keeps the block until its input closes. "read"
// waits for the block, builds its own copy of the console on the heap and prints the data model's
// values, or the incompatibility text and exits with 1. "watch" reads like "read" and prints the
// values again for every line of its input. "services" reads like "read" and prints what its copy's
// console services answer from the data model's settings (the creator sets the delay display
// unit to samples, the tap tempo to milliseconds, 48 channels, bus mode 2 and LCR panning).
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/DM_ServerConsole.h"
#include "Platform/Plt_Thread.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{
constexpr int32_t kOpenAttempts = 300; // 30 s at 100 ms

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
    configuration.mNumberChannels = 48;
    configuration.mBusConfigMode = eBusConfigMode_16AuxesAnd8VariableGroups;
    configuration.mLCRNotLRM = true;
    console->mConfiguration.SetValue(configuration);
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
    std::printf("fader=%d mute=%d rack=%s effects=%d first=%s snapshots=%d snapshot=%s\n",
                inConsole.GetImageValue<int32_t>(channel.mFader),
                inConsole.GetImageValue(channel.mIsMuted) ? 1 : 0,
                inConsole.GetImageValue(inConsole.mRackColumnNames[0]).mText,
                inConsole.GetNumberEffectTypes(), inConsole.GetNthEffectTypeRecord(0)->mName,
                snapshots,
                snapshots > 0 ? (*inConsole.GetSnapshotList())[0].GetName().c_str() : "");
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
        DM_IF_StripQueries::IsAvailable(DM_StripType(eStripType_Input_MicLine, 47)) ? 1 : 0,
        DM_IF_StripQueries::IsAvailable(DM_StripType(eStripType_Input_MicLine, 48)) ? 1 : 0,
        DM_IF_StripConfiguration::CurrentBusConfigMode(),
        DM_StripType::GetSideName(eSide_Center).c_str());
    std::fflush(stdout);
}

// inWatch: prints the values again for every line of input, until the input closes.
int Read(bool inWatch, bool inServices)
{
    IPC_SharedMemory block(cDataModelDataName);
    const void* image = nullptr;
    for (int32_t i = 0; i < kOpenAttempts && (image = DM_OpenConsoleImage(block)) == nullptr; ++i)
        Plt_Sleep(100);
    if (image == nullptr)
        return 3;
    auto console = std::make_unique<DM_SharedConsole>(image);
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
    if (mode == "create")
        return Create(argc, argv);
    if (mode == "read" || mode == "watch" || mode == "services")
        return Read(mode == "watch", mode == "services");
    if (mode == "trylock" && argc > 2)
    {
        Plt_ProcessLock lock;
        return lock.Open(argv[2]) ? (lock.TryLock() ? 0 : 1) : 2;
    }
    return 2;
}
