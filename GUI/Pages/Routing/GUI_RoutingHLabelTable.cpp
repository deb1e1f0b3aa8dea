/*
 * Keeps the column header of a patchbay: a list of patch points, one a column, with labels,
 * caption runs above them, and menus for A-Net links and MADI formats. A derived class fills the
 * list in RebuildColumns and then has TakeColumnCount size the table. The current column lives in
 * the shared position setting; mouse, keys and searches change it there or move the pointer, and
 * OnCursorChanged repaints the two cells concerned. Menu items carry their command as a text that
 * OnPopupText takes apart and turns into console requests. Drawing reads card types and links
 * afresh from the hardware and the console.
 */
#include "GUI/Pages/Routing/GUI_RoutingHLabelTable.h"

#include "GUI/Pages/Routing/GUIPage_Routing.h"
#include "GUI/Pages/Routing/GUI_OutputRoutingPanes.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_PointerWarp.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Shared/LS_Startel.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace
{
constexpr int32_t cHighlightImage = -612;
constexpr int32_t cBackgroundImage = -1076;
constexpr int32_t cMenuImage = -1077;
constexpr Plt_Colour cCurrentText = 0xFFE2B8; // RGB(184, 226, 255)
constexpr Plt_Colour cPlainText = 0xBBAB90;   // RGB(144, 171, 187)
constexpr Plt_Colour cInUseText = 0x685442;   // RGB(66, 84, 104)
constexpr Plt_Colour cBandColour = 0x3C1E14;  // RGB(20, 30, 60)
constexpr Plt_Colour cFrameDark = 0x6C5B4E;   // RGB(78, 91, 108)
constexpr Plt_Colour cFrameLight = 0xBBAB90;  // RGB(144, 171, 187)
constexpr int32_t cBackgroundTop = 24;
constexpr int32_t cStageChannelsPerGroup = 48;
constexpr int32_t cChannelsPerCard = 8;
constexpr int32_t cOptionCardHalf = 16;
constexpr int32_t cConsoleCommandDomain = 1;
constexpr int32_t cANetAutoLinkCommand = 2;

// The cards of the A-Net pair that holds the output card; both -1 for another card.
void ANetPairOf(int32_t inCard, int32_t& outFirst, int32_t& outSecond)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Both are reset again after a failed lookup, so callers need only test for a negative card.
    outFirst = outSecond = -1;
    if (console == nullptr || !console->GetStageOutputCardPair(inCard, outFirst, outSecond))
        outFirst = outSecond = -1;
}

// Every output pair entry of the A-Net pair's cards.
template <class Visit> void ForEachPairLink(int32_t inFirst, int32_t inSecond, Visit inVisit)
{
    // Cards of -1 are skipped, so a caller may pass on the result of ANetPairOf unchecked; with no
    // pair the visitor is not called at all.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    for (int32_t card : {inFirst, inSecond})
        if (console != nullptr && card >= 0)
            for (int32_t pair = 0; pair < cDM_OutputPairsPerCard; ++pair)
                inVisit(card, pair, DM_OutputPairLink(*console, card, pair));
}

// Linking pairs by hand ends automatic linking for both cards of the pair.
void ClearAutoLink(int32_t inFirst, int32_t inSecond)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    for (int32_t card : {inFirst, inSecond})
        if (console != nullptr && card >= 0)
            DM_OutputCardLink(*console, card).RequestValue(false);
}

bool IsStageGroup(DM_PatchBayIO inIO)
{
    return inIO.GetType() == ePatchBayType_Stage1 || inIO.GetType() == ePatchBayType_Stage2;
}

// The 0-based stage channel of a stage point.
int32_t StageChannelOf(DM_PatchBayIO inIO)
{
    // Stage 2 follows on from stage 1: its index 5 is channel 53.
    return (inIO.GetType() == ePatchBayType_Stage2 ? cStageChannelsPerGroup : 0) + inIO.GetIndex();
}

bool AnyOptionCard()
{
    const DM_IF_PatchBayHardware* hardware = DM_IF_PatchBayHardware::sHardware;
    return hardware != nullptr &&
           (hardware->IsJessekPresent(false) || hardware->IsJessekPresent(true) ||
            hardware->IsLurrenPresent(false) || hardware->IsLurrenPresent(true));
}

// The card of a stage point: type 0 when no card (or no hardware) is known.
DM_StageCardOfChannel StageCardOf(DM_PatchBayIO inIO, bool inInput)
{
    DM_StageCardOfChannel card;
    const DM_IF_PatchBayHardware* hardware = DM_IF_PatchBayHardware::sHardware;
    // The card is reset after a failure, so no partly filled answer gets out.
    if (hardware == nullptr ||
        !hardware->GetStageCardOfChannel(inInput, StageChannelOf(inIO), card))
        card = {};
    return card;
}

