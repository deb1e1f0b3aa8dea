/*
 * Draws an input strip's equaliser and high-pass response over a logarithmic frequency axis and
 * lets the bands be dragged by their handles. On each draw SetSections turns the strip's controls
 * into filter coefficients in mModel, and the fills and curves then evaluate ranges of its
 * sections for each pixel column. The bands come first in that model and the two high-pass
 * sections follow, an order that SetSections and OnDraw must share. Mouse moves go through
 * SetHover, whose frequency and gain feed both the readout and the drag requests. The console
 * receives the requests; the strip is read again when the pane is drawn.
 */
#include "GUI/Strips/GUI_EQResponseGraph.h"

#include "GUI/Strips/GUI_SectionCommands.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Filters/CME_FilterModels.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr double cPi = 3.14159265358979323846;
constexpr Plt_Colour cFillIn = Plt_RGB(45, 88, 0);
constexpr Plt_Colour cFillOut = Plt_RGB(26, 52, 0);
constexpr Plt_Colour cCurveIn = Plt_RGB(105, 105, 105);
constexpr Plt_Colour cCurveOut = Plt_RGB(62, 62, 62);
constexpr Plt_Colour cHandleIn = Plt_RGB(241, 253, 187);
constexpr Plt_Colour cHandleOut = Plt_RGB(142, 149, 110);
constexpr Plt_Colour cReadoutColour = Plt_RGB(255, 255, 255);
constexpr int32_t cGridWidth = 201;
constexpr int32_t cGridHeight = 186;
constexpr int32_t cHighPassKind = 1;
// A fourth-order filter is built from two second-order sections, which is why the high-pass takes
// two places in the model.
constexpr int32_t cHighPassOrder = 4;
// The analog set's band kinds, high to low.
constexpr int32_t cClassicKinds[eEQBand_TotalNumber] = {
    eCME_ClassicEQType_Treble, eCME_ClassicEQType_HiMid, eCME_ClassicEQType_LoMid,
    eCME_ClassicEQType_Bass};

const char* const cResetCommand = "Reset";
const char* const cCopyCommand = "Copy";
const char* const cPasteCommand = "Paste";

GUI_Bitmap* sGridBM = nullptr;
GUI_Font sEQReadoutFont;
// The point under the pointer and what it reads, shared by every graph.
Plt_Point sEQHover{};
// Set together with sEQHover in SetHover, so that the text and its position belong to the same
// point. The gain is in tenths of a dB, the frequency in Hz.
int32_t sEQHoverGain = 0;
int32_t sEQHoverFrequency = 0;

// The size in dB of c0 + c1 z^-1 + c2 z^-2 on the unit circle at angle inW, from its real and
// imaginary parts. The coefficients 1, 0, 0 give 0 dB. A zero on the circle gives minus infinity,
// which GainToY then limits to -18 dB.
double MagnitudeDB(const double (&inCoefficients)[3], double inW)
{
    const double re = inCoefficients[0] + inCoefficients[1] * std::cos(inW) +
                      inCoefficients[2] * std::cos(2 * inW);
    const double im = -(inCoefficients[1] * std::sin(inW)) - inCoefficients[2] * std::sin(2 * inW);
    return 20.0 * std::log10(std::sqrt(re * re + im * im));
}

int32_t ClampTenths(int32_t inTenths)
{
    return std::clamp(inTenths, -GUI_EQResponseGraph::cGainLimit, GUI_EQResponseGraph::cGainLimit);
}
} // namespace

void GUI_EQCurveModel::SetSection(int32_t inIndex, double inB0, double inB1, double inB2,
                                  double inA1, double inA2)
{
    if (!Cmn_VERIFY(inIndex >= 0 && inIndex < cNumberSections))
        return;
    mNumerators[inIndex][0] = inB0;
    mNumerators[inIndex][1] = inB1;
    mNumerators[inIndex][2] = inB2;
    // The leading denominator coefficient is fixed at 1, so the five values passed in must already
    // be normalised to it.
    mDenominators[inIndex][0] = 1.0;
    mDenominators[inIndex][1] = inA1;
    mDenominators[inIndex][2] = inA2;
}

