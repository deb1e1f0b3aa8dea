// The strip meter: the decibel scale, the pieces of the bar a refresh paints (counted, and the
// screen compared with the meter drawn whole), and what the sources read and which pictures they
// choose.
#include "GUI/Strips/GUI_MeterScale.h"
#include "GUI/Strips/GUI_StripMeter.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// The raw level (a base-2 logarithm in 1/131,072) that a vertical meter shows as inShownDB.
int32_t RawForShown(double inShownDB)
{
    return static_cast<int32_t>(std::lround((inShownDB - 20) / (20 * std::log10(2.0)) * 131072));
}

// A meter of LEDs of one pixel (81 by default), to read the scale through.
class ScaleProbe : public GUI_StripMeter
{
public:
    ScaleProbe(KtGUI::PageDesk& inDesk, int32_t inLEDs = 81,
               int32_t inOrientation = eOrientation_Vertical)
        : GUI_StripMeter(&inDesk.Page(), inDesk.Root(), {0, 0}, GUI_MeterScale::Strip(),
                         inOrientation),
          mLEDs(inLEDs)
    {
        UpdateGeometry();
    }
    void UpdateGeometry() override { mLEDCount = mLEDs; }

private:
    int32_t mLEDs;
};

class FakeSource : public GUI_MeterSource
{
public:
    int32_t GetTop() override { return top; }
    int32_t GetPeak() override { return peak; }
    bool IsClipped() override { return clipped; }
    bool GetImages(GUI_MeterImages& outImages) override
    {
        outImages = {gBitmapMap.GetBitmap(-467),
                     gBitmapMap.GetBitmap(465),
                     withClipLEDs ? gBitmapMap.GetBitmap(799) : nullptr,
                     1,
                     0,
                     2};
        return true;
    }
    int32_t top = 0;
    int32_t peak = 0;
    bool clipped = false;
    bool withClipLEDs = true;
};

using Painted = std::tuple<int32_t, int32_t, int32_t>; // state, start, end

class CountingMeter : public GUI_StripLEDMeter
{
public:
    using GUI_StripLEDMeter::GUI_StripLEDMeter;
    std::vector<Painted> painted;

protected:
    void PaintPiece(int32_t inState, int32_t inStart, int32_t inEnd) override
    {
        painted.emplace_back(inState, inStart, inEnd);
        GUI_StripLEDMeter::PaintPiece(inState, inStart, inEnd);
    }
};

class GUI_StripMeterTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        KtGUI::UseBuiltPack();
        mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 100, 100});
    }
    void TearDown() override
    {
        mDesk.reset();
        Kt::ConsoleInBlock::TearDown();
    }
    // The meter's rectangle of the screen.
    Plt_Bitmap Shown(const GUI_Pane& inMeter)
    {
        const Plt_Rect& r = inMeter.GetWindowRect();
        Plt_Bitmap screen = mDesk->Display().Screen();
        Plt_Bitmap part(r.Width(), r.Height());
        Plt_DC(&part).BitBlt(0, 0, r.Width(), r.Height(), Plt_DC(&screen), r.left, r.top);
        return part;
    }
    std::vector<Painted> Take(CountingMeter& inMeter)
    {
        std::vector<Painted> taken;
        taken.swap(inMeter.painted);
        return taken;
    }
    bool SamePixels(const Plt_Bitmap& inA, const Plt_Bitmap& inB)
    {
        for (int32_t y = 0; y < inA.Height(); ++y)
            for (int32_t x = 0; x < inA.Width(); ++x)
                if ((inA.GetPixel(x, y) & 0xFFFFFF) != (inB.GetPixel(x, y) & 0xFFFFFF))
                    return false;
        return true;
    }

    KtGUI::FakeShell mShell;
    std::unique_ptr<KtGUI::PageDesk> mDesk;
};
} // namespace

TEST_F(GUI_StripMeterTest, TheStripScaleLightsTheLEDsOfEachLevel)
{
    ScaleProbe meter(*mDesk);
    struct Case
    {
        double shown;
        int32_t lit;
    };
    for (const Case& c : {Case{-75, 0}, Case{-60.5, 0}, Case{-60.25, 1}, Case{-30, 15}, Case{0, 57},
                          Case{9, 73}, Case{14.75, 81}, Case{40, 81}})
        EXPECT_EQ(meter.LevelToPixels(RawForShown(c.shown)), c.lit) << c.shown;
}