// The first stage channel of the A-Net output pair (a first-half card and the second-half card
// after it in the same rack) that holds the point; -1 for a point of another card.
int32_t ANetPairStart(DM_PatchBayIO inIO, bool inInput)
{
    // Channels are grouped in eights: channel 21 belongs to the card that starts at 16. If that
    // card is a first half and the one at 24 is a second half in the same rack, the answer is 16;
    // a point on channel 24 looks back and also gets 16. Inputs have no such pair.
    const DM_IF_PatchBayHardware* hardware = DM_IF_PatchBayHardware::sHardware;
    const int32_t channel = StageChannelOf(inIO);
    const int32_t first = channel / cChannelsPerCard * cChannelsPerCard;
    DM_StageCardOfChannel card;
    if (inInput || hardware == nullptr || !hardware->GetStageCardOfChannel(false, first, card))
        return -1;
    const auto cardAt = [hardware](int32_t inChannel, DM_StageCardOfChannel& outCard)
    {
        // Looking back from the card at channel 0 gives -8, which must not reach the hardware.
        return inChannel >= 0 && hardware->GetStageCardOfChannel(false, inChannel, outCard);
    };
    DM_StageCardOfChannel other;
    // The rack test keeps a first half at the end of one rack from pairing with a second half that
    // starts the next.
    if (card.mCardType == eStageIOCard_ANetOutput && cardAt(first + cChannelsPerCard, other) &&
        other.mCardType == eStageIOCard_ANetOutput2 && other.mRack == card.mRack)
        return first;
    if (card.mCardType == eStageIOCard_ANetOutput2 && cardAt(first - cChannelsPerCard, other) &&
        other.mCardType == eStageIOCard_ANetOutput && other.mRack == card.mRack)
        return first - cChannelsPerCard;
    return -1;
}

// The caption of a stage card's run and how many columns the card covers.
Cmn_String StageCardCaption(DM_PatchBayIO inIO, bool inInput, bool& outMenu)
{
    DM_StageCardOfChannel card = StageCardOf(inIO, inInput);
    outMenu = false;
    // An A-Net pair is captioned once, by its first card's letter and the second's.
    if (const int32_t pair = ANetPairStart(inIO, inInput); pair >= 0)
    {
        DM_StageCardOfChannel second;
        // No null check is needed here: ANetPairStart gives a pair only when the hardware exists.
        DM_IF_PatchBayHardware::sHardware->GetStageCardOfChannel(false, pair, card);
        DM_IF_PatchBayHardware::sHardware->GetStageCardOfChannel(false, pair + cChannelsPerCard,
                                                                 second);
        outMenu = true;
        // Two one-letter strings share the array, each with its own 0; letters + 2 is the second.
        const char letters[] = {DM_PatchBayIO::GetSlotLetter(card.mSlot), 0,
                                DM_PatchBayIO::GetSlotLetter(second.mSlot), 0};
        return Cmn_String("A-Net Card ") + letters + " & " + (letters + 2);
    }
    if (card.mCardType == eStageIOCard_None)
        return "Unavailable";
    // Rack 3 takes the card types that are not eight-channel, and the other racks take only
    // eight-channel ones; a card in the wrong kind of rack is reported and captioned as unknown.
    const bool hub = card.mRack == 3;
    if ((!hub && !DM_IsEightChannelCardType(card.mCardType)) ||
        (hub && DM_IsEightChannelCardType(card.mCardType)))
    {
        Cmn_Assert::FailedVerify(hub ? "DM_PatchBayIO::IsBrel48StageCard(cardType)"
                                     : "DM_PatchBayIO::IsStageRackCard(cardType)",
                                 __FILE__, __LINE__);
        return "Unknown Card ";
    }
    const char slot[2] = {DM_PatchBayIO::GetSlotLetter(card.mSlot), 0};
    const Cmn_String letter(slot);
    switch (card.mCardType)
    {
    case eStageIOCard_AnalogInput:
    case eStageIOCard_AnalogOutput:
    case eStageIOCard_AnalogInput16:
    case eStageIOCard_AnalogOutput16:
        return Cmn_String("Analog Card ") + letter;
    case eStageIOCard_DigitalInput:
    {
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        // GetStageInputCardMode gets the channel counted from 1, so channel index 8 is passed as
        // 9.
        const bool adat =
            console != nullptr && console->GetStageInputCardMode(StageChannelOf(inIO) + 1, true);
        return Cmn_String("Digital Card ") + letter + (adat ? " (ADAT)" : " (AES)");
    }
    case eStageIOCard_DigitalOutput:
        return Cmn_String("Digital Card ") + letter;
    case eStageIOCard_ANetOutput:
        outMenu = true;
        return Cmn_String("A-Net Card 1-8 ") + letter;
    case eStageIOCard_ANetOutput2:
        outMenu = true;
        return Cmn_String("A-Net Card 9-16 ") + letter;
    case eStageIOCard_ANetOutput16:
        outMenu = true;
        return Cmn_String("A-Net Card ") + letter;
    case eStageIOCard_AnalogDigitalOutput16:
        // Each 16 points of this card are two halves: 0 to 7 analog, 8 to 15 digital.
        return inIO.GetIndex() % 16 < 8 ? "Analog Card " : "Digital Card ";
    default:
        return "Unknown Card ";
    }
}

// How many columns a stage card (or half of a combined card) spans.
int32_t StageCardWidth(DM_PatchBayIO inIO, bool inInput)
{
    // The tests go from special to general: a combined card counts per half, an A-Net pair counts
    // 16 for its two cards, and of the rest only the cards of rack 3 that are not eight-channel
    // are 16 wide.
    const DM_StageCardOfChannel card = StageCardOf(inIO, inInput);
    if (card.mCardType == eStageIOCard_AnalogDigitalOutput16)
        return 8;
    if (ANetPairStart(inIO, inInput) >= 0)
        return 2 * cChannelsPerCard;
    return card.mRack == 3 && !DM_IsEightChannelCardType(card.mCardType) ? 16 : 8;
}

// The first stage channel of the card run that holds the point.
int32_t StageRunStart(DM_PatchBayIO inIO, bool inInput)
{
    // The pair is asked first because it can start at a multiple of 8 that is not one of 16: a
    // pair from 8 to 23 holds channel 20, which rounding down by 16 would put at 16. Otherwise the
    // channel is rounded down by the width: channel 45 starts at 40 for a width of 8 and at 32 for
    // 16.
    if (const int32_t pair = ANetPairStart(inIO, inInput); pair >= 0)
        return pair;
    const int32_t width = StageCardWidth(inIO, inInput);
    return StageChannelOf(inIO) / width * width;
}

