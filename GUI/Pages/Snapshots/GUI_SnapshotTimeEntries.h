// The in-place entries of a snapshot row's time code and tempo: each edits the snapshot of the row
// it stands over and sends the new value to the data model for that snapshot only. An entry shows
// over the row while it edits and hides again when the edit ends. Main thread only; the snapshot
// is read under the snapshots lock.
#pragma once

#include "GUI/Client/GUI_TapTempoTextEntry.h"
#include "GUI/Client/GUI_TimeCodeEntry.h"
#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"
#include "GUI/Toolkit/Text/GUI_TimeCodeEditInterface.h"

#include <cstdint>
#include <memory>

class GUI_SnapshotTable;
class GUI_SnapshotTempoEntry;
class GUI_SnapshotTimeCodeEntry;

// What the table and its two entries know of each other. The entries stand in the page's root
// pane, over the list, and the pane tree may delete them before or after the table: each side
// clears itself here when it goes.
struct GUI_SnapshotTimeEntries
{
    GUI_SnapshotTable* table = nullptr;
    GUI_SnapshotTimeCodeEntry* timeCode = nullptr;
    GUI_SnapshotTempoEntry* tempo = nullptr;
};

// The time code of the edited row's snapshot, at the console's frame rate.
class GUI_SnapshotTimeCodeNI : public GUI_TimeCodeEditInterface
{
public:
    void SetRow(int32_t inRow) { mRow = inRow; }
    Cmn_String GetText() override;
    // Only a row within the list is sent.
    void SetTimeCode(DM_TimeCode inTimeCode) override;
    void GetTimeCode(DM_TimeCode& outTimeCode) override;

private:
    int32_t mRow = -1;
};

// The tempo of the edited row's snapshot, in the tap tempo's units, shown in its format.
class GUI_SnapshotTempoNI : public GUI_NumericEditInterface
{
public:
    static constexpr int32_t cMinimum = 20000;
    static constexpr int32_t cMaximum = 300000;

    void SetRow(int32_t inRow) { mRow = inRow; }
    int32_t GetValue() override;
    void SetValue(int32_t inValue) override;
    Cmn_String GetText() override;
    int32_t GetMinimum() override { return cMinimum; }
    int32_t GetMaximum() override { return cMaximum; }
    // Whole beats per minute (ten coarse), or about a millisecond per beat (a thousandth coarse).
    int32_t GetStepSize(bool inFine) override;

private:
    int32_t mRow = -1;
};

class GUI_SnapshotTimeCodeEntry : public GUI_TimeCodeEntry
{
public:
    GUI_SnapshotTimeCodeEntry(CGUIPage* inOwner, GUI_Pane* inParent,
                              std::shared_ptr<GUI_SnapshotTimeEntries> inLink);
    ~GUI_SnapshotTimeCodeEntry() override;
    void SetRow(int32_t inRow) { mTimeCode.SetRow(inRow); }
    void EndEdit() override;

private:
    GUI_SnapshotTimeCodeNI mTimeCode;
    std::shared_ptr<GUI_SnapshotTimeEntries> mLink;
};

class GUI_SnapshotTempoEntry : public GUI_TapTempoTextEntry
{
public:
    GUI_SnapshotTempoEntry(CGUIPage* inOwner, GUI_Pane* inParent,
                           std::shared_ptr<GUI_SnapshotTimeEntries> inLink);
    ~GUI_SnapshotTempoEntry() override;
    void SetRow(int32_t inRow) { mTempo.SetRow(inRow); }
    void EndEdit() override;
    // Over the row's own text: the entry stands on a solid ground.
    void OnDraw() override;

private:
    GUI_SnapshotTempoNI mTempo;
    std::shared_ptr<GUI_SnapshotTimeEntries> mLink;
};