// Filters in series multiply, so their dB values add up. The range may cover one band, the
// high-pass alone or the whole chain, and is cut off at the last section.
double GUI_EQCurveModel::Evaluate(int32_t inFirst, int32_t inCount, double inFrequency) const
{
    const double w = 2.0 * cPi * inFrequency / cSampleRate;
    double sum = 0.0;
    for (int32_t k = inFirst; k < inFirst + inCount && k < cNumberSections; ++k)
        sum += MagnitudeDB(mNumerators[k], w) - MagnitudeDB(mDenominators[k], w);
    return sum;
}

// The minimum of 2 columns keeps mColumnCount - 1 from being zero in the frequency step, and the
// minimum scale of 1 protects the division in PointToGain. Members set from mColumnCount and
// mScale rely on those two being declared earlier in the class, since C++ initialises in
// declaration order. A pane 186 high gets a scale of (186 - 27) / 2 = 79 and its zero line at y =
// 84, so +18 dB falls on y = 5.
GUI_EQResponseGraph::GUI_EQResponseGraph(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mColumnCount(std::max(inSize.cx - 38, 2)),
      mFrequencies(mColumnCount), mScale(std::max((inSize.cy - 27) / 2, 1)),
      mSplitX(mColumnCount / 2 + cFirstColumn), mZeroLine(mScale + 5)
{
    const double low = std::log10(double(cMinimumFrequency));
    const double step = (std::log10(double(cMaximumFrequency)) - low) / (mColumnCount - 1);
    // A hair above the exact power, so that whole frequencies do not truncate one below.
    for (int32_t i = 0; i < mColumnCount - 1; ++i)
        mFrequencies[i] = static_cast<int32_t>(std::pow(10.0, low + i * step) + 1e-9);
    // Set directly, so that rounding in the power cannot leave the last column short of the
    // maximum.
    mFrequencies[mColumnCount - 1] = cMaximumFrequency;
    if (sGridBM == nullptr)
        sGridBM = gBitmapMap.GetBitmap(cGridBitmap);
    if (!sEQReadoutFont.IsSet())
        sEQReadoutFont.Create(10, "Arial", false, 0);
}

DM_InputStrip* GUI_EQResponseGraph::GetTarget()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return nullptr;
    const DM_StripType target = console->GetLastTarget(0);
    if (!target.IsAnInput())
        return nullptr;
    return dynamic_cast<DM_InputStrip*>(console->GetStrip(target));
}

GUI_EQResponseGraph::Band GUI_EQResponseGraph::GetBand(const DM_InputStrip& inStrip, int32_t inBand)
{
    // The strip keeps both sets in one array, the digital bands first and the analog ones after
    // them.
    const int32_t set = inStrip.mEQIsAnalog.GetValue() ? 1 : 0;
    const DM_EQBand& eq = inStrip.mEQBands[set * eEQBand_TotalNumber + inBand];
    // An FX return's EQ has two bands: its middle bands never count.
    const bool middle = inBand == eEQBand_HiMid || inBand == eEQBand_LoMid;
    const bool fxReturn = inStrip.GetStripType().GetType() == eStripType_Input_FXReturn;
    Band band;
    band.in = eq.mIsIn.GetValue() && !(fxReturn && middle);
    band.frequency = eq.mFrequency.GetValue();
    // A band that is out reads as 0 dB, so its filter is computed flat and adds nothing to the
    // curve.
    band.gain = band.in ? eq.mGain.GetValue() : 0;
    return band;
}

