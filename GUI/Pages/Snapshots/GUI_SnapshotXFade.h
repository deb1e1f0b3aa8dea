// The target snapshot's fader cross-fade time on the Snapshots page: an entry that shows it as
// seconds and tenths ("12.5 s") and takes a typed number of seconds after a double-click, and an
// increase and a decrease button. The time lives in the snapshot record in tenths of a second
// (0 to 999); a change goes to the data model as {5, 21, tenths}, which sets it on every selected,
// unlocked snapshot. Nothing is kept here: every read goes to the console. Main thread only.
#pragma once

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"

#include <cstdint>

class GUI_SnapshotXFadeNI : public GUI_NumericEditInterface
{
public:
    static constexpr int32_t cMaximum = 999;

    int32_t GetValue() override;
    void SetValue(int32_t inValue) override;
    Cmn_String GetText() override;
    int32_t GetMinimum() override { return 0; }
    int32_t GetMaximum() override { return cMaximum; }
    int32_t GetStepSize(bool inFine) override { return inFine ? 1 : 10; }
    bool IsEnabled() override;
    // Under the snapshots lock: the target exists and is locked.
    static bool IsTargetLocked();
};

class GUI_SnapshotXFadeDisplay : public GUI_DecimalTextEntry
{
public:
    static constexpr Plt_Colour cTextColour = 0xFDE3BB;

    GUI_SnapshotXFadeDisplay(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             GUI_SnapshotXFadeNI* inInterface);

    // A press edits only an edit under way; a double-click begins one.
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;
};

class GUI_SnapshotXFadeStepButton : public GUI_NumericStepButton
{
public:
    GUI_SnapshotXFadeStepButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                bool inUp, GUI_SnapshotXFadeNI* inInterface);
    // Also while the target is locked.
    bool IsDisabled() override;
};
