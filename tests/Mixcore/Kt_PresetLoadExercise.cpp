#include "tests/Mixcore/Kt_PresetLoadExercise.h"

#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "tests/Mixcore/Kt_StripRandom.h"

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define KT_LSAN_ROOTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KT_LSAN_ROOTS 1
#endif
#endif
#ifdef KT_LSAN_ROOTS
#include <sanitizer/lsan_interface.h>
#endif

namespace KtDM
{
namespace
{
const DM_StripType kChannel1(eStripType_Input_MicLine, 0);

struct PresetConsole
{
    PresetConsole()
    {
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        if (mConsole == nullptr)
            std::abort();
#ifdef KT_LSAN_ROOTS
        // The console lives in shared memory, which the leak checker does not scan: what it owns
        // would count as leaked at the fuzzer's checks between inputs.
        __lsan_register_root_region(mConsole, cDataModelDataSize);
#endif
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = 48;
        configuration.mNumFXReturns = 8;
        mConsole->mConfiguration.SetValue(configuration);
        mConsole->mNumberChannels.SetValue(configuration.mNumChannels);
    }
    ~PresetConsole()
    {
#ifdef KT_LSAN_ROOTS
        __lsan_unregister_root_region(mConsole, cDataModelDataSize);
#endif
        mConsole->~DM_ServerConsole();
        mBlock.Delete();
    }

    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole = nullptr;
};

PresetConsole& TheConsole()
{
    static PresetConsole console;
    return console;
}

bool SameGrid(const DM_SnapshotRecallSafe& inLeft, const DM_SnapshotRecallSafe& inRight)
{
    return std::memcmp(&inLeft, &inRight, sizeof(inLeft)) == 0;
}
} // namespace

void PreparePresetLoad()
{
    TheConsole();
}

void ExercisePresetLoad(const std::string& inPath)
{
    DM_ServerConsole& console = *TheConsole().mConsole;
    const DM_SnapshotRecallSafe before = console.mRecallSafe[0].GetValue();
    if (!console.LoadFromScopeSetFile(inPath.c_str()) &&
        !SameGrid(before, console.mRecallSafe[0].GetValue()))
        std::abort();

    DM_StripSettings settings;
    settings.mName = "Before";
    settings.mFader = -1234;
    if (console.LoadFromInputChannelFile(settings, inPath.c_str()))
        settings.PasteToStrip(kChannel1, true);
    else if (settings.mName != Cmn_String("Before") || settings.mFader != -1234)
        std::abort();
}

bool WritePresetSeeds(const std::string& inFolder)
{
    DM_ServerConsole& console = *TheConsole().mConsole;
    DM_StripSettings settings;
    Kt::Kt_StripRandomizer random(45);
    random.Randomize(*console.GetStrip(kChannel1));
    settings.CopyFromStrip(kChannel1);
    DM_SnapshotRecallSafe grid;
    for (uint32_t bit = 0; bit < cMaxNumberStrips * eRecallSafeDataScope_TotalNumber; bit += 7)
        grid.Set(bit, true);
    console.mRecallSafe[0].SetValue(grid);
    return console.SaveToScopeSetFile((inFolder + "/seed.scs").c_str(), true) &&
           console.SaveToInputChannelFile(settings, (inFolder + "/seed.ich").c_str(), true);
}
} // namespace KtDM