// Rewrites the bands and both high-pass sections on each call, so nothing of the previous target
// stays in the model. The EQ's own in switch is not looked at: an EQ that is out keeps its shape,
// and OnDraw shows it in dimmer colours.
void GUI_EQResponseGraph::SetSections(GUI_EQCurveModel& outModel, const DM_InputStrip& inStrip)
{
    const bool analog = inStrip.mEQIsAnalog.GetValue();
    for (int32_t k = 0; k < eEQBand_TotalNumber; ++k)
    {
        const DM_EQBand& eq = inStrip.mEQBands[(analog ? 1 : 0) * eEQBand_TotalNumber + k];
        const Band band = GetBand(inStrip, k);
        const double q = eq.mQ.GetValue() / 100.0;
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        if (analog)
            CME_ComputeTableFilterCoefficients(band.frequency, band.gain / 10.0, q,
                                               cClassicKinds[k], GUI_EQCurveModel::cSampleRate, b0,
                                               b1, b2, a1, a2);
        else
        {
            const bool bell = eq.mIsBell.GetValue();
            // Only the two outer bands can be shelves, and only while their bell switch is off;
            // the middle ones are always bells.
            int32_t kind = eCME_EQType_Bell;
            if (k == eEQBand_Hi && !bell)
                kind = eCME_EQType_HighShelf;
            else if (k == eEQBand_Lo && !bell)
                kind = eCME_EQType_LowShelf;
            CME_ComputeFilterCoefficients(band.frequency, band.gain / 10.0, q, kind,
                                          GUI_EQCurveModel::cSampleRate, b0, b1, b2, a1, a2);
        }
        outModel.SetSection(k, b0, b1, b2, a1, a2);
    }
    // Only a microphone/line channel has the high-pass. For other inputs the cast gives null, and
    // highPass is then false, which keeps the pointer from being used below.
    const auto* channel = dynamic_cast<const DM_MicLineInputStrip*>(&inStrip);
    const bool highPass = channel != nullptr && channel->mHPF.mIsIn.GetValue();
    for (int32_t section = 1; section <= 2; ++section)
    {
        // These defaults pass the signal unchanged, so a high-pass that is out contributes 0 dB.
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        if (highPass)
            CME_ComputeButterworthSection(cHighPassKind, section, cHighPassOrder,
                                          channel->mHPF.mFrequency.GetValue(), b0, b1, b2, a1, a2);
        outModel.SetSection(eEQBand_TotalNumber + section - 1, b0, b1, b2, a1, a2);
    }
}

Cmn_String GUI_EQResponseGraph::FormatReadout(int32_t inGain, int32_t inFrequency)
{
    // The sign is kept apart because the whole part of a small negative gain is 0 and would lose
    // it: -5 has to read "-0.5 dB".
    const char* sign = inGain < 0 ? "-" : "";
    const int32_t whole = std::abs(inGain) / 10;
    const int32_t tenths = std::abs(inGain) % 10;
    Cmn_String text;
    if (inFrequency < 1000)
    {
        text.Printf("%s%d.%d dB  %d Hz", sign, whole, tenths, inFrequency);
        return text;
    }
    // From 1000 Hz on, the value is cut to hundredths of a kHz and a trailing zero is dropped.
    // 1250 reads "1.25 kHz", 1200 reads "1.2 kHz", and 1050 reads "1.05 kHz" because the precision
    // of 2 pads the 5 with a zero.
    const int32_t hundredths = (inFrequency % 1000) / 10;
    const bool two = hundredths % 10 != 0;
    text.Printf("%s%d.%d dB  %d.%.*d kHz", sign, whole, tenths, inFrequency / 1000, two ? 2 : 1,
                two ? hundredths : hundredths / 10);
    return text;
}

int32_t GUI_EQResponseGraph::GainToY(double inDecibels) const
{
    const double gain = std::clamp(inDecibels, -18.0, 18.0);
    // Pixels grow downwards, so gain is subtracted from the zero line. With a scale of 79 and the
    // zero line at 84, +9 dB is 39.5, cut to 39, and gives y = 45.
    return mZeroLine - static_cast<int32_t>(gain * mScale / 18.0);
}