// Each refresh paints exactly the LEDs that changed, and the screen then shows what a full draw of
// the meter shows.
TEST_F(GUI_StripMeterTest, ARefreshPaintsOnlyTheChangedLEDs)
{
    FakeSource source;
    auto* meter = new CountingMeter(&mDesk->Page(), mDesk->Root(), {20, 10},
                                    GUI_MeterScale::Strip(), GUI_StripMeter::eOrientation_Vertical);
    meter->SetSource(&source);
    mDesk->Page().Invalidate();
    mDesk->Pump();
    const auto px = [&](double inShown)
    {
        return meter->LevelToPixels(RawForShown(inShown));
    };
    const int32_t loud = px(0), quiet = px(-21), louder = px(9);
    ASSERT_LT(quiet + 2, loud);

    // From empty: the bar up to one LED below the peak, and the peak LED.
    source.top = source.peak = RawForShown(0);
    meter->Refresh(true);
    EXPECT_THAT(Take(*meter), ElementsAre(Painted{2, 0, loud - 2}, Painted{2, loud - 2, loud}));
    meter->Refresh(true);
    EXPECT_THAT(Take(*meter), IsEmpty());

    // The level falls, the peak holds: only the LEDs going dark.
    source.top = RawForShown(-21);
    meter->Refresh(true);
    EXPECT_THAT(Take(*meter), ElementsAre(Painted{1, quiet, loud - 2}));

    // Clip: the lit bar and the peak LED turn red; the dark LEDs between are left alone.
    source.clipped = true;
    meter->Refresh(true);
    EXPECT_THAT(Take(*meter), ElementsAre(Painted{3, 0, quiet}, Painted{3, loud - 2, loud}));

    // The peak rises above the bar; the old peak LED goes dark.
    source.peak = RawForShown(9);
    meter->Refresh(true);
    EXPECT_THAT(Take(*meter),
                ElementsAre(Painted{1, loud - 2, loud}, Painted{3, louder - 2, louder}));
    // A page refreshing its meters in one screen-copy scope shows the same at the scope's end.
    source.clipped = false;
    {
        CGUIPage::OffscreenCopy scope(&mDesk->Page(), meter->GetWindowRect(), true);
        meter->Refresh(true);
    }
    EXPECT_THAT(Take(*meter), ElementsAre(Painted{2, 0, quiet}, Painted{2, louder - 2, louder}));
    EXPECT_EQ(TakeReports(), "");
    mDesk->Pump();
    const Plt_Bitmap incremental = Shown(*meter);

    meter->Invalidate(false, false);
    mDesk->Pump();
    EXPECT_TRUE(SamePixels(incremental, Shown(*meter)));
    EXPECT_THAT(Take(*meter), IsEmpty());
}

// A source without clip pictures is refreshed like any other, and shows a clip in the lit LEDs,
// as a full draw of the meter does.
TEST_F(GUI_StripMeterTest, AMeterWithoutClipPicturesRefreshesAndShowsAClipLit)
{
    FakeSource source;
    source.withClipLEDs = false;
    auto* meter = new CountingMeter(&mDesk->Page(), mDesk->Root(), {20, 10},
                                    GUI_MeterScale::Strip(), GUI_StripMeter::eOrientation_Vertical);
    meter->SetSource(&source);
    mDesk->Page().Invalidate();
    mDesk->Pump();
    const int32_t loud = meter->LevelToPixels(RawForShown(0));
    ASSERT_GT(loud, 2);

    source.top = source.peak = RawForShown(0);
    source.clipped = true;
    meter->Refresh(true);
    EXPECT_THAT(Take(*meter), ElementsAre(Painted{3, 0, loud - 2}, Painted{3, loud - 2, loud}));
    EXPECT_EQ(TakeReports(), "");
    mDesk->Pump();
    const Plt_Bitmap incremental = Shown(*meter);
    meter->Invalidate(false, false);
    mDesk->Pump();
    EXPECT_TRUE(SamePixels(incremental, Shown(*meter)));
}