// The whole text must be a number: "12" is valid, while "", "12a" and a label such as "Talk" are
// not.
int32_t NumberOf(const Cmn_String& inText, bool& outValid)
{
    char* end = nullptr;
    const long value = std::strtol(inText.c_str(), &end, 10);
    outValid = end != inText.c_str() && *end == '\0';
    return static_cast<int32_t>(value);
}
} // namespace

GUI_RoutingHLabelTable::GUI_RoutingHLabelTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition, Plt_Size inSize, bool inInputs,
                                               GUI_PatchbaySettings* inSettings)
    : GUI_Table(inOwner, inParent, inPosition, inSize, 1, 0), mInputs(inInputs),
      mSettings(inSettings),
      mCursorObserver(&inSettings->mPosition, this, &GUI_RoutingHLabelTable::OnCursorChanged),
      mLabelFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"),
      mVerticalFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"),
      mLastGroupMask(inSettings->mHorizontalTab.Get()),
      mCursorColumn(inSettings->mPosition.Get().mSecond)
{
    // The table starts with one row and no columns, so it has nothing to show until RebuildColumns
    // has run. mLastGroupMask already holds the present mask, so GroupMaskChanged does not do that
    // first fill.
    SetColumnWidth(cColumnWidth);
    SetRowHeight(inSize.cy);
    SetScrollUnits(cColumnWidth, 1);
}

GUI_RoutingHLabelTable::~GUI_RoutingHLabelTable() = default;

// ---- Columns

void GUI_RoutingHLabelTable::TakeColumnCount()
{
    // Only the difference is added: a list of 24 in a table of 48 columns gives -24. The list must
    // therefore be complete by now.
    AddColumns(GetNumberColumns() - mColumns, true);
}

DM_PatchBayIO GUI_RoutingHLabelTable::GetIOAt(int32_t inIndex) const
{
    // A bad index is reported and answered with a default point rather than read past the list.
    if (inIndex >= 0 && inIndex < GetNumberColumns())
        return mPatchBayIOList[static_cast<size_t>(inIndex)];
    Cmn_Assert::FailedVerify("inIndex >=0 && inIndex < (Cmn_Int32)mPatchBayIOList.size()", __FILE__,
                             __LINE__);
    Cmn_Trace("Index: %d, List size: %u\n", inIndex, static_cast<unsigned>(mPatchBayIOList.size()));
    return DM_PatchBayIO();
}

bool GUI_RoutingHLabelTable::IsSpecialColumn(int32_t inColumn) const
{
    // These are the points labelled Talk, Com and Osc, whose names DrawCell writes down the column
    // and whose backgrounds differ.
    const DM_PatchBayIO io = GetIOAt(inColumn);
    return io.GetType() == ePatchBayType_FOHMisc &&
           (io.GetIndex() == 0 || io.GetIndex() == 1 || io.GetIndex() == 8);
}

Cmn_String GUI_RoutingHLabelTable::GetColumnLabel(int32_t inColumn) const
{
    // FindColumnByNumber searches these texts, so the numbers are also search keys. They can
    // repeat: front-of-house index 0 and index 16 both read 1.
    const DM_PatchBayIO io = GetIOAt(inColumn);
    const int32_t index = io.GetIndex();
    Cmn_String text;
    switch (io.GetType())
    {
    case ePatchBayType_FOH:
        text.Printf("%d", index < 16 ? index + 1 : index - 15);
        return text;
    case ePatchBayType_FOHMisc:
    {
        static const char* const cNames[] = {"Talk", "Com", "", "", "AL", "AR", "DL", "DR", "Osc"};
        return index >= 0 && index < 9 ? cNames[index] : "";
    }
    case ePatchBayType_Assignables:
        if (AnyOptionCard())
        {
            // With option cards each half counts from 1, so index 20 reads 5, or 53 when its MADI
            // card is extended. Without a card the numbers run straight on from 1.
            const bool second = index >= 16;
            const DM_IF_PatchBayHardware* hardware = DM_IF_PatchBayHardware::sHardware;
            // A MADI card in its 64-channel format numbers its second 16 on from 48.
            const bool extended = hardware != nullptr && hardware->IsLurrenPresent(second) &&
                                  hardware->GetLurrenChannelFormat(second) != 0;
            text.Printf("%d", (second ? index - 15 : index + 1) + (extended ? 48 : 0));
            return text;
        }
        text.Printf("%d", index + 1);
        return text;
    default:
        text.Printf("%d", index + 1);
        return text;
    }
}