Plt_Point GUI_EQResponseGraph::ClampToPlot(int32_t inX, int32_t inY) const
{
    // The inner maximum keeps the upper bound from falling below 5 in a very low pane; std::clamp
    // requires the bounds in order.
    return {std::clamp(inX, cFirstColumn, mColumnCount + cFirstColumn - 1),
            std::clamp(inY, 5, std::max(mHeight - 23, 5))};
}

int32_t GUI_EQResponseGraph::PointToGain(int32_t inY) const
{
    const int32_t y = ClampToPlot(cFirstColumn, inY).y;
    // The reverse of the vertical mapping in HandlePosition, in whole tenths cut towards zero.
    return ClampTenths((mZeroLine - y) * cGainLimit / mScale);
}

int32_t GUI_EQResponseGraph::PointToFrequency(int32_t inX) const
{
    // The clamp keeps the index within 0 and mColumnCount - 1 for any x. The 5 is just a valid y,
    // which is not used.
    return mFrequencies[ClampToPlot(inX, 5).x - cFirstColumn];
}

Plt_Point GUI_EQResponseGraph::HandlePosition(int32_t inFrequency, int32_t inGain) const
{
    const double low = std::log10(double(cMinimumFrequency));
    const double span = std::log10(double(cMaximumFrequency)) - low;
    // At least 1 Hz, since the logarithm of zero has no finite value.
    const double frequency = std::max(inFrequency, 1);
    const int32_t x =
        static_cast<int32_t>((std::log10(frequency) - low) * mColumnCount / span) + cFirstColumn;
    const int32_t y = mZeroLine - inGain * mScale / cGainLimit;
    // The highest frequency works out one column past the last, and this clamp brings it back onto
    // the plot.
    return ClampToPlot(x, y);
}

void GUI_EQResponseGraph::DrawFill(Plt_DC& inDC, int32_t inFirst, int32_t inCount,
                                   Plt_Colour inColour)
{
    inDC.SelectPen(Plt_Pen::Solid(inColour));
    for (int32_t column = 0; column < mColumnCount; ++column)
    {
        const int32_t x = column + cFirstColumn;
        inDC.MoveTo(x, mZeroLine);
        // A vertical line for each column from the zero line to the response, so boosts fill
        // upwards and cuts downwards.
        inDC.LineTo(x, GainToY(mModel.Evaluate(inFirst, inCount, mFrequencies[column])));
    }
}

void GUI_EQResponseGraph::DrawCurve(Plt_DC& inDC, int32_t inFirst, int32_t inCount,
                                    Plt_Colour inColour)
{
    for (int32_t column = 0; column < mColumnCount; ++column)
        inDC.SetPixel(column + cFirstColumn,
                      GainToY(mModel.Evaluate(inFirst, inCount, mFrequencies[column])), inColour);
}

void GUI_EQResponseGraph::DrawReadout(Plt_DC& inDC)
{
    const Cmn_String text = FormatReadout(sEQHoverGain, sEQHoverFrequency);
    inDC.SelectFont(sEQReadoutFont.Get());
    inDC.SetBkMode(ePlt_BkMode_Transparent);
    inDC.SetTextColor(cReadoutColour);
    inDC.SetTextAlign(cPlt_TA_Left | cPlt_TA_Top);
    const int32_t width = inDC.GetTextExtent(text.c_str()).cx;
    // Keeps the text on the side with more room: right of the pointer in the left half, otherwise
    // ending 10 pixels before it. Vertically it moves away from the zero line and is then held
    // within the plot area.
    const int32_t x = sEQHover.x < mSplitX ? sEQHover.x + 15 : sEQHover.x - (width + 10);
    int32_t y = sEQHover.y > mZeroLine ? sEQHover.y + 10 : sEQHover.y - 20;
    y = std::clamp(y, mZeroLine - 78, mZeroLine + 67);
    inDC.TextOut(x, y, text.c_str());
}

