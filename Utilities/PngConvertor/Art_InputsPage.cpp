// The Inputs page: its background, the panels of its sections, the captions beside its switches
// and knobs, the value fields' wells, the fader scale, and the overlays that mark the section the
// control surface works on.
#include "Mixcore/Public/Model/DM_LevelControls.h"
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <climits>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// A value field's well.
Art_Image WellImage(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            1,
            32,
            [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                const Art_RectF well = Art_RectF::Of(cell).Inset(0.5f);
                canvas.FillRoundRect(well, 3, Art_Colour::Hex(0x0E1114));
                canvas.StrokeRoundRect(well, 3, 1, Art_Look::Bevel().WithAlpha(0.6f));
            }};
}

// A control's name printed on the panel it stands on, in the panel's pixels.
struct Art_ControlLabel
{
    const char* text;
    Plt_Rect at;
    EArt_Align align = eArt_Align_Left;
};

// A panel with the names of the controls that stand on it.
Art_Image Labelled(Art_Image inPanel, std::vector<Art_ControlLabel> inLabels)
{
    inPanel.draw =
        [draw = inPanel.draw, inLabels](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
    {
        draw(canvas, picture, cell);
        for (const Art_ControlLabel& label : inLabels)
            canvas.Text(Art_Font(7, true), label.text, label.at.Offset(cell.left, cell.top),
                        Art_Look::LabelDim(), label.align);
    };
    return inPanel;
}

// The names of an EQ band's controls on its panel, for a band whose gain stands at row inGain,
// its Q at inQ and its frequency at inFrequency of the section; inPanelTop is the panel's top in
// the section (the panels stand 2 pixels in from its left). The gain's and the frequency's names
// end where their values begin (x 42); the Q's stands above its value.
void AddBandLabels(std::vector<Art_ControlLabel>& outLabels, int32_t inPanelTop, int32_t inGain,
                   int32_t inQ, int32_t inFrequency, bool inHasQ)
{
    const auto at = [inPanelTop](int32_t inTop)
    {
        return Plt_Rect{3, inTop - inPanelTop, 38, inTop - inPanelTop + 9};
    };
    outLabels.push_back({"GAIN", at(inGain + 3), eArt_Align_Right});
    if (inHasQ)
        outLabels.push_back({"Q", at(inQ - 1)});
    outLabels.push_back({"FREQ", at(inFrequency + 6), eArt_Align_Right});
}

// A translucent frame over a section the control surface works on.
Art_Image Overlay(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                  Art_Colour inColour, float inFill)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            1,
            32,
            [inColour, inFill](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                const Art_RectF frame = Art_RectF::Of(cell).Inset(1);
                canvas.FillRoundRect(frame, 5, inColour.WithAlpha(inFill));
                canvas.StrokeRoundRect(frame, 5, 2, inColour.WithAlpha(0.85f));
            }};
}

// The page's ground: the panel colour with the sections' wells.
void PageBackground(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    inCanvas.FillRect(inCell, Art_Look::Panel());
    const Art_Colour well = Art_Look::PanelDark().Mix(Art_Look::Panel(), 0.45f);
    for (const Plt_Rect& r :
         {Plt_Rect{2, 2, 290, 92}, Plt_Rect{2, 92, 290, 437}, Plt_Rect{293, 2, 495, 437},
          Plt_Rect{500, 2, 635, 437}, Plt_Rect{640, 2, 866, 214}, Plt_Rect{640, 215, 1022, 437},
          Plt_Rect{870, 2, 1022, 210}})
    {
        inCanvas.FillRoundRect(Art_RectF::Of(r), 6, well);
        inCanvas.StrokeRoundRect(Art_RectF::Of(r).Inset(0.5f), 6, 1,
                                 Art_Look::Bevel().WithAlpha(0.5f));
    }
}