// A run holds at least its first column, so the loop in GetCaptionRuns moves forward. It grows
// only over columns that follow in the list, so its count is what the table holds, which can be
// less than the card's full width.
GUI_RoutingHLabelTable::CaptionRun GUI_RoutingHLabelTable::RunAt(int32_t inFirst) const
{
    CaptionRun run{inFirst, 1, "", false};
    const DM_PatchBayIO first = GetIOAt(inFirst);
    const int32_t columns = GetNumberColumns();
    // The run goes on while the next column belongs to the same block as the first.
    const auto extend = [&](auto inSameBlock, int32_t inMaxWidth)
    {
        while (run.mCount < inMaxWidth && inFirst + run.mCount < columns &&
               inSameBlock(GetIOAt(inFirst + run.mCount)))
            ++run.mCount;
    };
    switch (first.GetType())
    {
    case ePatchBayType_Stage1:
    case ePatchBayType_Stage2:
    {
        run.mText = StageCardCaption(first, mInputs, run.mMenu);
        // The block is fixed by channel numbers, so a run cannot reach into the next card even
        // where the list puts it right after.
        const int32_t start = StageRunStart(first, mInputs);
        const int32_t width = StageCardWidth(first, mInputs);
        extend(
            [&](DM_PatchBayIO inIO)
            {
                return IsStageGroup(inIO) && StageChannelOf(inIO) >= start &&
                       StageChannelOf(inIO) < start + width;
            },
            width);
        if (StageCardOf(first, mInputs).mCardType == eStageIOCard_AnalogDigitalOutput16)
        {
            // The two halves meet in a dashed line: on the right of the first, on the left of the
            // second.
            const bool firstHalf = first.GetIndex() % 16 < 8;
            run.mDashedRight = firstHalf;
            run.mDashedLeft = !firstHalf;
        }
        break;
    }
    case ePatchBayType_FOH:
    {
        // Indexes below 16 are analog and the rest AES; the run breaks where they meet.
        const bool analog = first.GetIndex() < 16;
        run.mText = analog ? "Analog" : "AES";
        extend([&](DM_PatchBayIO inIO)
               { return inIO.GetType() == ePatchBayType_FOH && (inIO.GetIndex() < 16) == analog; },
               analog ? 16 : 8);
        break;
    }
    case ePatchBayType_FOHMisc:
        // The caption needs index 4 to be listed: without it, 5 to 7 become single runs with no
        // text. Points such as Talk are single runs too.
        if (first.GetIndex() == 4)
        {
            run.mText = "2-Track";
            extend(
                [](DM_PatchBayIO inIO) {
                    return inIO.GetType() == ePatchBayType_FOHMisc && inIO.GetIndex() > 4 &&
                           inIO.GetIndex() < 8;
                },
                4);
        }
        break;
    case ePatchBayType_Assignables:
    {
        if (!AnyOptionCard())
        {
            const DM_IF_PatchBayHardware* hardware = DM_IF_PatchBayHardware::sHardware;
            // With a count of 16, indexes 0 to 15 form the captioned run and 16 to 31 a blank one;
            // without hardware the count is 0 and the whole block is blank.
            const int32_t channels = hardware != nullptr ? hardware->GetYarrikChannelCount() : 0;
            const bool captioned = first.GetIndex() < channels;
            run.mText = captioned ? "Yarrik" : "";
            extend(
                [&](DM_PatchBayIO inIO)
                {
                    return inIO.GetType() == ePatchBayType_Assignables &&
                           (inIO.GetIndex() < channels) == captioned;
                },
                32);
            break;
        }
        const bool second = first.GetIndex() >= 16;
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        const CME_HWEnvironment environment =
            console != nullptr ? console->GetImageValue(console->mCurrentHWEnvironment)
                               : CME_HWEnvironment();
        extend(
            [&](DM_PatchBayIO inIO) {
                return inIO.GetType() == ePatchBayType_Assignables &&
                       (inIO.GetIndex() >= 16) == second;
            },
            16);
        // The second card is named only when all its 16 columns are in the run; the first is named
        // at any width.
        if (!second || run.mCount >= 16)
            run.mText = Cmn_String(second ? environment.GetSecondOptionCardName()
                                          : environment.GetFirstOptionCardName()) +
                        " Assignable";
        break;
    }
    default:
        break;
    }
    return run;
}

std::vector<GUI_RoutingHLabelTable::CaptionRun> GUI_RoutingHLabelTable::GetCaptionRuns() const
{
    std::vector<CaptionRun> runs;
    // The runs tile the columns without gap or overlap, each starting where the last ended.
    for (int32_t column = 0; column < GetNumberColumns();)
    {
        runs.push_back(RunAt(column));
        column += runs.back().mCount;
    }
    return runs;
}

void GUI_RoutingHLabelTable::GroupMaskChanged()
{
    const int32_t mask = mSettings->mHorizontalTab.Get();
    if (mask == mLastGroupMask)
        return;
    mLastGroupMask = mask;
    // The column is cleared before the rebuild, because in the new list its number could stand for
    // another point or lie past the end.
    SetCurrentColumn(-1);
    RebuildColumns();
}

void GUI_RoutingHLabelTable::SelectIO(DM_PatchBayIO inIO, bool inMoveCursor)
{
    const int32_t columns = GetNumberColumns();
    if (inIO.IsNone() || columns == 0)
        return;
    // The search begins at the current column and wraps: with 48 columns and the cursor at 40 it
    // tries 40 to 47, then 0 to 39. With no cursor it begins at 0.
    const int32_t start = std::max(mCursorColumn, 0);
    for (int32_t tried = 0; tried < columns; ++tried)
    {
        const int32_t column = (start + tried) % columns;
        if (!(mPatchBayIOList[static_cast<size_t>(column)] == inIO))
            continue;
        BringCellIntoView(0, column);
        if (inMoveCursor)
            SetCurrentColumn(column);
        break;
    }
    Invalidate(false, true);
}