void GUI_EQResponseGraph::OnDraw()
{
    DM_InputStrip* strip = GetTarget();
    Plt_DC* dc = GetDC();
    if (strip == nullptr || dc == nullptr)
        return;
    SetSections(mModel, *strip);
    const bool eqIn = strip->mEQIsIn.GetValue();
    const auto* channel = dynamic_cast<const DM_MicLineInputStrip*>(strip);
    const bool highPassIn = channel != nullptr && channel->mHPF.mIsIn.GetValue();
    // With the EQ and the high-pass both in or both out, one fill shows their combined response.
    // If only one is in, they are drawn apart so that each gets its own brightness.
    if (eqIn == highPassIn)
        DrawFill(*dc, 0, GUI_EQCurveModel::cNumberSections, eqIn ? cFillIn : cFillOut);
    else
    {
        // What is out first, what is in over it.
        const int32_t outFirst = eqIn ? eEQBand_TotalNumber : 0;
        const int32_t outCount = eqIn ? 2 : eEQBand_TotalNumber;
        const int32_t inFirst = eqIn ? 0 : eEQBand_TotalNumber;
        const int32_t inCount = eqIn ? eEQBand_TotalNumber : 2;
        DrawFill(*dc, outFirst, outCount, cFillOut);
        DrawFill(*dc, inFirst, inCount, cFillIn);
    }

    const Plt_Colour curve = eqIn ? cCurveIn : cCurveOut;
    const Plt_Brush handle = Plt_Brush::Solid(eqIn ? cHandleIn : cHandleOut);
    for (int32_t k = 0; k < eEQBand_TotalNumber; ++k)
    {
        // Only bands that are in get a curve of their own and a handle, which matches what
        // OnLButtonDown lets the user take.
        const Band band = GetBand(*strip, k);
        if (!band.in)
            continue;
        DrawCurve(*dc, k, 1, curve);
        const Plt_Point at = HandlePosition(band.frequency, band.gain);
        dc->FrameRect({at.x - 5, at.y - 5, at.x + 5, at.y + 5}, handle);
    }
    if (highPassIn)
        DrawCurve(*dc, eEQBand_TotalNumber, 2, curve);

    // The capture counts as well as the pointer being inside, so the readout stays while a drag
    // runs outside the pane.
    if (GetMouseCapture() == this || mMouseInside)
        DrawReadout(*dc);
    if (Cmn_VERIFY(sGridBM))
        sGridBM->Draw(dc, 0, 2, cGridWidth, cGridHeight, 0, 0, nullptr, false, 255);
}

void GUI_EQResponseGraph::SetHover(Plt_Point inPoint)
{
    // Clamped first, so the readout shows the value at the plot's edge when the pointer is beyond
    // it.
    sEQHover = ClampToPlot(inPoint.x, inPoint.y);
    sEQHoverGain = PointToGain(sEQHover.y);
    sEQHoverFrequency = PointToFrequency(sEQHover.x);
}

bool GUI_EQResponseGraph::OnLButtonDown(uint32_t, int32_t inX, int32_t inY)
{
    const Plt_Point point = ClampToPlot(inX, inY);
    // 0 is also the index of a real band, so mDragging and not mDraggedBand tells whether a band
    // is held.
    mDraggedBand = 0;
    mDragging = false;
    DM_InputStrip* strip = GetTarget();
    if (!ContainsLocalPoint(inX, inY) || strip == nullptr)
        return true;
    // The hit test compares values, not pixels: the square of 5 pixels around the press is turned
    // into a frequency and a gain range. Larger y means lower gain, hence point.y + 5 for the
    // lower bound.
    const int32_t lowFrequency = PointToFrequency(point.x - 5);
    const int32_t highFrequency = PointToFrequency(point.x + 5);
    const int32_t lowGain = PointToGain(point.y + 5);
    const int32_t highGain = PointToGain(point.y - 5);
    for (int32_t k = 0; k < eEQBand_TotalNumber; ++k)
    {
        const Band band = GetBand(*strip, k);
        if (band.in && band.frequency >= lowFrequency && band.frequency <= highFrequency &&
            band.gain >= lowGain && band.gain <= highGain)
        {
            // The first band that matches wins, so of two overlapping handles the one with the
            // lower index is taken.
            mDraggedBand = k;
            mDragging = true;
            return true;
        }
    }
    SetHover(point);
    Invalidate(false, false);
    return true;
}

