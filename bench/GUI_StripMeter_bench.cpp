// A meter-data event on a page of 96 strip meters, every meter changing: from the event (the
// page's meter-data hook) to the changed LEDs on the screen, beside the bare blits of the 96
// meters' whole LED pictures into the page's image and onto the screen. The two run in alternating
// blocks (KtBench::Interleave); the goal is a ratio of at most 1.5 and an event under 2 ms.
#include "GUI/Strips/GUI_MeterScale.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "Kt_Interleaved.h"
#include "Kt_Pinning.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t cStrips = 96;
constexpr Plt_Rect cPageFrame = {0, 48, 1024, 723};
// Where the two rows of 48 meters stand in the page.
constexpr Plt_Rect cMeterRows = {0, 100, 48 * 21, 100 + 250 + 61};

void Pump()
{
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
        Plt_DispatchMessage(message);
}

// A vertical meter's raw level for the level it shows.
int32_t RawForShown(double inShownDB)
{
    return static_cast<int32_t>(std::lround((inShownDB - 20) / (20 * std::log10(2.0)) * 131072));
}

class MeterPage : public CGUIPage
{
public:
    void OnMeterData() override
    {
        CGUIPage::OffscreenCopy scope(this, cMeterRows, true);
        for (GUI_StripLEDMeter* meter : mMeters)
            meter->Refresh(true);
    }
    std::vector<GUI_StripLEDMeter*> mMeters;
};

// 96 mono channels, each with its left meter in a row of strips as the overview shows them.
class MeterBench
{
public:
    MeterBench() : mSystem(mDisplay), mConsole(DM_ServerConsole::CreateInBlock(mBlock))
    {
        gBitmapMap.SetPackPath(KESTRO_IMAGE_PACK);
        CGUIPage::RegisterWindowClass();
        mPage.Create(CGUIPage::cWindowClass, "Meters", kWS_Popup | kWS_Visible, 0, cPageFrame,
                     nullptr);
        mPage.AttachOffscreenDC();
        auto* root =
            new GUI_Pane(&mPage, nullptr, {0, 0}, {cPageFrame.Width(), cPageFrame.Height()});
        mPage.SetRootPane(root);
        const GUI_MeterImages mono{gBitmapMap.GetBitmap(-469),
                                   gBitmapMap.GetBitmap(466),
                                   gBitmapMap.GetBitmap(798),
                                   1,
                                   0,
                                   2};
        const GUI_MeterImages stereo{gBitmapMap.GetBitmap(-467),
                                     gBitmapMap.GetBitmap(465),
                                     gBitmapMap.GetBitmap(799),
                                     1,
                                     0,
                                     2};
        for (int32_t i = 0; i < cStrips; ++i)
        {
            DM_Strip* strip = mConsole->GetStrip(DM_StripType(eStripType_Input_MicLine, i));
            strip->mIsStereo.SetValue(false);
            mReadings.push_back(&static_cast<DM_AudioStrip*>(strip)->mSignalMeters[0]);
            mSources.push_back(std::make_unique<GUI_StripMeterImageSource>(strip->GetStripType(), 0,
                                                                           mono, stereo));
            auto* meter = new GUI_StripLEDMeter(&mPage, root, {(i % 48) * 21, 100 + (i / 48) * 250},
                                                GUI_MeterScale::Strip(), 0);
            meter->SetSource(mSources.back().get());
            mPage.mMeters.push_back(meter);
        }
        mPage.Invalidate();
        Pump();
    }
    ~MeterBench()
    {
        mPage.mMeters.clear();
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
    }

    // Every meter's level and peak move between two loud and quiet sets, clip with the loud.
    void Event()
    {
        mLoud = !mLoud;
        for (DM_MeterReading* reading : mReadings)
        {
            reading->mLevel = RawForShown(mLoud ? 3 : -30);
            reading->mPeak = RawForShown(mLoud ? 9 : -12);
            reading->mIsOver = mLoud ? 1 : 0;
        }
        mPage.OnMeterData();
    }
    // The 96 LED pictures blitted whole, and the meters' rows put on the screen.
    void Bare()
    {
        Plt_DC* dc = mPage.GetDrawingDC();
        CGUIPage::OffscreenCopy scope(&mPage, cMeterRows, true);
        dc->SelectClipRgn(nullptr);
        dc->SetViewportOrg(0, 0);
        for (GUI_StripLEDMeter* meter : mPage.mMeters)
        {
            const Plt_Rect& r = meter->GetWindowRect();
            const Plt_Rect& leds = meter->GetLEDRect();
            GUI_Bitmap* image = mLoud ? gBitmapMap.GetBitmap(798) : gBitmapMap.GetBitmap(466);
            image->Draw(dc, r.left + leds.left, r.top + leds.top, leds.Width(), leds.Height(), 0,
                        0);
        }
        mLoud = !mLoud;
    }

private:
    Plt_HeadlessDisplay mDisplay;
    Plt_WindowSystem mSystem;
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole;
    MeterPage mPage;
    std::vector<std::unique_ptr<GUI_StripMeterImageSource>> mSources;
    std::vector<DM_MeterReading*> mReadings;
    bool mLoud = false;
};

void BM_MeterEventBesideBareBlits(benchmark::State& ioState)
{
    KtBench::Pin(false);
    MeterBench bench;
    KtBench::Interleave(
        ioState, 20,
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                bench.Event();
            return true;
        },
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                bench.Bare();
            return true;
        });
    ioState.counters["meters"] = cStrips;
}
BENCHMARK(BM_MeterEventBesideBareBlits)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(200));
} // namespace

BENCHMARK_MAIN();