// Returns false when the text is no number or no column has it. Next and previous start one column
// away from the cursor, so repeated calls walk through equal labels and the cursor's own column is
// tried last.
bool GUI_RoutingHLabelTable::FindColumnByNumber(const Cmn_String& inText, int32_t inMode)
{
    const int32_t columns = GetNumberColumns();
    bool valid = false;
    const int32_t wanted = NumberOf(inText, valid);
    if (columns == 0 || !valid)
        return false;
    const int32_t step = inMode == eGUI_FindMode_Previous ? -1 : 1;
    // The % operator keeps the sign of a negative value, so the column count is added back: one
    // step back from column 0 of 48 is -1, which becomes 47.
    const int32_t start =
        inMode == eGUI_FindMode_First ? 0 : ((mCursorColumn + step) % columns + columns) % columns;
    for (int32_t tried = 0; tried < columns; ++tried)
    {
        const int32_t column = ((start + tried * step) % columns + columns) % columns;
        bool labelled = false;
        // NumberOf has to run before labelled is read: an empty label gives 0, and only the flag
        // shows that it is no number.
        if (NumberOf(GetColumnLabel(column), labelled) != wanted || !labelled)
            continue;
        BringCellIntoView(0, column);
        const int32_t row = mSettings->mPosition.Get().mFirst;
        SetCurrentColumn(column);
        Plt_Point at{column * cColumnWidth + cColumnWidth / 2, mHeight / 2};
        // With a row current the pointer keeps its height and moves sideways only; otherwise it
        // goes to the middle of the header.
        if (row != -1)
            if (Plt_WindowSystem* system = Plt_WindowSystem::Get())
                at.y = ScreenToWindow(system->GetCursorPos()).y - mWindowRect.top;
        GUI_WarpPointer(*this, at, mSettings->mFlag);
        return true;
    }
    return false;
}

void GUI_RoutingHLabelTable::SetCurrentColumn(int32_t inColumn)
{
    // The row is kept. The change comes back through OnCursorChanged, which updates mCursorColumn.
    mSettings->mPosition.Set({mSettings->mPosition.Get().mFirst, inColumn});
}

void GUI_RoutingHLabelTable::OnCursorChanged()
{
    // A change of row alone repaints nothing here. The range test below covers the -1 of no column
    // and an old column that the table no longer has.
    const int32_t column = mSettings->mPosition.Get().mSecond;
    if (column == mCursorColumn)
        return;
    const int32_t previous = mCursorColumn;
    mCursorColumn = column;
    for (int32_t changed : {previous, column})
        if (changed >= 0 && changed < mColumns)
            InvalidateCell(0, changed, false);
}

// ---- The output header's menus and reveal

GUI_RoutingHLabelTable::CaptionRun GUI_RoutingHLabelTable::RunOf(int32_t inColumn) const
{
    for (const CaptionRun& run : GetCaptionRuns())
        if (inColumn >= run.mFirst && inColumn < run.mFirst + run.mCount)
            return run;
    // A column outside the table gets a run of its own, without text or menu.
    return {inColumn, 1, "", false};
}

// Null means that the column has no link menu, as for inputs, points outside the stage groups and
// cards that are not A-Net outputs; OnCellPress then does nothing.
GUI_PopupMenu* GUI_RoutingHLabelTable::BuildLinkMenu(int32_t inColumn) const
{
    const DM_PatchBayIO io = GetIOAt(inColumn);
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (mInputs || console == nullptr || !IsStageGroup(io))
        return nullptr;
    const int32_t type = StageCardOf(io, false).mCardType;
    if (!DM_IsANetOutputCardType(type))
        return nullptr;
    // Card numbers run over both stage groups: channel 53 is on card 6.
    const int32_t card = StageChannelOf(io) / cChannelsPerCard;
    int32_t first = -1;
    int32_t second = -1;
    ANetPairOf(card, first, second);
    bool anyLinked = false;
    bool anyUnlinked = false;
    // These flags decide which items can be chosen: Link All needs an unlinked pair and Unlink All
    // a linked one, so with some pairs of each kind both are enabled.
    ForEachPairLink(first, second,
                    [&](int32_t, int32_t, const DM_Property<bool>& inLink)
                    { (console->GetImageValue(inLink) ? anyLinked : anyUnlinked) = true; });
    const auto command = [](Cmn_String inValues, const char* inWord)
    {
        // OnPopupText pops from the end, so the values go in first, then the word, and the mode
        // last.
        return inValues.Push(inWord).Push("AviomMode");
    };
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    const auto checked = [](bool inOn)
    {
        return inOn ? GUI_PopupMenuItem::eStyle_Checked : 0u;
    };
    menu->InsertItem(root, "Auto Link", command(Cmn_String().Push(card), "AviomAutoMode"), true,
                     checked(console->GetImageValue(
                         DM_OutputCardLink(*const_cast<DM_SharedConsole*>(console), card))));
    // Pushed as first and second, these come out as second and first.
    const Cmn_String cards = Cmn_String().Push(first).Push(second);
    menu->InsertItem(root, "Link All", command(cards, "AviomLinkAll"), anyUnlinked, 0);
    menu->InsertItem(root, "Unlink All", command(cards, "AviomLinkNone"), anyLinked, 0);
    menu->InsertSeparator(root);
    ForEachPairLink(first, second,
                    [&](int32_t inCard, int32_t inPair, const DM_Property<bool>& inLink)
                    {
                        // Output numbers count from 1 and step by two: card 2, pair 1 gives 2 * 8
                        // + 2 * 1 + 1 = 19, so the item reads "Link Outputs 19-20".
                        const int32_t output = inCard * cChannelsPerCard + 2 * inPair + 1;
                        Cmn_String text;
                        text.Printf("Link Outputs %d-%d", output, output + 1);
                        menu->InsertItem(root, text,
                                         command(Cmn_String().Push(output), "AviomLinkChannels"),
                                         true, checked(console->GetImageValue(inLink)));
                    });
    // The card's test mode is offered only while the console permits A-Net tests; the data model
    // keeps no such permission, so the item stays disabled.
    if (!LS_Startel::IsStandAlone())
    {
        menu->InsertSeparator(root);
        menu->InsertItem(root, "Test Mode...",
                         command(Cmn_String().Push(card), "AviomCardTestMode"), false, 0);
    }
    return menu;
}

