/*
 * Draws a channel's dynamics as a curve of output against input and turns mouse drags on its
 * handles into requests to the console. GUI_DynamicsCurve holds the arithmetic of one section in
 * dB, while the graph works in tenths of a dB and converts when it builds its curves. A press
 * picks a handle and stores the make-up gain; later moves turn the pointer into levels and send a
 * new threshold or ratio. The pane changes no control itself: the next draw reads the strip again
 * and shows whatever values it then holds. The handle positions are worked out both in OnDraw and
 * in OnLButtonDown, so a change to one needs the same change in the other.
 */
#include "GUI/Strips/GUI_DynResponseGraph.h"

#include "GUI/Strips/GUI_SectionCommands.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr Plt_Colour cDynCurveColour = Plt_RGB(153, 237, 0);
constexpr Plt_Colour cDynFillColour = Plt_RGB(45, 88, 0);
constexpr Plt_Colour cDynHandleColour = Plt_RGB(241, 253, 187);
constexpr int32_t cDynGridWidth = 197;
constexpr int32_t cDynGridHeight = 186;
constexpr int32_t cGraphLowestLevel = -600;
constexpr int32_t cGraphHighestLevel = 200;
// 800 tenths over a plot 160 pixels wide and high, so one pixel stands for 5 tenths (0.5 dB) on
// both axes.
constexpr int32_t cLevelSpan = cGraphHighestLevel - cGraphLowestLevel;

// These strings are attached to the menu items in BuildMenu and compared in OnPopupText, so both
// must use the same constants.
const char* const cDynResetCommand = "Reset";
const char* const cDynCopyCommand = "Copy";
const char* const cDynPasteCommand = "Paste";

GUI_Bitmap* sDynGridBM = nullptr;
GUI_Font sDynFont;
// The compressor gain taken at the last press, kept for the drag (tenths of a dB).
int32_t sDynPressGain = 0;

// inValue from one range onto another, rounded to the nearest integer with halves up; an empty
// source range gives the first target value.
int32_t MapLevelRange(int32_t inValue, int32_t inFrom0, int32_t inFrom1, int32_t inTo0,
                      int32_t inTo1)
{
    if (inFrom1 == inFrom0)
        return inTo0;
    // The differences are taken in 64 bits so that they cannot overflow. Pixel 111 from 31..191
    // onto -600..200 gives 80 * 800 / 160 = 400, hence -200.
    const double scaled = double(int64_t(inValue) - inFrom0) * (int64_t(inTo1) - inTo0) /
                          double(int64_t(inFrom1) - inFrom0);
    // floor(x + 0.5) rounds halves up for negative values too, where a plain cast would cut
    // towards zero: -2.5 becomes -2 and -2.6 becomes -3.
    return inTo0 + static_cast<int32_t>(std::floor(scaled + 0.5));
}

bool NearHandle(Plt_Point inPoint, Plt_Point inHandle)
{
    return std::abs(inPoint.x - inHandle.x) <= 5 && std::abs(inPoint.y - inHandle.y) <= 5;
}

void FrameHandle(Plt_DC& inDC, Plt_Point inAt)
{
    inDC.FrameRect({inAt.x - 5, inAt.y - 5, inAt.x + 5, inAt.y + 5},
                   Plt_Brush::Solid(cDynHandleColour));
}
} // namespace

// Must run before anything is derived from the settings. The lower ratio limit of 1.25 keeps
// mRatio - 1 at 0.25 or more, so GetBreakPoint never divides by zero.
void GUI_DynamicsCurve::Clamp()
{
    mRatio = std::clamp(mRatio, 1.25, 100.0);
    mThreshold = std::clamp(mThreshold, -60.0, 20.0);
    mKnee = std::clamp(mKnee, 0.0, 100.0);
    mGain = std::clamp(mGain, -40.0, 20.0);
    mRange = std::clamp(mRange, -80.0, 0.0);
}

