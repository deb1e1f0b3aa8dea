/*
 * Reads and changes the time code and tempo of one snapshot, in place over its row in the list.
 * Each entry owns an edit interface holding a row index, so SetRow must come before an edit. Reads
 * go to the snapshot record under the lock, and writes leave as commands carrying the snapshot
 * number, which is row + 1. Entries and table reach each other through a shared link whose
 * pointers may be null.
 */
#include "GUI/Pages/Snapshots/GUI_SnapshotTimeEntries.h"

#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTable.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
constexpr Plt_Colour cTimeCodeColour = 0x00FFFF;
constexpr Plt_Colour cTempoColour = 0xFDE3BB;
constexpr Plt_Colour cEntryGround = 0x000000;
constexpr int32_t cTimeEntryFontHeight = 14;
constexpr int32_t cTempoScale = 1000;
constexpr uint32_t cAlignRight = 2;

// The row's snapshot value, or inMissing (after a report) when the row has no snapshot.
template <class T, class F> T ReadRow(int32_t inRow, T inMissing, F inRead)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inRow < 0)
        return inMissing;
    // The lock must last until inRead has returned its copy, because the record pointer is only
    // used under it.
    DM_SnapshotsLock lock;
    const DM_Snapshot* snapshot = console->GetSnapshotRecord(inRow + 1);
    if (snapshot == nullptr)
    {
        Cmn_Assert::FailedVerify("snapshot", __FILE__, __LINE__);
        return inMissing;
    }
    return inRead(*snapshot);
}

DM_Property<ETapTempoFormat>* TempoFormat()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? &console->mTapTempoFormat : nullptr;
}

bool RowIsInList(int32_t inRow)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inRow < 0)
        return false;
    // With 5 snapshots, rows 0 to 4 pass, while row 5 gives 6 <= 5 and is refused. The lock is
    // released on return, so the command is sent without it.
    DM_SnapshotsLock lock;
    return inRow + 1 <= console->GetNumberSnapshots();
}
} // namespace

Cmn_String GUI_SnapshotTimeCodeNI::GetText()
{
    DM_TimeCode code;
    GetTimeCode(code);
    return code.AsString(GUI_TimeCodeEntry::FrameRate());
}

void GUI_SnapshotTimeCodeNI::SetTimeCode(DM_TimeCode inTimeCode)
{
    if (RowIsInList(mRow))
        GUI_SendSnapshotCommand(eSnapshotCommand_SetTimeCode, mRow + 1,
                                static_cast<int32_t>(inTimeCode.mValue));
}

void GUI_SnapshotTimeCodeNI::GetTimeCode(DM_TimeCode& outTimeCode)
{
    outTimeCode = ReadRow(mRow, DM_TimeCode{},
                          [](const DM_Snapshot& inSnapshot) { return inSnapshot.GetTimeCode(); });
}

int32_t GUI_SnapshotTempoNI::GetValue()
{
    // A row that can't be read gives the minimum, which keeps the value inside the editor's range.
    return ReadRow(mRow, cMinimum,
                   [](const DM_Snapshot& inSnapshot)
                   { return static_cast<int32_t>(inSnapshot.GetTempo()); });
}

void GUI_SnapshotTempoNI::SetValue(int32_t inValue)
{
    if (RowIsInList(mRow))
        GUI_SendSnapshotCommand(eSnapshotCommand_SetTempo, mRow + 1, inValue);
}

Cmn_String GUI_SnapshotTempoNI::GetText()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->mTapTempo.GetValueText(GetValue()) : Cmn_String();
}

int32_t GUI_SnapshotTempoNI::GetStepSize(bool inFine)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Without a console the steps are those of format 0. From 120000, a fine step there leads to
    // 121000 and a coarse one to 130000; in another format they lead to 120067 and 121000.
    const bool beatsPerMinute =
        console == nullptr ||
        static_cast<int32_t>(console->GetImageValue(console->mTapTempoFormat)) == 0;
    if (beatsPerMinute)
        return inFine ? 1000 : 10000;
    return inFine ? 67 : 1000;
}

GUI_SnapshotTimeCodeEntry::GUI_SnapshotTimeCodeEntry(
    CGUIPage* inOwner, GUI_Pane* inParent, std::shared_ptr<GUI_SnapshotTimeEntries> inLink)
    : GUI_TimeCodeEntry(inOwner, inParent, {0, 0}, {0, 0}, cTimeEntryFontHeight, &mTimeCode,
                        cTimeCodeColour, cEntryGround),
      mLink(std::move(inLink))
{
    // inLink has been moved from by now, so only mLink may be used here.
    mLink->timeCode = this;
    SetVisible(false, false);
}

GUI_SnapshotTimeCodeEntry::~GUI_SnapshotTimeCodeEntry()
{
    // The entry's own share keeps the link alive here, even when the table has already gone.
    mLink->timeCode = nullptr;
}

void GUI_SnapshotTimeCodeEntry::EndEdit()
{
    // The base ends the edit first, while the table still counts as editing; the flag is cleared
    // last.
    GUI_TimeCodeEntry::EndEdit();
    SetVisible(false, true);
    if (mLink->table != nullptr)
        mLink->table->SetEditing(false);
}

GUI_SnapshotTempoEntry::GUI_SnapshotTempoEntry(CGUIPage* inOwner, GUI_Pane* inParent,
                                               std::shared_ptr<GUI_SnapshotTimeEntries> inLink)
    : GUI_TapTempoTextEntry(inOwner, inParent, {0, 0}, {0, 0}, cTimeEntryFontHeight, &mTempo,
                            cTempoColour, cTempoScale, 0, GUI_TextMargins{}, cAlignRight,
                            TempoFormat()),
      mLink(std::move(inLink))
{
    // The table finds the entry through this pointer, and the entry stays hidden and without size
    // until an edit places it.
    mLink->tempo = this;
    SetVisible(false, false);
}

GUI_SnapshotTempoEntry::~GUI_SnapshotTempoEntry()
{
    mLink->tempo = nullptr;
}

void GUI_SnapshotTempoEntry::EndEdit()
{
    GUI_TapTempoTextEntry::EndEdit();
    SetVisible(false, true);
    if (mLink->table != nullptr)
        mLink->table->SetEditing(false);
}

void GUI_SnapshotTempoEntry::OnDraw()
{
    // The ground has to be filled before the base draws, or it would cover the entry's text.
    if (Plt_DC* dc = GetDC())
        dc->FillSolidRect({0, 0, GetWidth(), GetHeight()}, cEntryGround);
    GUI_TapTempoTextEntry::OnDraw();
}