// The target fader's scale, printed on its travel: a tick and a label at each level where the
// fader's index line stands when the fader reads that level, by the fader's own law. The fader
// lies 5 pixels above the scale with a cap 42 pixels tall, its index line across the middle, over
// a travel of 211 pixels: the line runs from the scale's row 16 (the top) to row 227.
void FaderScale(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    constexpr int32_t cIndexAtTop = 16;
    constexpr long double cTravel = 211;
    const DM_MainGainControl fader;
    const std::pair<int32_t, const char*> marks[] = {{100, "+10"},  {50, "+5"},    {0, "0"},
                                                     {-50, "-5"},   {-100, "-10"}, {-200, "-20"},
                                                     {-300, "-30"}, {-400, "-40"}, {-600, "-60"}};
    for (const auto& [level, text] : marks)
    {
        // As the fader places its cap for a position: truncated to the pixel row.
        const long double fromTop =
            static_cast<long double>(INT32_MAX) - fader.ValueToExtInt(level);
        const int32_t y =
            inCell.top + cIndexAtTop + static_cast<int32_t>(fromTop * cTravel / 4294967295.0L);
        inCanvas.FillRect({inCell.right - 4, y, inCell.right, y + 1}, Art_Look::LabelDim());
        inCanvas.Text(Art_Font(8, false), text, {0, y - 5, inCell.right - 5, y + 5},
                      Art_Look::LabelDim(), eArt_Align_Right);
    }
}
} // namespace