void GUI_DynamicsCurve::SetupCompressor(double inThreshold, double inRatio, double inKnee,
                                        double inGain)
{
    mCompressor = true;
    mThreshold = inThreshold;
    mRatio = inRatio;
    mKnee = inKnee;
    mGain = inGain;
    mRange = 0;
    Clamp();
    // The knee per cent is a share of 30 dB, centred on the threshold: 50 per cent at -20 dB is 15
    // dB wide, from -27.5 to -12.5 dB.
    const double width = mKnee / 100.0 * 30.0;
    mKneeStart = mThreshold - width / 2;
    mKneeEnd = mThreshold + width / 2;
    mSlope = 1.0 / mRatio;
    // Chosen so that the slope falls from 1 at the knee's start to 1 / ratio at its end. With
    // ratio 4 and a width of 15 this is 0.75 / 30 = 0.025. A knee of 0 has no width to divide by
    // and gets no curvature.
    mCurvature = mKnee == 0 ? 0.0 : (1.0 - 1.0 / mRatio) / (2.0 * width);
}

void GUI_DynamicsCurve::SetupExpander(double inThreshold, double inRatio, double inRange,
                                      double inGain)
{
    mCompressor = false;
    mThreshold = inThreshold;
    mRatio = inRatio;
    mKnee = 0;
    mGain = inGain;
    mRange = inRange;
    Clamp();
    mSlope = mRatio;
    mKneeStart = mKneeEnd = mThreshold;
    mCurvature = 0;
}

double GUI_DynamicsCurve::GetOutputLevel(double inInput) const
{
    // Inputs below the graph's left edge are treated as -60 dB, so the curve is flat there.
    const double x = std::max(inInput, -60.0);
    if (mCompressor)
    {
        if (x <= mKneeStart)
            return x + mGain;
        if (x < mKneeEnd)
        {
            const double over = x - mKneeStart;
            // Meets the straight line at the knee's end without a step. For threshold -20, ratio 4
            // and knee 50 per cent, 15 dB into the knee gives -27.5 + 15 - 0.025 * 225 = -18.125,
            // and the line gives -20 + 7.5 / 4 = -18.125, both before gain.
            return mKneeStart + over - mCurvature * over * over + mGain;
        }
        return mThreshold + (x - mThreshold) / mRatio + mGain;
    }
    if (x > mThreshold)
        return x + mGain;
    // Below the threshold the level falls ratio times as fast until the range is used up. With
    // threshold -30, ratio 3 and range -20 the break point is -40; there this line gives -60, and
    // so does the -40 - 20 of the last one.
    if (x >= GetBreakPoint())
        return mThreshold + mRatio * (x - mThreshold) + mGain;
    return x + mRange + mGain;
}

GUI_DynResponseGraph::GUI_DynResponseGraph(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
    // The bitmap and the font are shared by the graphs and fetched by the first one constructed.
    if (sDynGridBM == nullptr)
        sDynGridBM = gBitmapMap.GetBitmap(cGridBitmap);
    if (!sDynFont.IsSet())
        sDynFont.Create(10, "Arial", false, 0);
}

DM_MicLineInputStrip* GUI_DynResponseGraph::GetTarget()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return nullptr;
    const DM_StripType target = console->GetLastTarget(0);
    if (target.GetType() != eStripType_Input_MicLine)
        return nullptr;
    return dynamic_cast<DM_MicLineInputStrip*>(console->GetStrip(target));
}

