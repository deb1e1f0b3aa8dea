// The target snapshot's note on the Snapshots page: a panel that is small beside the MIDI pane or
// large over the left of the page, as the GUI setting "Snapshot Note Collapsed" says, holding the
// note as an editable text. The note is read from the target's record whenever it draws and
// changed only by the data model ({5, 18, target} with the text). A change of target during an
// edit refills the edit with the new target's note and sends nothing. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_CollapsiblePane.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"

#include <cstdint>

// The note's text: the target's comment (at most 200 characters).
class GUI_SnapshotNoteText : public GUI_TextEditPane
{
public:
    static constexpr Plt_Colour cTextColour = 0xE0E0E0;
    static constexpr int32_t cEditLimit = 65535;

    GUI_SnapshotNoteText(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize);

    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void EditNextField() override;
    void EditPreviousField() override;
    void EndEdit() override;
    // An edit under way shows the new target's note, all of it selected; else a redraw.
    void OnTargetChanged();

private:
    void CommitAndStep(int32_t inStep);

    int32_t mEditTarget = 0;
};

// The panel. The setting holds the collapsed state; the toolkit's panel calls its small
// geometry "expanded", so the small rectangle is handed over as that one.
class GUI_SnapshotNote : public GUI_CollapsiblePane
{
public:
    static constexpr Plt_Point cLargePosition{554, 53};
    static constexpr Plt_Size cLargeSize{463, 322};

    GUI_SnapshotNote(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inCollapsedPosition,
                     Plt_Size inCollapsedSize, GUI_Pane* inCompanion);

    void SetExpanded(bool inSmall) override;
    bool IsCollapsed() const { return IsExpanded(); }
    GUI_SnapshotNoteText* GetNoteText() const { return mNoteText; }

private:
    GUI_SnapshotNoteText* mNoteText; // owned through the pane tree
};
