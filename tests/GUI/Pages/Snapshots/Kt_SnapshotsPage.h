// What the Snapshots page's tests share: the page over a data model's console with the 48
// channels laid out, snapshots made to order, the requests sent as readable lines, and the
// points of the list's rows.
#pragma once

#include "GUI/Pages/Snapshots/GUIPage_Snapshots.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace KtSnapshots
{
inline constexpr Plt_Rect cSnapshotsFrame{0, 0, 1024, 675};
// The list's first row on the page: content (0, 56) + scroller (31, 54).
inline constexpr int32_t cListLeft = 31;
inline constexpr int32_t cListTop = 110;

// SetUp seeds the console and builds the page. MakeSnapshots then writes the console's values and
// calls the page's handlers itself, since a test has to bring the two in step before it acts. Both
// end by drawing and discarding the pending requests, so a later Sent() lists just what came after
// them.
class PageTest : public KtStrip::PaneTest
{
protected:
    PageTest() : KtStrip::PaneTest(cSnapshotsFrame) {}
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        // The data model's start lays the 48 channels out in order.
        DM_InputStripLayout layout;
        for (int32_t slot = 0; slot < 48; ++slot)
            layout.mStrips[slot] = DM_StripType(eStripType_Input_MicLine, slot);
        // The count is stored apart from the strips, so it has to agree with the loop's 48.
        layout.mCount = 48;
        mConsole->mInputStripLayout.SetValue(layout);
        MakePage();
    }
    // May be called again for a fresh page over the same console; pane pointers taken from the
    // former page are then invalid.
    void MakePage()
    {
        // Destroys the old page before the new one is constructed; a plain assignment would have
        // both alive for a moment.
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(cSnapshotsFrame,
                                                  std::make_unique<GUIPage_Snapshots>());
        mPage = static_cast<GUIPage_Snapshots*>(&mDesk->Page());
        Draw();
        Take();
    }
    // Snapshots 1..n named by inNames (else "Song n"); '1' in inSelected selects, in inLocked
    // locks; inTarget becomes the target.
    void MakeSnapshots(int32_t inCount, const std::string& inSelected = "",
                       const std::string& inLocked = "", int32_t inTarget = 0,
                       std::vector<std::string> inNames = {})
    {
        {
            // The inner block ends the lock before the page's handlers and Draw run below.
            DM_SnapshotsLock lock;
            DM_SnapshotList& list = *mConsole->GetSnapshotList();
            list.Resize(static_cast<uint32_t>(inCount));
            DM_Range range;
            for (int32_t i = 0; i < inCount; ++i)
            {
                DM_Snapshot& snapshot = list[static_cast<uint32_t>(i)];
                // Names may be fewer than snapshots: two names for a count of 4 leave "Song 3" and
                // "Song 4". An empty name that is given is kept.
                const std::string name = static_cast<size_t>(i) < inNames.size()
                                             ? inNames[static_cast<size_t>(i)]
                                             : "Song " + std::to_string(i + 1);
                snapshot.SetName(Cmn_String(name.c_str()));
                // Places past the end of the string count as '0', so "0001" with 20 snapshots
                // selects number 4 alone.
                const bool selected = static_cast<size_t>(i) < inSelected.size() &&
                                      inSelected[static_cast<size_t>(i)] == '1';
                snapshot.SetIsSelected(selected);
                snapshot.SetIsLocked(static_cast<size_t>(i) < inLocked.size() &&
                                     inLocked[static_cast<size_t>(i)] == '1');
                if (selected)
                {
                    // A start of 0 means no selected snapshot yet, as numbers begin at 1.
                    // "000011100" gives 5 to 7; "101" gives 1 to 3, spanning the unselected 2.
                    range.mStartNumber = range.mStartNumber == 0 ? i + 1 : range.mStartNumber;
                    range.mEndNumber = i + 1;
                }
            }
            mConsole->mSnapshotSelectionRange.SetValue(range);
        }
        mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{inTarget});
        mPage->OnSnapshotListChanged();
        mPage->OnSnapshotTargetChanged(nullptr);
        Draw();
        Take();
    }
    // The cast is unchecked, so the name must belong to a GUI_ActionButton.
    GUI_ActionButton* Button(const char* inName)
    {
        auto* button = static_cast<GUI_ActionButton*>(mPage->GetNamedPane(inName));
        EXPECT_NE(button, nullptr) << inName;
        return button;
    }
    bool Disabled(const char* inName) { return Button(inName)->IsDisabled(); }
    // The requests sent since the last take, each as one readable line.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> lines;
        for (const KtStrip::Bytes& bytes : Take())
            lines.push_back(Describe(bytes));
        mShell.Take();
        return lines;
    }
    // A request is a three-byte id, lowest byte first, a kind byte, then the payload from byte 4.
    // Bytes 5, 1, 0, 2 mean id 261, kind 2.
    std::string Describe(const KtStrip::Bytes& inBytes) const
    {
        const uint32_t id = inBytes[0] | (inBytes[1] << 8) | (inBytes[2] << 16);
        const uint8_t kind = inBytes[3];
        // Reads the payload as 32-bit words: index 1 is bytes 8 to 11. A word that doesn't fit in
        // the request reads as 0.
        const auto word = [&](size_t inIndex)
        {
            int32_t value = 0;
            if (4 + 4 * inIndex + 4 <= inBytes.size())
                std::memcpy(&value, &inBytes[4 + 4 * inIndex], 4);
            return std::to_string(value);
        };
        if (id == mConsole->mCommanders[0].GetPropertyID() && kind == 1)
            return "command " + word(0) + " " + word(1) + " " + word(2) + " " + word(3) + " " +
                   word(4);
        if (id == mConsole->mCommanders[0].GetPropertyID())
        {
            // Leaves out byte 4 and the last byte, so the request needs at least six bytes.
            // Carriage returns between the fields become '|', as in "Chorus|5|19|4|0|0".
            std::string text(inBytes.begin() + 5, inBytes.end() - 1);
            std::replace(text.begin(), text.end(), '\r', '|');
            return "text " + text;
        }
        if (id == mConsole->mCurrentSnapshot.GetPropertyID())
            return "target " + std::to_string(kind) + " " + word(0);
        if (id == mConsole->mSnapshotLockedTrigger.GetPropertyID())
            return "locked notice";
        // The bypass byte is byte 24, just after five payload words, and is read without a size
        // check.
        if (id == DM_OperationRequest(*mConsole).GetPropertyID())
            return "pending " + word(0) + " " + word(1) + " bypass " +
                   std::to_string(inBytes[4 + 20]);
        const auto flag = [&]
        {
            return std::string(inBytes.size() > 4 && inBytes[4] ? "1" : "0");
        };
        for (int32_t column = 0; column < 4; ++column)
            if (id == mConsole->mSnapshotListColumns[column].GetPropertyID())
                return "column " + std::to_string(column) + " " + flag();
        if (id == mConsole->mSelectedMIDIRow.GetPropertyID())
            return "midi focus " + word(0);
        if (id == mConsole->mSelectedPlugInRow.GetPropertyID())
            return "plug-in focus " + word(0);
        // One loop serves both tables; testing row < 20 first keeps the MIDI array from being
        // indexed beyond 19.
        for (int32_t row = 0; row < 100; ++row)
        {
            if (row < 20 && id == mConsole->mMIDIRowsSelected[row].GetPropertyID())
                return "midi flag " + std::to_string(row) + " " + flag();
            if (id == mConsole->mPlugInRowsSelected[row].GetPropertyID())
                return "plug-in flag " + std::to_string(row) + " " + flag();
        }
        if (id == mConsole->mGUIActivePage.GetPropertyID())
            return "page " + word(0);
        if (id == mConsole->mSelectedRackSlot.GetPropertyID())
            return "rack slot " + word(0);
        if (id == DM_RackPlugInWindowIsShowing(*mConsole).GetPropertyID())
            return "plug-in window " + flag();
        if (id == DM_IsRecordingMIDI(*mConsole).GetPropertyID())
            return "recording " + flag();
        // An unrecognised id still yields a line, so an unexpected request fails a test that
        // compares the whole list.
        return "property " + std::to_string(id) + " kind " + std::to_string(kind);
    }
    // A point of row r (0-based) of the list as it lies on the page.
    Plt_Point Row(int32_t inRow, int32_t inX = 100)
    {
        // Rows are 20 pixels high and the 10 aims at the middle: row 3 lies at 110 + 60 + 10 =
        // 180, or at 140 once scrolled by 40. Only vertical scrolling is allowed for.
        const Plt_Point scroll = mPage->GetListScroller()->GetScrollOffset();
        return {cListLeft + inX, cListTop + inRow * 20 + 10 - scroll.y};
    }
    Kt::Desk& Input() { return mDesk->Desk(); }
    Plt_Bitmap PageImage()
    {
        // Crops the drawn screen to the page; copying from 0, 0 is right because the frame starts
        // there.
        Plt_Bitmap screen = Draw();
        Plt_Bitmap page(cSnapshotsFrame.Width(), cSnapshotsFrame.Height());
        Plt_DC(&page).BitBlt(0, 0, page.Width(), page.Height(), Plt_DC(&screen), 0, 0);
        return page;
    }

    // Owned by mDesk and replaced in MakePage; null until SetUp has run.
    GUIPage_Snapshots* mPage = nullptr;
};
} // namespace KtSnapshots