Plt_Point GUI_DynResponseGraph::LevelToPixel(int32_t inInput, int32_t inOutput)
{
    // Adding 0.5 before the cast rounds to the nearest pixel inside the plot. An input and output
    // of -200 land on x = 31 + 80 = 111 and y = 3 + 80 = 83.
    const double x = cPlot.left +
                     double(cPlot.right - cPlot.left) * (inInput - cGraphLowestLevel) / cLevelSpan +
                     0.5;
    const double y =
        cPlot.top +
        double(cPlot.bottom - cPlot.top) * (inOutput - cGraphHighestLevel) / -cLevelSpan + 0.5;
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

void GUI_DynResponseGraph::PixelToLevel(int32_t inX, int32_t inY, int32_t& outInput,
                                        int32_t& outOutput)
{
    // A pointer outside the plot counts as its nearest edge, so a drag that leaves the plot still
    // gives levels between -600 and 200.
    const int32_t x = std::clamp(inX, cPlot.left, cPlot.right);
    const int32_t y = std::clamp(inY, cPlot.top, cPlot.bottom);
    outInput = MapLevelRange(x, cPlot.left, cPlot.right, cGraphLowestLevel, cGraphHighestLevel);
    outOutput = MapLevelRange(y, cPlot.top, cPlot.bottom, cGraphHighestLevel, cGraphLowestLevel);
}

// Converts control values to the curve's units: thresholds, range and gain are tenths of a dB, the
// ratio is in hundredths and the knee is passed on as it is. The make-up gain goes into both
// curves, so that it shifts them equally and does not decide which one Output finds lower.
GUI_DynResponseGraph::Curves GUI_DynResponseGraph::MakeCurves(const DM_MicLineInputStrip& inChannel)
{
    const DM_CompLimSection& comp = inChannel.mCompLim;
    const DM_ExpGateSection& gate = inChannel.mExpGate;
    Curves curves;
    curves.compressorIn = comp.mIsIn.GetValue();
    curves.expanderIn = gate.mIsIn.GetValue();
    curves.gain = curves.compressorIn ? comp.mMakeupGain.GetValue() : 0;
    curves.compressor.SetupCompressor(comp.mThreshold.GetValue() / 10.0,
                                      comp.mRatio.GetValue() / 100.0, comp.mKneeWidth.GetValue(),
                                      curves.gain / 10.0);
    curves.expander.SetupExpander(gate.mThreshold.GetValue() / 10.0, gate.mRatio.GetValue() / 100.0,
                                  gate.mRange.GetValue() / 10.0, curves.gain / 10.0);
    return curves;
}

// With both sections in, the lower output wins. Take a compressor at -20 with ratio 4 and no knee,
// and an expander at -40 with ratio 2 and range -20: an input of 0 gives min(-15, 0) = -15, an
// input of -50 gives min(-50, -60) = -60. With neither in, the curve is the straight diagonal.
double GUI_DynResponseGraph::Output(const Curves& inCurves, double inInput)
{
    if (inCurves.compressorIn && inCurves.expanderIn)
        return std::min(inCurves.compressor.GetOutputLevel(inInput),
                        inCurves.expander.GetOutputLevel(inInput));
    if (inCurves.compressorIn)
        return inCurves.compressor.GetOutputLevel(inInput);
    if (inCurves.expanderIn)
        return inCurves.expander.GetOutputLevel(inInput);
    return inInput;
}

// Uses the same steps as the loop in OnDraw, including the cut towards zero to whole tenths, so
// that it agrees with what is drawn.
int32_t GUI_DynResponseGraph::CurveOutput(const DM_MicLineInputStrip& inChannel, int32_t inInput)
{
    return static_cast<int32_t>(Output(MakeCurves(inChannel), inInput / 10.0) * 10.0);
}

int32_t GUI_DynResponseGraph::BreakPoint(const DM_MicLineInputStrip& inChannel)
{
    const DM_ExpGateSection& gate = inChannel.mExpGate;
    // Works on the control's own ratio, not on the clamped copy in GUI_DynamicsCurve, so 1.00 can
    // occur here and needs its own answer. Threshold -300, ratio 300 and range -200 give (-200 -
    // 600) / 2 = -400.
    const double ratio = gate.mRatio.GetValue() / 100.0 - 1.0;
    if (ratio == 0)
        return cGraphLowestLevel;
    return static_cast<int32_t>((gate.mRange.GetValue() + gate.mThreshold.GetValue() * ratio) /
                                ratio);
}

void GUI_DynResponseGraph::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    DM_MicLineInputStrip* channel = GetTarget();
    if (channel == nullptr)
        return;
    // Keeps curve, fill and handles inside the plot, also where a level lies beyond the axes; it
    // has to be undone before the grid, which is larger than the plot.
    dc->IntersectClipRect(cPlot);
    const Curves curves = MakeCurves(*channel);
    // One sample for each pixel column, here 800 / 160 = 5 tenths. The minimum of 1 keeps the loop
    // moving if the plot were ever wider than the span.
    const int32_t step = std::max<int32_t>(cLevelSpan / (cPlot.right - cPlot.left), 1);
    Plt_Point previous{};
    for (int32_t level = cGraphLowestLevel; level <= cGraphHighestLevel; level += step)
    {
        const int32_t output = static_cast<int32_t>(Output(curves, level / 10.0) * 10.0);
        const Plt_Point point = LevelToPixel(level, output);
        // The first sample has no predecessor to draw from. Points below the plot are not drawn
        // but still become the previous point, so the curve enters from below at the right slope.
        if (level != cGraphLowestLevel && point.y <= cPlot.bottom)
        {
            dc->SelectPen(Plt_Pen::Solid(cDynFillColour));
            dc->MoveTo(point.x, point.y);
            dc->LineTo(point.x, cPlot.bottom);
            dc->SelectPen(Plt_Pen::Solid(cDynCurveColour, 2));
            dc->MoveTo(previous.x, previous.y);
            dc->LineTo(point.x, point.y - 1);
        }
        previous = point;
    }

    const DM_CompLimSection& comp = channel->mCompLim;
    const DM_ExpGateSection& gate = channel->mExpGate;
    const int32_t threshold = comp.mThreshold.GetValue();
    if (curves.compressorIn)
    {
        FrameHandle(*dc, LevelToPixel(threshold, threshold + curves.gain));
        // The ratio handle sits at the right edge of the graph, at the curve's output for +20 dB
        // input.
        FrameHandle(
            *dc, LevelToPixel(cGraphHighestLevel,
                              static_cast<int32_t>(curves.compressor.GetOutputLevel(20.0) * 10.0)));
    }
    if (curves.expanderIn)
    {
        const int32_t expThreshold = gate.mThreshold.GetValue();
        const int32_t breakPoint = BreakPoint(*channel);
        // With the compressor in, the expander's handles are drawn only while they lie left of the
        // compressor's threshold.
        if (!curves.compressorIn || expThreshold < threshold)
            FrameHandle(*dc, LevelToPixel(expThreshold, expThreshold + curves.gain));
        if (!curves.compressorIn || breakPoint < threshold)
            FrameHandle(
                *dc, LevelToPixel(breakPoint,
                                  static_cast<int32_t>(
                                      curves.expander.GetOutputLevel(breakPoint / 10.0) * 10.0)));
    }
    // Back to the page's clip for the grid and for the panes drawn after this one.
    RestorePageClip();
    // The grid is drawn at 0, 0, so the origin has to be this pane's corner. It comes last and so
    // lies over the curve.
    dc->SetViewportOrg(mWindowRect.left, mWindowRect.top);
    if (Cmn_VERIFY(sDynGridBM))
        sDynGridBM->Draw(dc, 0, 0, cDynGridWidth, cDynGridHeight, 0, 0, nullptr, false, 255);
}