GUI_PopupMenu* GUI_RoutingHLabelTable::BuildFormatMenu(int32_t inColumn) const
{
    const DM_PatchBayIO io = GetIOAt(inColumn);
    const DM_IF_PatchBayHardware* hardware = DM_IF_PatchBayHardware::sHardware;
    // Each option card has 16 points, so index 16 and up ask about the second card.
    const bool second = io.GetIndex() >= cOptionCardHalf;
    if (mInputs || io.GetType() != ePatchBayType_Assignables || hardware == nullptr ||
        !hardware->IsLurrenPresent(second))
        return nullptr;
    const int32_t format = hardware->GetLurrenChannelFormat(second);
    const char* card = second ? "MADIOutputModeForMADI2" : "MADIOutputModeForMADI1";
    auto* menu = new GUI_PopupMenu;
    // Here the card's text is the word that OnPopupText pops after the mode, and the format comes
    // out last as its value.
    for (const auto& [text, value, word] :
         {std::tuple{"64 Channel MADI Output", 1, "MADIOutput_64ch"},
          std::tuple{"56 Channel MADI Output", 0, "MADIOutput_56ch"}})
        menu->InsertItem(menu->GetRoot(), text,
                         Cmn_String().Push(word).Push(card).Push("MADIOutputMode"), true,
                         format == value ? GUI_PopupMenuItem::eStyle_Checked : 0u);
    return menu;
}

void GUI_RoutingHLabelTable::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Pop takes pieces off the text, so it works on a copy. The mode comes first, then the word,
    // and what is left are the word's values.
    Cmn_String answer = inText;
    Cmn_String mode;
    Cmn_String word;
    if (console == nullptr || !answer.Pop(mode) || !answer.Pop(word) ||
        (mode != "AviomMode" && mode != "MADIOutputMode"))
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return;
    }
    int32_t first = -1;
    int32_t second = -1;
    if (word == "AviomAutoMode")
    {
        int32_t card = -1;
        answer.Pop(card);
        ANetPairOf(card, first, second);
        // One card's state decides for both, so cards that disagree end up the same. The first
        // card leads if there is one.
        const int32_t lead = first >= 0 ? first : second;
        if (lead < 0)
        {
            Cmn_Assert::FailedVerify("rightIndex >= 0", __FILE__, __LINE__);
            return;
        }
        const bool on = !console->GetImageValue(DM_OutputCardLink(*console, lead));
        for (int32_t each : {first, second})
            if (each >= 0)
                DM_OutputCardLink(*console, each).RequestValue(on);
        // The data model then links the pairs that stereo and linked strips use.
        if (on)
            GUI_Shell::Get().SendCommand(cConsoleCommandDomain, cANetAutoLinkCommand, 0, 0, 0);
    }
    else if (word == "AviomLinkChannels")
    {
        int32_t output = 0;
        answer.Pop(output);
        // The number becomes an array index below, so its range is checked here.
        if (output < 1 || output > 2 * cDM_OutputPairsPerCard * cMaxNumberStageOutputCards)
            return;
        // Output 19 lies on card 18 / 8 = 2 and is pair 18 / 2 = 9 of the console's list.
        ANetPairOf((output - 1) / cChannelsPerCard, first, second);
        ClearAutoLink(first, second);
        console->mStageAviomLinkedPair[(output - 1) / 2].RequestToggle();
    }
    else if (word == "AviomLinkAll" || word == "AviomLinkNone")
    {
        answer.Pop(second);
        answer.Pop(first);
        const bool link = word == "AviomLinkAll";
        ForEachPairLink(first, second,
                        [link](int32_t, int32_t, DM_Property<bool>& inLink)
                        { inLink.RequestValue(link); });
        ClearAutoLink(first, second);
    }
    else if (word == "AviomCardTestMode")
    {
        // A text on the card's test-mode property has its alert ask before the tone goes out.
        int32_t card = -1;
        if (answer.Pop(card) && card >= 0 && card < cMaxNumberStageOutputCards)
            DM_ANetTestMode(*console, card).SendTextMessage("-", kClientMask_GUI);
    }
    else if (word == "MADIOutputModeForMADI1" || word == "MADIOutputModeForMADI2")
    {
        Cmn_String value;
        answer.Pop(value);
        if (value != "MADIOutput_56ch" && value != "MADIOutput_64ch")
            return;
        console->mMADIChannelFormats[word == "MADIOutputModeForMADI2" ? 1 : 0].RequestValue(
            static_cast<ELurrenChannelFormat>(value == "MADIOutput_64ch" ? 1 : 0));
    }
    else
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
}

// An output header has two zones: a press in the caption band opens the menu of a stage or
// option-card column, and a press below it on a column in use reveals the user. A front-of-house
// column has no menu, so its band acts like the rest. An input header ignores presses here.
void GUI_RoutingHLabelTable::OnCellPress(uint32_t, int32_t, int32_t inY, int32_t, int32_t inColumn,
                                         const Plt_Rect& inCell)
{
    if (mInputs || inColumn < 0 || inColumn >= GetNumberColumns())
        return;
    const DM_PatchBayIO io = GetIOAt(inColumn);
    if (inY < cBackgroundTop && (IsStageGroup(io) || io.GetType() == ePatchBayType_Assignables))
    {
        GUI_PopupMenu* menu =
            IsStageGroup(io) ? BuildLinkMenu(inColumn) : BuildFormatMenu(inColumn);
        if (menu == nullptr)
            return;
        // At the run's left edge, or the view's when the run starts out of view.
        const int32_t viewLeft = GetClipRect().left - mWindowRect.left;
        // A run that starts at pixel 100, in a view scrolled to 160, gets its menu at 160.
        const int32_t left = std::max(RunOf(inColumn).mFirst * cColumnWidth, viewLeft);
        menu->Show(this, {left, (inCell.top + inCell.bottom) / 2}, 0, 0);
        return;
    }
    if (!IsColumnInUse(inColumn))
        return;
    // The cast gives null on another kind of page, and the press then does nothing.
    if (auto* page = dynamic_cast<GUIPage_Routing*>(mOwner))
        page->RevealOutputUser(io, GUI_OutputUserOf(io));
}