void Art_AddInputsPage(std::vector<Art_Image>& outImages)
{
    outImages.push_back({-868, "Inputs page background", 1024, 675, 1, 24, PageBackground});

    // The input section.
    outImages.push_back(Art_Caption(-485, "input section caption", 36, 11, "INPUT", 9));
    outImages.push_back({-554, "fader scale", 21, 239, 1, 32, FaderScale});
    outImages.push_back(WellImage(-716, "fader value well", 46, 22));
    outImages.push_back(WellImage(-566, "wide meter well", 38, 247));
    outImages.push_back(WellImage(-565, "narrow meter well", 20, 247));
    outImages.push_back(Art_Caption(-998, "SRC caption", 24, 6, "SRC", 7));
    outImages.push_back(Art_Caption(-1000, "digital mode caption", 38, 6, "ADAT/AES", 7));
    outImages.push_back(Art_Caption(-999, "digital mode state caption", 39, 6, "ON: ADAT", 7));
    outImages.push_back(Art_Caption(-494, "phantom power caption", 17, 6, "48V", 7));
    outImages.push_back(Art_Caption(-491, "pad caption", 18, 6, "PAD", 7));
    outImages.push_back(Art_Caption(-493, "guess gain caption", 29, 6, "GUESS", 7));
    outImages.push_back(Art_Caption(-520, "gain caption", 26, 10, "GAIN", 9));
    outImages.push_back(Art_Caption(-519, "delay caption", 72, 11, "DELAY", 9));
    outImages.push_back(Art_Caption(-516, "high-pass caption", 75, 9, "HIGH PASS", 8));

    // The strip's options, inserts, buses, direct out and pan.
    outImages.push_back(Art_Panel(-508, "strip options panel", 148, 32, "", Art_Look::Info()));
    outImages.push_back(Art_Caption(-870, "dynamics before EQ caption", 52, 7, "DYN > EQ", 7));
    outImages.push_back(Art_Panel(-509, "inserts panel, inputs", 148, 167, "", Art_Look::Info()));
    outImages.push_back(Art_Panel(-708, "inserts panel, outputs", 176, 179, "", Art_Look::Info()));
    outImages.push_back(Art_Caption(-1149, "inserts caption", 42, 9, "INSERTS", 8));
    outImages.push_back(Art_Caption(-497, "bus caption", 62, 12, "BUSES", 9));
    outImages.push_back(Art_Caption(-498, "left-right caption", 15, 6, "L-R", 7));
    outImages.push_back(Art_Caption(-499, "centre and mono caption", 37, 6, "C/MONO", 7));
    // Its buttons' numbers stand beside them: the odd groups left, the even ones right.
    std::vector<Art_ControlLabel> groupNumbers;
    static const char* const sGroupNumbers[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    for (int32_t bus = 0; bus < 8; ++bus)
        groupNumbers.push_back(
            {sGroupNumbers[bus], bus % 2 == 0
                                     ? Plt_Rect{3, 23 * (bus / 2) + 5, 10, 23 * (bus / 2) + 15}
                                     : Plt_Rect{89, 23 * (bus / 2) + 5, 94, 23 * (bus / 2) + 15}});
    outImages.push_back(
        Labelled(Art_Panel(-500, "group bus panel", 94, 123, "", Art_Look::Info()), groupNumbers));
    outImages.push_back(Art_Caption(-940, "no groups caption", 58, 7, "NO GROUPS", 7));
    outImages.push_back(Art_Caption(-503, "direct out caption", 65, 10, "DIRECT OUT", 8));
    outImages.push_back(Art_Caption(-548, "pan caption", 46, 10, "PAN", 8));
    outImages.push_back(Art_Caption(-549, "balance and width caption", 57, 10, "BAL  WIDTH", 8));
    outImages.push_back(Art_Caption(-574, "mono pan caption", 21, 10, "PAN", 8));
    outImages.push_back(WellImage(-553, "pan value well", 44, 39));
    outImages.push_back(WellImage(-550, "value well", 63, 22));
    outImages.push_back(WellImage(-551, "EQ value well", 67, 22));

    // The aux sends: titles, pair panels and captions.
    outImages.push_back(Art_Caption(-545, "aux sends caption", 61, 10, "AUX SENDS", 8));
    outImages.push_back(Art_Caption(-941, "aux 17-24 caption", 92, 12, "AUX 17-24", 9));
    const int32_t pairPanels[] = {-530, -532, -534, -536, -538, -540, -542, -546};
    const int32_t pairCaptions[] = {-529, -531, -533, -535, -537, -544, -541, -547};
    const int32_t captionWidths[] = {45, 47, 47, 47, 48, 49, 50, 49};
    for (int32_t row = 0; row < 8; ++row)
    {
        const bool second = row >= 4;
        const int32_t width = second ? 151 : 150;
        const int32_t height = row == 0 || row == 7 ? 51 : 49;
        const std::string pair = std::to_string(row * 2 + 1) + "-" + std::to_string(row * 2 + 2);
        // Under an unlinked pair's values, left of each aux's pre-fader switch (at x 19 and 119
        // of the panel, 29 pixels below its top in the outer groups, 27 in the inner one).
        const int32_t preTop = second ? 30 : 32;
        outImages.push_back(Labelled(
            Art_Panel(pairPanels[row], "aux pair panel", width, height, "", Art_Look::On()),
            {{"PRE", {2, preTop, 18, preTop + 9}}, {"PRE", {101, preTop, 118, preTop + 9}}}));
        outImages.push_back(
            Art_Caption(pairCaptions[row], "aux pair caption", captionWidths[row], 34, pair, 10));
    }
    outImages.push_back(Art_Caption(-943, "aux pre caption", 38, 7, "PRE", 7));

    // The EQ's panels, digital and analog.
    for (const auto& [high, low, middle, title] :
         {std::tuple{-523, -524, -525, "DIGITAL"}, std::tuple{-874, -873, -872, "ANALOG"}})
    {
        const Art_Colour tint =
            std::string(title) == "ANALOG" ? Art_Look::Selected() : Art_Look::Info();
        // Between the EQ-in switch (5 to 41) and the analog switch (from 91).
        // The bands' gain, Q and frequency rows in the section (high, high-mid, low-mid, low);
        // the analog EQ has a Q for its middle bands only.
        const bool analog = std::string(title) == "ANALOG";
        std::vector<Art_ControlLabel> highLabels, middleLabels, lowLabels;
        AddBandLabels(highLabels, 2, 42, 67, 98, !analog);
        AddBandLabels(middleLabels, 143, 141, 167, 191, true);
        AddBandLabels(middleLabels, 143, 234, 260, 284, true);
        AddBandLabels(lowLabels, 328, 327, 352, 383, !analog);
        outImages.push_back(Labelled(
            Art_Panel(high, "EQ high band panel", 125, 120, title, tint, 41, 91), highLabels));
        outImages.push_back(
            Labelled(Art_Panel(low, "EQ low band panel", 64, 101, "", tint), lowLabels));
        outImages.push_back(
            Labelled(Art_Panel(middle, "EQ middle bands panel", 51, 166, "", tint), middleLabels));
    }

    // Dynamics and side chains.
    // Between the section's in switch (3 to 33) and its gain-reduction meter (from 114).
    // The names of the six controls: above the first row's knobs (at x 3, 91 and 179, clear of
    // the presets button in the top right corner), above the second row's values (knobs at 48,
    // 136, 224, the values 44 to the left and 17 lower).
    const auto dynamicsLabels = [](const char* inFourth, const char* inFifth, const char* inSixth)
    {
        std::vector<Art_ControlLabel> labels;
        const char* first[] = {"THRESHOLD", "ATTACK", "RELEASE"};
        const char* second[] = {inFourth, inFifth, inSixth};
        for (int32_t i = 0; i < 3; ++i)
        {
            labels.push_back({first[i], {3 + 88 * i + 2, 23, 3 + 88 * i + 62, 32}});
            labels.push_back({second[i], {48 + 88 * i - 42, 75, 48 + 88 * i - 2, 84}});
        }
        return labels;
    };
    outImages.push_back(Labelled(
        Art_Panel(-512, "compressor panel", 266, 108, "COMP / LIM", Art_Look::Info(), 33, 114),
        dynamicsLabels("RATIO", "KNEE", "GAIN")));
    outImages.push_back(
        Labelled(Art_Panel(-511, "gate panel", 266, 108, "EXP / GATE", Art_Look::Info(), 33, 114),
                 dynamicsLabels("RATIO", "HOLD", "RANGE")));
    outImages.push_back(Art_Panel(-513, "side-chain panel", 84, 218, "", Art_Look::Info()));
    outImages.push_back(Art_Caption(-522, "key source caption", 79, 46, "KEY SOURCES", 8));

    // What the control surface works on, and the parts a bus configuration leaves out.
    const Art_Colour focus = Art_Look::Selected();
    outImages.push_back(Overlay(-1152, "input gain focus", 90, 140, focus, 0.08f));
    outImages.push_back(Overlay(-1154, "stereo input gain focus", 90, 140, focus, 0.12f));
    outImages.push_back(Overlay(-1153, "stereo input mark", 90, 140, Art_Look::Info(), 0.05f));
    outImages.push_back(Overlay(-1158, "high-pass focus", 88, 66, focus, 0.08f));
    outImages.push_back(Overlay(-1128, "EQ focus", 139, 439, focus, 0.06f));
    outImages.push_back(Overlay(-1132, "compressor focus", 270, 110, focus, 0.06f));
    outImages.push_back(Overlay(-1131, "gate focus", 270, 110, focus, 0.06f));
    outImages.push_back(Overlay(-1129, "aux 1-8 focus", 198, 225, focus, 0.06f));
    outImages.push_back(Overlay(-1130, "aux 9-16 focus", 198, 204, focus, 0.06f));
    outImages.push_back(Overlay(-1137, "compressor side-chain focus", 89, 218, focus, 0.06f));
    outImages.push_back(Overlay(-1138, "gate side-chain focus", 89, 218, focus, 0.06f));
    outImages.push_back(Overlay(-920, "aux 17-24 shade", 198, 431, Art_Look::PanelDark(), 0.35f));
    outImages.push_back(Overlay(-1156, "unused aux shade", 101, 204, Art_Look::PanelDark(), 0.55f));
}