// The level's decibels are one multiply; with one LED per share of full scale the lit length is
// the scale's table entry, which must be the one the logarithm of the level picks, for every level
// from below the scale's foot to above its top, in both orientations.
TEST_F(GUI_StripMeterTest, TheLevelsDecibelsAgreeWithTheLogarithmOverTheLevelRange)
{
    const GUI_MeterScale& scale = GUI_MeterScale::Strip();
    for (int32_t orientation :
         {GUI_StripMeter::eOrientation_Vertical, GUI_StripMeter::eOrientation_Horizontal})
    {
        ScaleProbe meter(*mDesk, 32768, orientation);
        const double offset = orientation == GUI_StripMeter::eOrientation_Vertical ? 20 : 0;
        const auto logarithm = [&](int32_t inLevel)
        {
            const double dB = std::clamp(
                20.0 * std::log10(std::exp2(inLevel / 8388608.0 * 64.0)) + offset, -70.0, 80.0);
            return scale.At(std::min(static_cast<int32_t>((dB + 70) * 4 + 0.5), 1023));
        };
        // Levels are about 21,770 to the decibel: the levels beside each step of the scale's
        // table (where rounding tells the steps apart), and every 997th level from 95 dB below the
        // vertical 0 dB to 65 above.
        std::vector<int32_t> levels;
        const double dBPerLevel = 20.0 * std::log10(2.0) * 64.0 / 8388608.0;
        for (int32_t step = 0; step <= GUI_MeterScale::cTableSize; ++step)
        {
            const double edge = ((step - 0.5) / 4 - 70 - offset) / dBPerLevel;
            for (int32_t level = static_cast<int32_t>(std::floor(edge)) - 1;
                 level <= static_cast<int32_t>(std::ceil(edge)) + 1; ++level)
                levels.push_back(level);
        }
        for (int32_t level = -2100000; level <= 1420000; level += 997)
            levels.push_back(level);
        int32_t mismatches = 0;
        for (size_t i = 0; i < levels.size() && mismatches < 5; ++i)
            if (meter.LevelToPixels(levels[i]) != logarithm(levels[i]))
            {
                ADD_FAILURE() << "level " << levels[i] << " orientation " << orientation;
                ++mismatches;
            }
        for (int32_t level : {INT32_MIN, -1, 0, 1, INT32_MAX})
            EXPECT_EQ(meter.LevelToPixels(level), logarithm(level)) << level;
    }
}

// A mono strip shows its left meter with the wide pictures and hides its right one; a stereo strip
// shows both with the narrow ones.
TEST_F(GUI_StripMeterTest, AStripSourceFollowsTheStripsStereoFlag)
{
    GUI_MeterImages mono{
        gBitmapMap.GetBitmap(-469), gBitmapMap.GetBitmap(466), gBitmapMap.GetBitmap(798), 1, 0, 2};
    GUI_MeterImages stereo{
        gBitmapMap.GetBitmap(-467), gBitmapMap.GetBitmap(465), gBitmapMap.GetBitmap(799), 1, 0, 2};
    const DM_StripType strip = Channel(5).GetStripType();
    GUI_StripMeterImageSource left(strip, 0, mono, stereo);
    GUI_StripMeterImageSource right(strip, 1, mono, stereo);
    GUI_MeterImages images;
    Channel(5).mIsStereo.SetValue(false);
    ASSERT_TRUE(left.GetImages(images));
    EXPECT_EQ(images.leds, mono.leds);
    EXPECT_FALSE(right.GetImages(images));
    Channel(5).mIsStereo.SetValue(true);
    ASSERT_TRUE(right.GetImages(images));
    EXPECT_EQ(images.leds, stereo.leds);

    Channel(5).mSignalMeters[1].mLevel = RawForShown(-10);
    Channel(5).mSignalMeters[1].mIsOver = 1;
    EXPECT_EQ(right.GetTop(), RawForShown(-10));
    EXPECT_TRUE(right.IsClipped());
    EXPECT_FALSE(left.IsClipped());
    // Not an audio strip: unbound, nothing to show.
    right.Bind(DM_StripType(eStripType_VCA, 0), 0);
    EXPECT_FALSE(right.GetImages(images));
    EXPECT_EQ(right.GetTop(), 0);
}

