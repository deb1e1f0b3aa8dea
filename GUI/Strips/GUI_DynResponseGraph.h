// The static transfer curve (output level against input level) of the input target channel's
// compressor/limiter and expander/gate, with four handles that drag the compressor's threshold
// and ratio and the expander's threshold and ratio. A right click offers reset, copy and paste of
// the dynamics section. Input runs from -60 dB at the plot's left to +20 dB at its right, output
// from +20 dB at its top to -60 dB at its bottom; levels are handled in tenths of a dB. The pane
// draws nothing unless the input target is a channel. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>

class DM_MicLineInputStrip;
class GUI_PopupMenu;

// One section's curve, in dB.
class GUI_DynamicsCurve
{
public:
    // Threshold, ratio, knee (per cent) and make-up gain; the range is 0.
    void SetupCompressor(double inThreshold, double inRatio, double inKnee, double inGain);
    // Threshold, ratio, range and gain; the knee is 0.
    void SetupExpander(double inThreshold, double inRatio, double inRange, double inGain);
    // The output level of an input level, the input raised to -60 dB at least.
    double GetOutputLevel(double inInput) const;

    double GetKneeStart() const { return mKneeStart; }
    double GetKneeEnd() const { return mKneeEnd; }
    double GetCurvature() const { return mCurvature; }
    // The expander's break point below which the range holds the output.
    double GetBreakPoint() const { return mThreshold + mRange / (mRatio - 1); }

private:
    void Clamp();

    bool mCompressor = true;
    double mRatio = 1.25;
    double mThreshold = 0;
    double mKnee = 0;
    double mGain = 0;
    double mRange = 0;
    double mSlope = 1;
    double mKneeStart = 0;
    double mKneeEnd = 0;
    double mCurvature = 0;
};

class GUI_DynResponseGraph : public GUI_Pane
{
public:
    static constexpr int32_t cGridBitmap = -568;
    static constexpr Plt_Rect cPlot = {31, 3, 191, 163};
    enum EHandle : int32_t
    {
        eHandle_None = 0,
        eHandle_CompThreshold = 1,
        eHandle_CompRatio = 2,
        eHandle_ExpThreshold = 3,
        eHandle_ExpRatio = 4,
    };

    GUI_DynResponseGraph(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize);

    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    // The right-click menu for the target as the console holds it now; null without a target.
    GUI_PopupMenu* BuildMenu() const;

    // The input target when it is a channel; null otherwise.
    static DM_MicLineInputStrip* GetTarget();
    // Levels in tenths of a dB and plot pixels.
    static Plt_Point LevelToPixel(int32_t inInput, int32_t inOutput);
    static void PixelToLevel(int32_t inX, int32_t inY, int32_t& outInput, int32_t& outOutput);
    // The drawn curve's output (tenths) at an input level (tenths) for the channel's settings.
    static int32_t CurveOutput(const DM_MicLineInputStrip& inChannel, int32_t inInput);
    // The expander's break point in tenths, as the handle takes it.
    static int32_t BreakPoint(const DM_MicLineInputStrip& inChannel);

    EHandle GetDraggedHandle() const { return mDraggedHandle; }

private:
    struct Curves
    {
        GUI_DynamicsCurve compressor;
        GUI_DynamicsCurve expander;
        bool compressorIn = false;
        bool expanderIn = false;
        int32_t gain = 0; // tenths; 0 while the compressor is out
    };
    static Curves MakeCurves(const DM_MicLineInputStrip& inChannel);
    static double Output(const Curves& inCurves, double inInput);
    void SendDrag(DM_MicLineInputStrip& inChannel, int32_t inInput, int32_t inOutput);

    bool mMouseInside = false;
    EHandle mDraggedHandle = eHandle_None;
};
