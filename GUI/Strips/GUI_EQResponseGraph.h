// The frequency response of the input target's four-band EQ and high-pass filter over a 20 Hz to
// 20 kHz grid: the filled curve of the whole EQ, each band's own curve with a handle that drags
// its frequency and gain, the high-pass filter's curve, and a read-out of the frequency and gain
// under the pointer. A right click offers reset, copy and paste of the EQ section. The curves come
// from the filter models the mix engine computes its coefficients with; the pane draws nothing
// unless the input target is a channel or an FX return. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>
#include <vector>

class DM_InputStrip;
class GUI_PopupMenu;

// Six second-order sections (0-3 the EQ bands, 4-5 the high-pass filter), evaluated at 48 kHz.
class GUI_EQCurveModel
{
public:
    static constexpr int32_t cNumberSections = 6;
    static constexpr double cSampleRate = 48000.0;

    virtual ~GUI_EQCurveModel() = default;
    // The numerator (b0, b1, b2) and the denominator (1, a1, a2) of a section.
    virtual void SetSection(int32_t inIndex, double inB0, double inB1, double inB2, double inA1,
                            double inA2);
    // The summed response in dB of inCount sections from inFirst at a frequency in Hz.
    double Evaluate(int32_t inFirst, int32_t inCount, double inFrequency) const;

private:
    double mNumerators[cNumberSections][3] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0},
                                              {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    double mDenominators[cNumberSections][3] = {};
};

class GUI_EQResponseGraph : public GUI_Pane
{
public:
    static constexpr int32_t cGridBitmap = -569;
    static constexpr int32_t cFirstColumn = 28;
    static constexpr int32_t cMinimumFrequency = 20;
    static constexpr int32_t cMaximumFrequency = 20000;
    // Gains beyond these tenths of a dB are drawn at the edge.
    static constexpr int32_t cGainLimit = 180;

    GUI_EQResponseGraph(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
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

    // The input target when it is a channel or an FX return; null for any other.
    static DM_InputStrip* GetTarget();
    // Sets the six sections from the strip's EQ and high-pass filter.
    static void SetSections(GUI_EQCurveModel& outModel, const DM_InputStrip& inStrip);
    // The read-out's text for a gain (tenths of a dB) and a frequency (Hz).
    static Cmn_String FormatReadout(int32_t inGain, int32_t inFrequency);

    // Geometry (pane pixels).
    int32_t GetColumnCount() const { return mColumnCount; }
    int32_t GetColumnFrequency(int32_t inColumn) const { return mFrequencies[inColumn]; }
    int32_t GetZeroLine() const { return mZeroLine; }
    int32_t GainToY(double inDecibels) const;
    // A band's handle (frequency in Hz, gain in tenths of a dB), clamped into the plot area.
    Plt_Point HandlePosition(int32_t inFrequency, int32_t inGain) const;
    // The gain (tenths) and the frequency (Hz) of a point, clamped into the plot area first.
    int32_t PointToGain(int32_t inY) const;
    int32_t PointToFrequency(int32_t inX) const;
    Plt_Point ClampToPlot(int32_t inX, int32_t inY) const;

    const GUI_EQCurveModel& GetModel() const { return mModel; }
    // 0-3 while a band is dragged; -1 otherwise.
    int32_t GetDraggedBand() const { return mDragging ? mDraggedBand : -1; }

private:
    // A band of the strip's selected set as the graph treats it.
    struct Band
    {
        bool in = false;
        int32_t frequency = 0;
        int32_t gain = 0;
    };
    static Band GetBand(const DM_InputStrip& inStrip, int32_t inBand);
    void DrawFill(Plt_DC& inDC, int32_t inFirst, int32_t inCount, Plt_Colour inColour);
    void DrawCurve(Plt_DC& inDC, int32_t inFirst, int32_t inCount, Plt_Colour inColour);
    void DrawReadout(Plt_DC& inDC);
    void SetHover(Plt_Point inPoint);

    int32_t mColumnCount;
    std::vector<int32_t> mFrequencies;
    bool mMouseInside = false;
    GUI_EQCurveModel mModel;
    int32_t mScale;
    int32_t mSplitX;
    int32_t mZeroLine;
    int32_t mDraggedBand = 0;
    bool mDragging = false;
};