TEST_F(GUI_StripMeterTest, AMixSourceMeterReadsItsSendOfAMatrixOrZKMix)
{
    const GUI_MeterImages images{
        gBitmapMap.GetBitmap(-467), gBitmapMap.GetBitmap(465), gBitmapMap.GetBitmap(799), 1, 0, 2};
    DM_MatrixMasterStrip& zk = mConsole->mStrips.mZKStrips[2];
    zk.mSends[11].mMeter.mPeak = RawForShown(-3);
    zk.mSends[10].mMeter.mIsOver = 1;
    GUI_MasterMeterSource source(zk.GetStripType(), 11, images);
    GUI_MeterImages shown;
    ASSERT_TRUE(source.GetImages(shown));
    EXPECT_EQ(shown.leds, images.leds);
    EXPECT_EQ(source.GetPeak(), RawForShown(-3));
    EXPECT_FALSE(source.IsClipped());
    source.Bind(zk.GetStripType(), 10);
    EXPECT_TRUE(source.IsClipped());
    // Past the twelfth send, or on a strip without sends: unbound.
    for (const auto& [strip, entry] :
         {std::pair{zk.GetStripType(), 12}, std::pair{Aux(0).GetStripType(), 0}})
    {
        source.Bind(strip, entry);
        EXPECT_FALSE(source.GetImages(shown));
        EXPECT_EQ(source.GetPeak(), 0);
    }
}

TEST_F(GUI_StripMeterTest, AnInputMeterReadsItsSideOfAChannelsInputs)
{
    const GUI_MeterImages images{
        gBitmapMap.GetBitmap(-467), gBitmapMap.GetBitmap(465), gBitmapMap.GetBitmap(799), 1, 0, 2};
    // The input meters of the channel, apart from its own meters; a mono channel shows both.
    Channel(6).mIsStereo.SetValue(false);
    Channel(6).mSignalMeters[1].mLevel = RawForShown(-30);
    Channel(6).mInputMeters[1].mLevel = RawForShown(-12);
    Channel(6).mInputMeters[1].mPeak = RawForShown(-6);
    Channel(6).mInputMeters[0].mIsOver = 1;
    GUI_InputMeterSource source(Channel(6).GetStripType(), 1, images);
    GUI_MeterImages shown;
    ASSERT_TRUE(source.GetImages(shown));
    EXPECT_EQ(shown.leds, images.leds);
    EXPECT_EQ(source.GetTop(), RawForShown(-12));
    EXPECT_EQ(source.GetPeak(), RawForShown(-6));
    EXPECT_FALSE(source.IsClipped());
    source.Bind(Channel(6).GetStripType(), 0);
    EXPECT_TRUE(source.IsClipped());
    // A third side, an FX return or an output: unbound.
    for (const auto& [strip, side] : {std::pair{Channel(6).GetStripType(), 2},
                                      std::pair{DM_StripType(eStripType_Input_FXReturn, 0), 0},
                                      std::pair{Aux(0).GetStripType(), 0}})
    {
        source.Bind(strip, side);
        EXPECT_FALSE(source.GetImages(shown));
        EXPECT_EQ(source.GetTop(), 0);
        EXPECT_FALSE(source.IsClipped());
    }
}

// A client's copy of the console (the GUI's) reads the data model's records in the block, where
// the meter pass writes them, not the copy's own: every kind of source.
TEST_F(GUI_StripMeterTest, AClientsSourcesReadTheDataModelsRecordsInTheBlock)
{
    const GUI_MeterImages images{
        gBitmapMap.GetBitmap(-467), gBitmapMap.GetBitmap(465), gBitmapMap.GetBitmap(799), 1, 0, 2};
    auto client = std::make_unique<DM_SharedConsole>(mConsole);
    Channel(3).mSignalMeters[0].mLevel = RawForShown(-10);
    Channel(3).mInputMeters[1].mPeak = RawForShown(-20);
    mConsole->mStrips.mMatrixStrips[1].mSends[4].mMeter.mIsOver = 1;
    GUI_StripMeterImageSource strip(Channel(3).GetStripType(), 0, images, images);
    GUI_InputMeterSource input(Channel(3).GetStripType(), 1, images);
    GUI_MasterMeterSource send(DM_StripType(eStripType_Output_Matrix, 1), 4, images);
    EXPECT_EQ(strip.GetTop(), RawForShown(-10));
    EXPECT_EQ(input.GetPeak(), RawForShown(-20));
    EXPECT_TRUE(send.IsClipped());
    EXPECT_EQ(client->mStrips.mMicLineStrips[3].mSignalMeters[0].mLevel, 0) << "the copy's own";
}