bool GUI_DynResponseGraph::OnLButtonDown(uint32_t, int32_t inX, int32_t inY)
{
    // The hit tests use the point pulled into the plot, so a press a little outside the edge can
    // still take a handle lying on it.
    const Plt_Point point{std::clamp(inX, int32_t(cPlot.left), int32_t(cPlot.right)),
                          std::clamp(inY, int32_t(cPlot.top), int32_t(cPlot.bottom))};
    // Cleared before the tests, so that a press that misses leaves no handle active from an
    // earlier drag.
    mDraggedHandle = eHandle_None;
    DM_MicLineInputStrip* channel = GetTarget();
    if (!ContainsLocalPoint(inX, inY) || channel == nullptr)
        return true;
    const DM_CompLimSection& comp = channel->mCompLim;
    const DM_ExpGateSection& gate = channel->mExpGate;
    const bool compressorIn = comp.mIsIn.GetValue();
    // Fixed for the whole drag: SendDrag takes this gain off the pointer's level even if the
    // control changes meanwhile.
    sDynPressGain = compressorIn ? comp.mMakeupGain.GetValue() : 0;
    const int32_t threshold = comp.mThreshold.GetValue();
    // Each hit overwrites the one before, so where handles overlap the last one tested wins, the
    // expander's over the compressor's.
    if (compressorIn)
    {
        if (NearHandle(point, LevelToPixel(threshold, threshold + sDynPressGain)))
            mDraggedHandle = eHandle_CompThreshold;
        // At least 1, because the next step divides by it. Threshold -200 and ratio 400 put the
        // handle at 400 * 100 / 400 - 200 = -100, plus the gain.
        const int32_t ratio = std::max(comp.mRatio.GetValue(), 1);
        const int32_t top =
            (cGraphHighestLevel - threshold) * 100 / ratio + threshold + sDynPressGain;
        if (NearHandle(point, LevelToPixel(cGraphHighestLevel, top)))
            mDraggedHandle = eHandle_CompRatio;
    }
    if (gate.mIsIn.GetValue())
    {
        const int32_t expThreshold = gate.mThreshold.GetValue();
        if (NearHandle(point, LevelToPixel(expThreshold, expThreshold + sDynPressGain)))
            mDraggedHandle = eHandle_ExpThreshold;
        const int32_t breakPoint = BreakPoint(*channel);
        GUI_DynamicsCurve expander;
        expander.SetupExpander(expThreshold / 10.0, gate.mRatio.GetValue() / 100.0,
                               gate.mRange.GetValue() / 10.0, sDynPressGain / 10.0);
        const int32_t output =
            static_cast<int32_t>(expander.GetOutputLevel(breakPoint / 10.0) * 10.0);
        if (NearHandle(point, LevelToPixel(breakPoint, output)))
            mDraggedHandle = eHandle_ExpRatio;
    }
    Invalidate(false, false);
    return true;
}

