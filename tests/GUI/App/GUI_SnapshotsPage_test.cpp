// The Snapshots page in the real GUI, the first show workflow end to end: the data model
// (Mixcore) and the GUI run as their programs, the GUI in its window on a private X server that
// the test clicks and types into as the user does, and a second client changes a fader. Three
// snapshots are made, the fader is changed and stored into the third, the first is recalled and
// the fader follows (for the client, the console, the strips overview and the Inputs page); a
// snapshot is renamed and deleted, and the target's cross-fade time is stepped, and refused while
// the target is locked. The data model holds each change, and the list shows what it holds. A
// MIDI message added from the enlarged MIDI pane's menu and a note typed into the note pane
// reach the target snapshot, and the list's context menu duplicates it.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The page's content on the screen: below the header, then the page's view tab.
constexpr int32_t cContentTop = 48 + 56;
constexpr Plt_Point cNewButton{409 + 30, cContentTop + 296 + 20};
constexpr Plt_Point cStoreButton{409 + 65, cContentTop + 133 + 20};
constexpr Plt_Point cRecallButton{409 + 65, cContentTop + 91 + 20};
constexpr Plt_Point cDeleteButton{474 + 30, cContentTop + 338 + 18};
constexpr Plt_Point cXFadeUp{990 + 13, cContentTop + 7 + 10};
// The MIDI pane's toggle, where the small pane and the enlarged one both have it (top right), the
// enlarged pane's add button, and the middle of the small note's text.
constexpr Plt_Point cMIDIToggle{1017 - 19, cContentTop + 53 + 15};
constexpr Plt_Point cMIDIAdd{554 + 394 + 15, cContentTop + 53 + 15};
constexpr Plt_Point cNoteText{786 + 7 + 108, cContentTop + 219 + 38 + 56};
// The list's rows: the list at (31, 54) of the content, 20 pixels a row.
constexpr int32_t cListLeft = 31;
constexpr int32_t cListTop = cContentTop + 54;
// Channel 1's fader in the strips overview (at (0, 377) of the content): the column of its cap's
// white index line, and the fader's track.
constexpr int32_t cChannel1CapX = 14;
// The footer's message, which takes no click: a click there takes the pointer off a tab.
constexpr Plt_Point cQuietPlace{250, 750};
// Where the open alert (the confirmation) lies: its window at (40, 510).
constexpr Plt_Rect cAlertArea{60, 530, 480, 740};
constexpr int32_t cChannel1TrackTop = cContentTop + 377 + 124;
constexpr int32_t cChannel1TrackBottom = cContentTop + 377 + 215;

class GUISnapshotsPage : public Kt::GUIProgramsTest
{
protected:
    GUISnapshotsPage() : Kt::GUIProgramsTest(true) {}

