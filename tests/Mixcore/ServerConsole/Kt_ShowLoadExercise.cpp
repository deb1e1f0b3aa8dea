#include "tests/Mixcore/ServerConsole/Kt_ShowLoadExercise.h"

#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "tests/Mixcore/Kt_BlockConsole.h"
#include "tests/Mixcore/ServerConsole/Kt_ShowConsole.h"

#include <cstdio>
#include <cstdlib>

namespace KtDM
{
namespace
{
// A small show: the fuzzer mutates the first 64 KiB of an input.
constexpr int32_t kChannels = 24;

// The console every load goes into, configured and dressed once.
struct ShowConsole : BlockConsole
{
    ShowConsole()
    {
        Kt::ConfigureShowConsole(**this, kChannels);
        Kt::ShowSize size;
        size.mStereoChannels = 2;
        size.mSnapshots = 2;
        size.mEvents = 2;
        Kt::DressShow(**this, 50, size);
    }
};

DM_ServerConsole& TheConsole()
{
    static ShowConsole sConsole;
    return *sConsole;
}

bool IsSupported(int32_t inStatus)
{
    return inStatus >= eShowFileStatus_OlderPartlySupported && inStatus <= eShowFileStatus_Current;
}
} // namespace

void PrepareShowLoad()
{
    TheConsole();
}

int ExerciseShowLoad(const std::string& inPath)
{
    DM_ServerConsole& console = TheConsole();
    const Kt::ConsoleValues values = Kt::CaptureValues();
    const auto lists = Kt::CaptureLists(console);
    int32_t status = 0;
    const ELoadResult result = console.LoadFromShowFile(eLoadOperation_Manual, inPath.c_str(),
                                                        cLoadFlags_WholeShow, false, false, status);
    // A show that the reader gave up on keeps what was read of it. Whatever a load put into the
    // console is sent as the clients read it, so that a value no property may hold is caught with
    // the input that brought it.
    if (result == eLoadResult_Loaded || (result == eLoadResult_NotAShowFile && IsSupported(status)))
    {
        Kt::CaptureValues();
        Kt::CaptureLists(console);
        return result;
    }
    const std::vector<std::string> changed =
        Kt::DifferingProperties(console, values, Kt::CaptureValues());
    const std::string difference = Kt::FirstDifference(lists, Kt::CaptureLists(console));
    if (changed.empty() && difference.empty())
        return result;
    std::fprintf(stderr, "The refused load (result %d, status %d) changed %s%s\n", result, status,
                 changed.empty() ? "the lists: " : changed[0].c_str(), difference.c_str());
    std::abort();
}

bool WriteShowSeeds(const std::string& inFolder)
{
    DM_ServerConsole& console = TheConsole();
    DM_ShowFileSaveRequest request;
    request.mPath = (inFolder + "/seed-show.kro").c_str();
    request.mReplace = true;
    if (console.SaveToShowFile(request) != eSaveResult_Saved)
        return false;
    LS_ShowFile show;
    show.SetPath(request.mPath);
    if (show.Load(false) != eSTResult_Success)
        return false;
    show.GetFileVersionElement()->mValue = cKestroFileVersion_2_6;
    show.SetPath((inFolder + "/seed-show-2.6.kro").c_str());
    DM_SaveParameters parameters;
    return show.ImmediateSave(&parameters) == eSTResult_Success;
}
} // namespace KtDM
