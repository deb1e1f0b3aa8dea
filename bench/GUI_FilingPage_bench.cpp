// The Filing page's Load tab with a folder of 1,000 shows: from the click on the folder in the
// folder list to the painted list of its shows (the folder opened, its files listed and each
// row's table entry made, the page repainted), beside the click on a folder of one show, which
// is the same road without the list. Each measured click is followed, untimed, by the click that
// brings the other folder back. The goal is under 100 ms for the 1,000 shows.
#include "Filing/FL_Observatory.h"
#include "GUI/Pages/Filing/GUIPage_Filing.h"
#include "GUI/Pages/Filing/GUI_FilingListTable.h"
#include "GUI/Pages/Filing/GUI_LoadSaveController.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Kt_Pinning.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Shared/LS_FolderFinder.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
constexpr Plt_Rect cPageFrame = {0, 0, 1024, 675};
constexpr int32_t cShows = 1000;
// The folder list's rows: the list at (11, 94), 20 pixels a row, in name order.
constexpr int32_t cFolderRowX = 11 + 100;
constexpr int32_t FolderRowY(int32_t inRow)
{
    return 94 + inRow * 20 + 10;
}

void Pump()
{
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
        Plt_DispatchMessage(message);
}

// The page takes the pointer only once there is a console.
class ConsoleShell : public GUI_Shell
{
public:
    bool HasConsole() const override { return true; }
};

class FilingPageBench
{
public:
    FilingPageBench() : mSystem(mDisplay, [this] { return mNow; })
    {
        gBitmapMap.SetPackPath(KESTRO_IMAGE_PACK);
        GUI_Shell::Install(&mShell);
        gLSFolderFinder.Init();
        Cmn_String shows;
        gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, true);
        namespace fs = std::filesystem;
        const std::string root = shows.c_str();
        fs::create_directories(root + "A Thousand Shows");
        for (int32_t i = 1; i <= cShows; ++i)
            std::ofstream(root + "A Thousand Shows/Show " + std::to_string(i) + ".kro") << "show";
        fs::create_directories(root + "B One Show");
        std::ofstream(root + "B One Show/Alone.kro") << "show";
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        CGUIPage::RegisterWindowClass();
        mPage = std::make_unique<GUIPage_Filing>();
        mPage->Create(CGUIPage::cWindowClass, "Filing", kWS_Popup | kWS_Visible, 0, cPageFrame,
                      nullptr);
        mPage->AttachOffscreenDC();
        mPage->RefreshPanes();
    }
    ~FilingPageBench()
    {
        // The page and what it watches of the console go before the console.
        mPage->Destroy();
        mPage.reset();
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
        GUI_Shell::Install(nullptr);
    }
    FilingPageBench(const FilingPageBench&) = delete;
    FilingPageBench& operator=(const FilingPageBench&) = delete;

    // A click on the folder list's row, and what it brings to the screen.
    void Click(int32_t inRow)
    {
        mNow += 1000;
        for (auto kind : {Plt_RawInput::eKind_Motion, Plt_RawInput::eKind_ButtonDown,
                          Plt_RawInput::eKind_ButtonUp})
            mDisplay.Inject(Plt_RawInput::Pointer(kind, cFolderRowX, FolderRowY(inRow)));
        Pump();
    }
    int32_t ListedRows()
    {
        return mPage->GetShowTab(eGUI_FilingTab_Load)->GetItemTable()->GetRowCount();
    }

private:
    ConsoleShell mShell;
    Cmn_EventManager mEvents;
    FL_ObservatoryInternals mObservatory;
    Plt_HeadlessDisplay mDisplay;
    uint64_t mNow = 0;
    Plt_WindowSystem mSystem;
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole = nullptr;
    std::unique_ptr<GUIPage_Filing> mPage;
};

// inRow 0: the folder of 1,000 shows; 1: the folder of one.
void OpenFolder(benchmark::State& ioState, int32_t inRow, int32_t inExpected)
{
    KtBench::Pin(false);
    FilingPageBench bench;
    // Every measured click changes the folder.
    bench.Click(1 - inRow);
    for (auto _ : ioState)
    {
        bench.Click(inRow);
        ioState.PauseTiming();
        if (bench.ListedRows() != inExpected)
        {
            ioState.SkipWithError("the click did not list the folder's shows");
            break;
        }
        bench.Click(1 - inRow);
        ioState.ResumeTiming();
    }
    ioState.counters["rows"] = inExpected;
}

void BM_LoadTabListsAThousandShows(benchmark::State& ioState)
{
    OpenFolder(ioState, 0, cShows);
}
BENCHMARK(BM_LoadTabListsAThousandShows)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(30));

void BM_LoadTabListsOneShow(benchmark::State& ioState)
{
    OpenFolder(ioState, 1, 1);
}
BENCHMARK(BM_LoadTabListsOneShow)->Unit(benchmark::kMillisecond)->Iterations(KtBench::Runs(30));
} // namespace

BENCHMARK_MAIN();