    static Plt_Point Row(int32_t inRow, int32_t inX = 120)
    {
        return {cListLeft + inX, cListTop + inRow * 20 + 10};
    }
    bool ClientIsToldOf(const DM_PropertyBase& inProperty)
    {
        const std::string id = std::to_string(inProperty.GetPropertyID());
        mClient->ReadUntilMatch(
            [&](const std::string& inLine)
            { return inLine == "plain " + id || inLine.rfind("value " + id + " ", 0) == 0; },
            "the client was not told of property " + id);
        return mClient->Found();
    }
    int32_t Count()
    {
        DM_SnapshotsLock lock;
        return mConsole->GetNumberSnapshots();
    }
    int32_t Target() { return mConsole->GetImageValue(mConsole->mCurrentSnapshot).mValue; }
    template <class F> auto Snapshot(int32_t inNumber, F inRead)
    {
        DM_SnapshotsLock lock;
        const DM_Snapshot* snapshot = mConsole->GetSnapshotRecord(inNumber);
        return inRead(snapshot);
    }
    std::string Name(int32_t inNumber)
    {
        return Snapshot(inNumber, [](const DM_Snapshot* inSnapshot)
                        { return std::string(inSnapshot ? inSnapshot->GetName().c_str() : ""); });
    }
    int32_t XFadeTime(int32_t inNumber)
    {
        return Snapshot(inNumber, [](const DM_Snapshot* inSnapshot)
                        { return inSnapshot ? inSnapshot->GetXFadeTime() : -1; });
    }
    bool Until(const std::function<bool()>& inTest)
    {
        return Kt::WaitUntil(inTest, kScreenBoundMs);
    }
    static std::vector<Plt_Pixel> Pixels(const Plt_Bitmap& inScreen, const Plt_Rect& inRect)
    {
        std::vector<Plt_Pixel> pixels;
        for (int32_t y = inRect.top; y < inRect.bottom; ++y)
            for (int32_t x = inRect.left; x < inRect.right; ++x)
                pixels.push_back(inScreen.GetPixel(x, y));
        return pixels;
    }
    // The row of channel 1's fader cap line in the strips overview; -1 when none shows.
    static int32_t CapLine(const Plt_Bitmap& inScreen)
    {
        for (int32_t y = cChannel1TrackTop; y < cChannel1TrackBottom; ++y)
        {
            const Plt_Colour colour = Plt_PixelToColour(inScreen.GetPixel(cChannel1CapX, y));
            if (Plt_GetRValue(colour) + Plt_GetGValue(colour) + Plt_GetBValue(colour) > 3 * 200)
                return y;
        }
        return -1;
    }
    // The row's text area, right of its number.
    static Plt_Rect RowText(int32_t inRow)
    {
        return {cListLeft + 36, cListTop + inRow * 20 + 2, cListLeft + 160,
                cListTop + inRow * 20 + 18};
    }
    void TargetRow(int32_t inRow)
    {
        const Plt_Point row = Row(inRow);
        mX.Click(row.x, row.y);
        ASSERT_TRUE(Until([&] { return Target() == inRow + 1; })) << "target " << Target();
    }
};
} // namespace