// ---- Keys and mouse

void GUI_RoutingHLabelTable::MoveColumn(int32_t inStep)
{
    const int32_t columns = GetNumberColumns();
    if (columns == 0)
        return;
    // From no column, -1, a step either way lands on 0. At the last column a step right changes
    // nothing and returns before the pointer moves.
    const int32_t column = std::clamp(mCursorColumn + inStep, 0, columns - 1);
    if (column == mCursorColumn)
        return;
    BringCellIntoView(0, column);
    // The current column is not written here: the pointer goes to the column's middle, and
    // OnMouseMove takes the column from where the pointer is.
    GUI_WarpPointer(*this, {column * cColumnWidth + cColumnWidth / 2, mHeight / 2},
                    mSettings->mFlag);
}

bool GUI_RoutingHLabelTable::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl)
        return false;
    switch (inScrollCode)
    {
    case eGUI_Scroll_Left:
        MoveColumn(-1);
        return true;
    case eGUI_Scroll_Right:
        MoveColumn(1);
        return true;
    case eGUI_Scroll_Down:
        // The pointer goes 10 pixels below the header, in the current column or, without one, in
        // the first.
        GUI_WarpPointer(
            *this, {std::max(mCursorColumn, 0) * cColumnWidth + cColumnWidth / 2, mHeight + 10},
            mSettings->mFlag);
        return true;
    default:
        return false;
    }
}

void GUI_RoutingHLabelTable::OnMouseEnter()
{
    GUI_KeyHandler::SetFocus(this);
}

void GUI_RoutingHLabelTable::OnMouseLeave()
{
    // Both halves are cleared, so neither a row nor a column stays current once the mouse is gone.
    mSettings->mPosition.Set({-1, -1});
    GUI_KeyHandler::Remove(this);
    // The cursor is left as it is while mFlag, which is also handed to the pointer warps, is set.
    if (!mSettings->mFlag.Get())
        GUI_Pane::ShowMouseCursor();
}

void GUI_RoutingHLabelTable::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool)
{
    // This comes before the bounds test, so it runs for a move outside the pane too.
    GUI_TakePointerWarp(mSettings->mFlag);
    if (!ContainsLocalPoint(inX, inY))
        return;
    const int32_t column = inX / cColumnWidth;
    // Row -1 marks a header: the outputs' read-out then names the column's user instead of
    // following a row's signal.
    if (column < GetNumberColumns() && column != mCursorColumn)
        mSettings->mPosition.Set({-1, column});
}

// ---- Drawing

void GUI_RoutingHLabelTable::DrawBackground(Plt_DC* inDC)
{
    const Plt_Rect area = GetUpdateRect();
    inDC->FillSolidRect({area.left, area.top, area.right, std::min(area.bottom, cCaptionHeight)},
                        cBandColour);
    DrawStepBackgrounds(inDC, area);
}

void GUI_RoutingHLabelTable::DrawStepBackgrounds(Plt_DC* inDC, const Plt_Rect& inArea)
{
    GUI_Bitmap* image = gBitmapMap.GetBitmap(cBackgroundImage);
    if (image == nullptr)
        return;
    const int32_t columns = GetNumberColumns();
    int32_t column = std::max(inArea.left / cColumnWidth, 0);
    // Backgrounds are drawn a pair at a time, so drawing starts on an even column even when the
    // area begins in the middle of a pair.
    if (column % 2 == 1)
        --column;
    const int32_t height = image->GetHeight();
    // A step is a pair of columns, or one front-of-house misc column.
    const auto stepWidth = [&](int32_t inColumn)
    {
        return GetIOAt(inColumn).GetType() != ePatchBayType_FOHMisc && inColumn + 1 < columns ? 2
                                                                                              : 1;
    };
    while (column < columns && column * cColumnWidth < inArea.right)
    {
        const int32_t width = stepWidth(column) * cColumnWidth;
        const int32_t left = column * cColumnWidth;
        const int32_t next = column + width / cColumnWidth;
        // The bitmap holds its variants side by side: linked from x 0, plain from 40 and special
        // from 80. The one-pixel piece at 39 is the last before the plain variant.
        if (IsLinkedPair(column))
            image->Draw(inDC, left, cBackgroundTop, width, height, 0, 0);
        else if (next < columns && IsLinkedPair(next))
        {
            // The step before a linked pair ends in the pair's own edge.
            image->Draw(inDC, left, cBackgroundTop, width - 1, height, 40, 0);
            image->Draw(inDC, left + width - 1, cBackgroundTop, 1, height, 39, 0);
        }
        else
            image->Draw(inDC, left, cBackgroundTop, width, height,
                        IsSpecialColumn(column) ? 80 : 40, 0);
        column = next;
    }
}

bool GUI_RoutingHLabelTable::IsLinkedPair(int32_t inColumn) const
{
    if (mInputs || inColumn < 0 || inColumn >= GetNumberColumns())
        return false;
    const DM_PatchBayIO io = GetIOAt(inColumn);
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || !IsStageGroup(io) || io.GetIndex() > 47)
        return false;
    const int32_t type = StageCardOf(io, false).mCardType;
    if (!DM_IsANetOutputCardType(type))
        return false;
    // Pairs are counted over both stage groups: stage 2 index 5 is channel 53, which is in pair
    // 26. Both channels of a pair give the same answer.
    return console->GetImageValue(console->mStageAviomLinkedPair[StageChannelOf(io) / 2]);
}