void GUI_DynResponseGraph::SendDrag(DM_MicLineInputStrip& inChannel, int32_t inInput,
                                    int32_t inOutput)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    int32_t controlType = 0;
    // The thresholds follow the pointer's horizontal position only; the ratio cases replace this
    // value.
    int32_t value = inInput;
    DM_Control* ratio = nullptr;
    switch (mDraggedHandle)
    {
    case eHandle_CompThreshold:
        controlType = eExtIntControlType_CompLimThreshold;
        break;
    case eHandle_ExpThreshold:
        controlType = eExtIntControlType_ExpGateThreshold;
        break;
    case eHandle_CompRatio:
    {
        // The line from the threshold to the pointer's height at +20 dB input.
        controlType = eExtIntControlType_CompLimRatio;
        ratio = &inChannel.mCompLim.mRatio;
        const int32_t threshold = inChannel.mCompLim.mThreshold.GetValue();
        // The pointer's level without make-up gain. At or below the threshold the line would be
        // flat or falling, which maps to the highest ratio and also keeps the divisor above zero.
        // Threshold -200 and v = -100 give 400 * 100 / 100 = 400, a ratio of 4.
        const int32_t v = inOutput - sDynPressGain;
        if (v <= threshold)
            value = ratio->mMaximum;
        else if (v > inInput)
            value = ratio->mMinimum;
        else
            value = (cGraphHighestLevel - threshold) * 100 / (v - threshold);
        break;
    }
    case eHandle_ExpRatio:
    {
        controlType = eExtIntControlType_ExpGateRatio;
        ratio = &inChannel.mExpGate.mRatio;
        const int32_t threshold = inChannel.mExpGate.mThreshold.GetValue();
        // To the left of the threshold the ratio is the slope from the threshold to the pointer;
        // at or right of it there is no such slope, and equality would divide by zero. Threshold
        // -300, input -400 and output -600 without gain give -300 * 100 / -100 = 300, a ratio of
        // 3.
        if (inInput >= threshold)
            value = ratio->mMaximum;
        else if (inInput < cGraphLowestLevel)
            value = ratio->mMinimum;
        else
            value = (inOutput - sDynPressGain - threshold) * 100 / (inInput - threshold);
        break;
    }
    default:
        return;
    }
    // A pointer above the threshold's level gives a negative slope, which ends up at the minimum
    // here. Thresholds are sent without this clamp.
    if (ratio != nullptr)
        value = std::clamp(value, ratio->mMinimum, ratio->mMaximum);
    if (DM_Control* control = DM_GetStripIntControl(inChannel, controlType))
        console->RequestStripControlRelative(&inChannel, control, controlType, value);
}

