#include "tests/Mixcore/Kt_PresetLoadExercise.h"

#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "tests/Mixcore/Kt_BlockConsole.h"
#include "tests/Mixcore/Kt_StripRandom.h"

#include <cstdlib>
#include <cstring>

namespace KtDM
{
namespace
{
const DM_StripType kChannel1(eStripType_Input_MicLine, 0);

// The console of 48 channels and 8 FX returns that every load goes into.
struct PresetConsole : BlockConsole
{
    PresetConsole()
    {
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = 48;
        configuration.mNumFXReturns = 8;
        (*this)->mConfiguration.SetValue(configuration);
        (*this)->mNumberChannels.SetValue(configuration.mNumChannels);
    }
};

DM_ServerConsole& TheConsole()
{
    static PresetConsole sConsole;
    return *sConsole;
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
    DM_ServerConsole& console = TheConsole();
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
    DM_ServerConsole& console = TheConsole();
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