void GUI_RoutingHLabelTable::DrawCell(Plt_DC* inDC, int32_t, int32_t inColumn,
                                      const Plt_Rect& inCell)
{
    if (inColumn < 0 || inColumn >= GetNumberColumns())
        return;
    const DM_PatchBayIO io = GetIOAt(inColumn);
    // The highlight bitmap has its pieces at x 0 for a special column, 20 for a plain one, and 40
    // and 60 for the halves of a linked pair, told apart by even and odd column.
    if (inColumn == mCursorColumn)
        if (GUI_Bitmap* highlight = gBitmapMap.GetBitmap(cHighlightImage))
            highlight->Draw(inDC, inCell.left, inCell.top, cColumnWidth, cHeight,
                            IsSpecialColumn(inColumn) ? 0
                            : IsLinkedPair(inColumn)  ? (inColumn % 2 == 0 ? 40 : 60)
                                                      : 20,
                            0);
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    // In use wins over current, so the cursor on a used column shows by its highlight alone.
    inDC->SetTextColor(IsColumnInUse(inColumn)     ? cInUseText
                       : inColumn == mCursorColumn ? cCurrentText
                                                   : cPlainText);
    const Cmn_String label = GetColumnLabel(inColumn);
    const std::string text = label.c_str();
    constexpr uint32_t cOneLine =
        cPlt_DT_SingleLine | cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_NoPrefix;
    if (IsSpecialColumn(inColumn))
    {
        // One letter a line down the column; a three-letter name starts lower.
        inDC->SelectFont(mVerticalFont.Get());
        // The letters are 11 pixels apart in boxes 13 high, which overlap by 2. "Com" starts 6, 17
        // and 28 below the cell's top, "Talk" 1, 12, 23 and 34.
        int32_t top = inCell.top + 1 + (text.size() == 3 ? 5 : 0);
        for (char letter : text)
        {
            Plt_Rect box{inCell.left, top, inCell.right, top + 13};
            inDC->DrawText(std::string(1, letter), box, cOneLine);
            top += 11;
        }
        return;
    }
    // A two-letter name such as "AL" goes on a slant: the A at the upper left, the L 10 pixels
    // lower at the right.
    if (io.GetType() == ePatchBayType_FOHMisc && io.GetIndex() > 3 && text.size() == 2)
    {
        inDC->SelectFont(mVerticalFont.Get());
        Plt_Rect first{inCell.left + 3, inCell.top + 24, inCell.right - 3, inCell.top + 38};
        inDC->DrawText(text.substr(0, 1), first,
                       cPlt_DT_SingleLine | cPlt_DT_Left | cPlt_DT_NoPrefix);
        Plt_Rect second{inCell.left + 3, inCell.top + 34, inCell.right - 3, inCell.top + 48};
        inDC->DrawText(text.substr(1, 1), second,
                       cPlt_DT_SingleLine | cPlt_DT_Right | cPlt_DT_NoPrefix);
        return;
    }
    inDC->SelectFont(mLabelFont.Get());
    Plt_Rect box{inCell.left + 1, inCell.top + 28, inCell.right - 1, inCell.bottom - 2};
    inDC->DrawText(text, box, cOneLine);
}

void GUI_RoutingHLabelTable::DrawOverlay(Plt_DC* inDC)
{
    // Only the runs the view shows: the table is far wider than its view.
    const Plt_Rect area =
        GetUpdateRect().Intersect(GetClipRect().Offset(-mWindowRect.left, -mWindowRect.top));
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SelectFont(mLabelFont.Get());
    GUI_Bitmap* menu = gBitmapMap.GetBitmap(cMenuImage);
    for (const CaptionRun& run : GetCaptionRuns())
    {
        const int32_t left = run.mFirst * cColumnWidth;
        const int32_t right = (run.mFirst + run.mCount) * cColumnWidth;
        // A run that only touches the area's edge is skipped too.
        if (right <= area.left || left >= area.right)
            continue;
        // An edge line down the band, solid or 3 pixels drawn and 3 skipped.
        const auto edge = [inDC](int32_t inX, Plt_Colour inColour, bool inDashed)
        {
            // The band is 24 pixels high: a dashed line steps by 6 and fills rows 0-2, 6-8, 12-14
            // and 18-20, while a solid one takes a single step of 24.
            for (int32_t y = 0; y < cBackgroundTop; y += inDashed ? 6 : cBackgroundTop)
                inDC->FillSolidRect(
                    {inX, y, inX + 1, inDashed ? std::min(y + 3, cBackgroundTop) : cBackgroundTop},
                    inColour);
        };
        edge(left, cFrameDark, run.mDashedLeft);
        // A dark and a light line side by side make the right edge; the next run draws its own
        // dark line just after them.
        edge(right - 2, cFrameDark, run.mDashedRight);
        edge(right - 1, cFrameLight, run.mDashedRight);
        inDC->SetTextColor(cPlainText);
        Plt_Rect box{left + 1, 4, right - 2, cCaptionHeight};
        inDC->DrawText(run.mText.c_str(), box,
                       cPlt_DT_SingleLine | cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_NoPrefix);
        // Only StageCardCaption sets mMenu, so the mark stands for the link menu; the format menu
        // opens without one.
        if (run.mMenu && menu != nullptr)
            menu->Draw(inDC, right - 20, 3, menu->GetWidth(), menu->GetHeight(), 0, 0);
    }
}