void GUI_EQResponseGraph::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool)
{
    // Comes before the drag code because the requests below send the hover's gain and frequency.
    SetHover({inX, inY});
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_InputStrip* strip = GetTarget();
    if (!mDragging || GetMouseCapture() != this)
    {
        Invalidate(false, false);
        return;
    }
    if (strip == nullptr || console == nullptr)
        return;
    const bool analog = strip->mEQIsAnalog.GetValue();
    // Relies on the control types of a set being consecutive in band order: band 2 of the analog
    // set is eExtIntControlType_EQAHiGain + 2.
    const int32_t gainControl =
        (analog ? eExtIntControlType_EQAHiGain : eExtIntControlType_EQDHiGain) + mDraggedBand;
    const int32_t frequencyControl =
        (analog ? eExtIntControlType_EQAHiFrequency : eExtIntControlType_EQDHiFrequency) +
        mDraggedBand;
    // Gain and frequency go out as separate requests, and one is skipped without stopping the
    // other when the strip has no such control.
    if (DM_Control* gain = DM_GetStripIntControl(*strip, gainControl))
        console->RequestStripControlRelative(strip, gain, gainControl, sEQHoverGain);
    if (DM_Control* frequency = DM_GetStripIntControl(*strip, frequencyControl))
        console->RequestStripControlRelative(strip, frequency, frequencyControl, sEQHoverFrequency);
}

void GUI_EQResponseGraph::OnMouseEnter()
{
    mMouseInside = true;
    Invalidate(false, false);
}

void GUI_EQResponseGraph::OnMouseLeave()
{
    mMouseInside = false;
    Invalidate(false, false);
}

GUI_PopupMenu* GUI_EQResponseGraph::BuildMenu() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_InputStrip* strip = GetTarget();
    if (strip == nullptr || console == nullptr)
        return nullptr;
    // Decides whether the reset and paste items name the selected strips, so the wording tells the
    // user how far the command reaches.
    const bool applies = GUI_InputSelectionApplies(*console, *strip);
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    menu->InsertItem(
        root, GUI_WithSelectionWords("Reset EQ Section", " on Selected Input Strips", applies),
        cResetCommand, true, 0);
    menu->InsertSeparator(root);
    menu->InsertItem(root, "Copy EQ & HPF Settings", cCopyCommand, true, 0);
    menu->InsertItem(
        root,
        GUI_WithSelectionWords("Paste EQ & HPF Settings", " to Selected Input Strips", applies),
        cPasteCommand, GUI_SectionClipboardHolds(*console, eDM_SectionClipboard_EQ), 0);
    return menu;
}

bool GUI_EQResponseGraph::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    GUI_PopupMenu* menu = BuildMenu();
    return menu != nullptr && ShowMenuAtPress(*menu, inFlags, inX, inY);
}

void GUI_EQResponseGraph::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    // Looked up again, since the target may have changed while the menu was open. Only the reset
    // is given the strip; copy and paste send the console an EQ scope.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_InputStrip* strip = GetTarget();
    if (strip == nullptr || console == nullptr)
        return;
    if (inText == cResetCommand)
        GUI_ResetEQSection(*console, *strip);
    else if (inText == cCopyCommand)
        GUI_SendStoreCommand(*console, cGUI_StoreCopy, cGUI_ScopeEQ);
    else if (inText == cPasteCommand)
        GUI_SendStoreCommand(*console, cGUI_StorePaste, cGUI_ScopeEQ);
}
