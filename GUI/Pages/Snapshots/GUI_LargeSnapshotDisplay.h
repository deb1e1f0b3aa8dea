// The target snapshot's number and name, large, at the top of the Snapshots page. A double-click
// edits either: a typed number moves the selection so that the target lands there, a typed name
// renames the target. Both read the target from the console whenever they draw, and are drawn in
// italics while the target is the last recalled snapshot and has been modified since.
//
// An edit belongs to the snapshot it began on: when the target changes during an edit, the edit
// is dropped, so that what was typed for one snapshot never lands on another. Main thread only.
#pragma once

#include "GUI/Toolkit/Text/GUI_TextEditPane.h"

#include <cstdint>

class GUI_LargeSnapshotDisplay : public GUI_TextEditPane
{
public:
    static constexpr Plt_Colour cTextColour = 0xFFFFFF;
    static constexpr int32_t cFontHeight = 27;

    GUI_LargeSnapshotDisplay(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize, uint32_t inFormat, int32_t inTextLimit,
                             bool inNumeralsOnly);

    // The page's hook: an edit under way is dropped, else the pane redraws.
    void OnTargetChanged();
    void OnDraw() override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void EndEdit() override;

    // Italics: the target is the last recalled snapshot and the console marks it modified.
    static bool ShowsModified();

protected:
    // Whether a double-click may begin an edit (it may fire the locked notice instead).
    virtual bool MayEdit() = 0;
    // The target the edit began on, or 0 between edits.
    int32_t EditTarget() const { return mEditTarget; }
    // A commit is sent only for the snapshot the edit began on.
    bool IsCommitForEditTarget() const;
    // Sends the wrapping step of the target by inStep (past the last snapshot comes the first).
    static void StepTargetWrapping(int32_t inStep);

private:
    int32_t mEditTarget = 0;
};

// The number: three figures; a typed position moves the selection (command {5, 27, position}).
class GUI_SnapshotNumberDisplay : public GUI_LargeSnapshotDisplay
{
public:
    GUI_SnapshotNumberDisplay(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition);

    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;

protected:
    bool MayEdit() override;
};

// The name, ended with an ellipsis when too long for the pane: a commit renames the target
// ({5, 19, target} with the text); Tab and Shift+Tab
// commit and step the target round the list.
class GUI_SnapshotNameDisplay : public GUI_LargeSnapshotDisplay
{
public:
    static constexpr int32_t cTextLimit = 31;

    GUI_SnapshotNameDisplay(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition);

    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;
    void EditNextField() override;
    void EditPreviousField() override;

protected:
    bool MayEdit() override;
};