TEST_F(GUISnapshotsPage, SnapshotsMadeStoredRecalledRenamedAndDeletedFromThePageReachTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    const Plt_Bitmap start = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));

    // The Snapshots tab.
    const Plt_Pixel lit = TabPixel(start, 0);
    mX.Click(146 * 3 + 73, 24);
    EXPECT_TRUE(ClientIsToldOf(mConsole->mGUIActivePage));
    ASSERT_EQ(mConsole->GetImageValue(mConsole->mGUIActivePage), 3);
    mX.Click(cQuietPlace.x, cQuietPlace.y);
    ASSERT_TRUE(WaitForTab(3, lit));
    const std::vector<Plt_Pixel> emptyRow = Pixels(Screen(), RowText(2));
    const int32_t cap = CapLine(Screen());
    ASSERT_GE(cap, 0) << "channel 1's fader shows";

    // Three new snapshots: the data model holds them and the list shows the third.
    ASSERT_EQ(Count(), 0);
    for (int32_t made = 1; made <= 3; ++made)
    {
        mX.Click(cNewButton.x, cNewButton.y);
        ASSERT_TRUE(Until([&] { return Count() == made; })) << "snapshots " << Count();
    }
    EXPECT_TRUE(WaitForScreen([&](const Plt_Bitmap& inScreen)
                              { return Pixels(inScreen, RowText(2)) != emptyRow; }))
        << "the third row shows";

    // A second client moves channel 1's fader; the strips overview follows.
    DM_MicLineInputStrip& channel = mConsole->mStrips.mMicLineStrips[0];
    const int32_t level = mConsole->GetImageValue(channel.mFader);
    // 40 dB from where it stands: down, or up from the bottom where the default patching leaves
    // a patched channel.
    const int32_t moved =
        level - 400 >= static_cast<int32_t>(channel.mFader.mMinimum) ? level - 400 : level + 400;
    mClient->Send(DM_ClientRequest::Set(channel.mFader.GetPropertyID(), moved));
    ASSERT_TRUE(ClientIsToldOf(channel.mFader));
    ASSERT_TRUE(Until([&] { return mConsole->GetImageValue(channel.mFader) == moved; }));
    EXPECT_TRUE(WaitForScreen([&](const Plt_Bitmap& inScreen)
                              { return CapLine(inScreen) >= 0 && CapLine(inScreen) != cap; }))
        << "the strips overview shows the moved fader";

    // Stored into the third: the first press asks, the second confirms.
    ASSERT_NO_FATAL_FAILURE(TargetRow(2));
    const std::vector<Plt_Pixel> noAlert = Pixels(Screen(), cAlertArea);
    mX.Click(cStoreButton.x, cStoreButton.y);
    ASSERT_TRUE(
        Until([&] { return mConsole->GetImageValue(DM_OperationRequest(*mConsole)).mID == 5; }));
    EXPECT_EQ(mConsole->GetImageValue(DM_OperationRequest(*mConsole)).mCommand, 4);
    EXPECT_TRUE(WaitForScreen([&](const Plt_Bitmap& inScreen)
                              { return Pixels(inScreen, cAlertArea) != noAlert; }))
        << "the confirmation shows";
    mX.Click(cStoreButton.x, cStoreButton.y);
    EXPECT_TRUE(Until(
        [&]
        {
            return Snapshot(3,
                            [&](const DM_Snapshot* inSnapshot)
                            {
                                return inSnapshot != nullptr &&
                                       static_cast<int16_t>(
                                           *inSnapshot->GetStripData().GetStripVolume(0)) == moved;
                            });
        }))
        << "snapshot 3 holds the moved fader";

    // The first recalled: the fader comes back, for the client, the console and the screen.
    ASSERT_NO_FATAL_FAILURE(TargetRow(0));
    mX.Click(cRecallButton.x, cRecallButton.y);
    EXPECT_TRUE(ClientIsToldOf(channel.mFader));
    EXPECT_TRUE(Until([&] { return mConsole->GetImageValue(channel.mFader) == level; }))
        << "the fader is at " << mConsole->GetImageValue(channel.mFader);
    EXPECT_TRUE(WaitForScreen([&](const Plt_Bitmap& inScreen) { return CapLine(inScreen) == cap; }))
        << "the strips overview shows the recalled fader";
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mLastRecalledSnapshotNumber), 1);

    // The second renamed in place: a double-click on its name, the name typed, Return.
    ASSERT_NO_FATAL_FAILURE(TargetRow(1));
    const std::vector<Plt_Pixel> untitled = Pixels(Screen(), RowText(1));
    const Plt_Point name = Row(1, 60);
    mX.Click(name.x, name.y);
    mX.Click(name.x, name.y);
    for (unsigned long key : {XK_v, XK_e, XK_r, XK_s, XK_e})
        mX.Type(key);
    mX.Type(XK_Return);
    EXPECT_TRUE(Until([&] { return Name(2) == "verse"; })) << "snapshot 2 is " << Name(2);
    EXPECT_TRUE(WaitForScreen([&](const Plt_Bitmap& inScreen)
                              { return Pixels(inScreen, RowText(1)) != untitled; }));

    // The target's cross-fade time stepped up a second; refused while the target is locked.
    mX.Click(cXFadeUp.x, cXFadeUp.y);
    ASSERT_TRUE(Until([&] { return XFadeTime(2) == 10; })) << "time " << XFadeTime(2);
    const DM_Command lock{5, 26, {0, 1, 0}};
    mClient->Send(DM_ClientRequest::Set(mConsole->mCommanders[0].GetPropertyID(), lock));
    ASSERT_TRUE(
        Until([&] { return Snapshot(2, [](const DM_Snapshot* s) { return s->IsLocked(); }); }));
    mX.Click(cXFadeUp.x, cXFadeUp.y);
    const DM_Command unlock{5, 26, {0, 0, 0}};
    mClient->Send(DM_ClientRequest::Set(mConsole->mCommanders[0].GetPropertyID(), unlock));
    ASSERT_TRUE(
        Until([&] { return !Snapshot(2, [](const DM_Snapshot* s) { return s->IsLocked(); }); }));
    mX.Click(cXFadeUp.x, cXFadeUp.y);
    ASSERT_TRUE(Until([&] { return XFadeTime(2) != 10; }));
    EXPECT_EQ(XFadeTime(2), 20) << "the press on the locked target changed nothing";

    // The second deleted: asked, then confirmed; the list follows.
    mX.Click(cDeleteButton.x, cDeleteButton.y);
    ASSERT_TRUE(
        Until([&] { return mConsole->GetImageValue(DM_OperationRequest(*mConsole)).mID == 5; }));
    mX.Click(cDeleteButton.x, cDeleteButton.y);
    EXPECT_TRUE(Until([&] { return Count() == 2; })) << "snapshots " << Count();
    EXPECT_NE(Name(2), "verse");
    EXPECT_TRUE(WaitForScreen([&](const Plt_Bitmap& inScreen)
                              { return Pixels(inScreen, RowText(2)) == emptyRow; }))
        << "the list has two rows";

    // The Inputs page shows channel 1's fader where the recall put it (its strips overview lies
    // where the Snapshots page's does).
    const Plt_Pixel snapshotsLit = TabPixel(Screen(), 3);
    mX.Click(73, 24);
    EXPECT_TRUE(ClientIsToldOf(mConsole->mGUIActivePage));
    mX.Click(cQuietPlace.x, cQuietPlace.y);
    ASSERT_TRUE(WaitForTab(0, snapshotsLit));
    EXPECT_TRUE(WaitForScreen([&](const Plt_Bitmap& inScreen) { return CapLine(inScreen) == cap; }))
        << "the Inputs page shows the recalled fader";
}