void GUI_DynResponseGraph::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool)
{
    if (mDraggedHandle == eHandle_None)
    {
        Invalidate(false, false);
        return;
    }
    // The handle stays set until the next press, so holding the capture is what tells a running
    // drag from an old one.
    if (GetMouseCapture() != this)
        return;
    DM_MicLineInputStrip* channel = GetTarget();
    if (channel == nullptr)
        return;
    int32_t input = 0;
    int32_t output = 0;
    PixelToLevel(inX, inY, input, output);
    SendDrag(*channel, input, output);
}

void GUI_DynResponseGraph::OnMouseEnter()
{
    mMouseInside = true;
    Invalidate(false, false);
}

void GUI_DynResponseGraph::OnMouseLeave()
{
    mMouseInside = false;
    Invalidate(false, false);
}

GUI_PopupMenu* GUI_DynResponseGraph::BuildMenu() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_MicLineInputStrip* channel = GetTarget();
    if (channel == nullptr || console == nullptr)
        return nullptr;
    const bool applies = GUI_InputSelectionApplies(*console, *channel);
    // Paste covers the whole dynamics scope with one command, so the item is enabled only when
    // both halves are on the clipboard; otherwise it is shown disabled.
    const bool pasteable = GUI_SectionClipboardHolds(*console, eDM_SectionClipboard_CompLim) &&
                           GUI_SectionClipboardHolds(*console, eDM_SectionClipboard_ExpGate);
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    menu->InsertItem(
        root,
        GUI_WithSelectionWords("Reset Dynamics Section", " on Selected Input Strips", applies),
        cDynResetCommand, true, 0);
    menu->InsertSeparator(root);
    menu->InsertItem(root, "Copy Dynamics Settings", cDynCopyCommand, true, 0);
    menu->InsertItem(
        root,
        GUI_WithSelectionWords("Paste Dynamics Settings", " to Selected Input Strips", applies),
        cDynPasteCommand, pasteable, 0);
    return menu;
}

bool GUI_DynResponseGraph::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    GUI_PopupMenu* menu = BuildMenu();
    return menu != nullptr && ShowMenuAtPress(*menu, inFlags, inX, inY);
}

void GUI_DynResponseGraph::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    // Target and console are looked up again because either may have changed since the menu was
    // built. Copy and paste only need a target to exist: they send a scope, and the channel itself
    // is not passed on.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_MicLineInputStrip* channel = GetTarget();
    if (channel == nullptr || console == nullptr)
        return;
    if (inText == cDynResetCommand)
    {
        GUI_ResetDynamicsSection(*console, *channel, true);
        GUI_ResetDynamicsSection(*console, *channel, false);
    }
    else if (inText == cDynCopyCommand)
        GUI_SendStoreCommand(*console, cGUI_StoreCopy, cGUI_ScopeDynamics);
    else if (inText == cDynPasteCommand)
        GUI_SendStoreCommand(*console, cGUI_StorePaste, cGUI_ScopeDynamics);
}