TEST_F(GUISnapshotsPage, AMessageAndANoteAddedOnThePageReachTheTargetSnapshot)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    const Plt_Pixel lit = TabPixel(Screen(), 0);
    ASSERT_TRUE(mX.FindWindow("Kestro"));
    mX.Click(146 * 3 + 73, 24);
    EXPECT_TRUE(ClientIsToldOf(mConsole->mGUIActivePage));
    mX.Click(cQuietPlace.x, cQuietPlace.y);
    ASSERT_TRUE(WaitForTab(3, lit));
    mX.Click(cNewButton.x, cNewButton.y);
    ASSERT_TRUE(Until([&] { return Count() == 1 && Target() == 1; }));

    // The MIDI pane enlarged, then its add menu: the second kind, Note On, by the keys.
    const std::vector<Plt_Pixel> small = Pixels(Screen(), {560, 200, 760, 300});
    mX.Click(cMIDIToggle.x, cMIDIToggle.y);
    ASSERT_TRUE(WaitForScreen(
        [&](const Plt_Bitmap& inScreen) {
            return Pixels(inScreen, {560, 200, 760, 300}) != small;
        }))
        << "the pane grows over the scope buttons";
    mX.Click(cMIDIAdd.x, cMIDIAdd.y);
    for (unsigned long key : {XK_Down, XK_Down, XK_Return})
        mX.Type(key);
    const auto firstKind = [&]
    {
        return Snapshot(1,
                        [](const DM_Snapshot* inSnapshot)
                        {
                            DM_MIDIMsg message;
                            if (inSnapshot != nullptr)
                                inSnapshot->GetNthMIDIMsg(1, message);
                            return message.GetKind();
                        });
    };
    EXPECT_TRUE(Until([&] { return firstKind() == eMIDIMsgKind_NoteOn; }))
        << "the first message is of kind " << firstKind();

    // Made small again, the pane leaves the note free: a note typed there, committed by Tab.
    mX.Click(cMIDIToggle.x, cMIDIToggle.y);
    ASSERT_TRUE(WaitForScreen(
        [&](const Plt_Bitmap& inScreen) {
            return Pixels(inScreen, {560, 200, 760, 300}) == small;
        }));
    mX.Click(cNoteText.x, cNoteText.y);
    mX.Click(cNoteText.x, cNoteText.y);
    for (unsigned long key : {XK_k, XK_i, XK_c, XK_k, XK_Tab})
        mX.Type(key);
    const auto note = [&]
    {
        return Snapshot(1,
                        [](const DM_Snapshot* inSnapshot) {
                            return std::string(inSnapshot ? inSnapshot->GetComment().c_str() : "");
                        });
    };
    EXPECT_TRUE(Until([&] { return note() == "kick"; })) << "the note is '" << note() << "'";

    // The list's context menu, which opens from its deferred command after the press, takes the
    // keys typed after the press: Duplicate, its second item.
    const Plt_Point first = Row(0);
    mX.Click(first.x, first.y, 3);
    for (unsigned long key : {XK_Down, XK_Down, XK_Return})
        mX.Type(key);
    EXPECT_TRUE(Until([&] { return Count() == 2; })) << "the menu's Duplicate was not chosen";
}
