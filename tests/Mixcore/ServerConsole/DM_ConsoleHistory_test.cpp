// The history comments of the server console and the description of a history copy made of them.
#include "tests/Mixcore/AutoSaver/Kt_CallsAutoSaver.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

// Puts a recording auto saver behind the console, so that a test sees in mCalls which saves a
// comment asks for and in what order.
class DM_ConsoleHistory : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        mConsole->SetAutoSaver(&mAutoSaver);
    }
    void Add(const char* inComment, uint32_t inFlags = 0)
    {
        mConsole->AddHistoryComment(Cmn_String(inComment), inFlags, false);
    }
    // Making a description uses up the gathered comments and flags, so each call starts the next
    // group afresh.
    DM_HistoryDescription Describe()
    {
        DM_HistoryDescription description;
        EXPECT_TRUE(mConsole->MakeHistoryDescription(description));
        return description;
    }
    static std::string Text(const Cmn_String& inText) { return inText.c_str(); }

    Kt::CallsAutoSaver mAutoSaver;
};

TEST_F(DM_ConsoleHistory, CommentsAreDescribedNewestFirstAndRepeatsOnce)
{
    Add("renaming snapshot 3 \"Verse\"", eLoadFlag_SnapshotList);
    Add("creating event 12", eLoadFlag_SnapshotList);
    // Each added comment asks for a save soon; the saver, not the console, is left to gather them
    // into one copy.
    EXPECT_THAT(mAutoSaver.mCalls, ElementsAre("soon", "soon"));
    const DM_HistoryDescription description = Describe();
    EXPECT_EQ(Text(description.mComment), "Console state prior to creating event 12 and renaming "
                                          "snapshot 3 \"Verse\".");
    EXPECT_EQ(Text(description.mUndoDescription),
              "Snapshots list prior to creating event 12 and renaming snapshot 3 \"Verse\".");
    EXPECT_EQ(description.mLoadFlags, uint32_t(eLoadFlag_SnapshotList));
    EXPECT_FALSE(mConsole->HasHistoryComments());

    // Only neighbouring repeats are merged. The three moves become one, but the move after
    // clearing the racks is listed again, which keeps the order of the work readable.
    for (int i = 0; i < 3; ++i)
        Add("moving plug-in");
    Add("clearing all racks");
    Add("moving plug-in");
    Add("copying plug-in");
    EXPECT_EQ(Text(Describe().mComment), "Console state prior to copying plug-in, moving plug-in, "
                                         "clearing all racks and moving plug-in.");
}

// The flags decide the wording. Snapshots list, surface state and non-snapshotable settings
// together become "Console state", a smaller set is listed part by part, and no flags at all give
// an empty text since a restore would load nothing.
TEST_F(DM_ConsoleHistory, TheUndoDescriptionNamesThePartsTheRestoreLoads)
{
    const struct
    {
        uint32_t mFlags;
        const char* mUndo;
    } cases[] = {
        {0, ""},
        {eLoadFlag_NonSnapshotableState | eLoadFlag_SnapshotableState,
         "Control surface state and non-snapshotable settings & options prior to x."},
        {eLoadFlag_NonSnapshotableState | eLoadFlag_SnapshotList | eLoadFlag_PreviewState,
         "Previewed control surface state, snapshots list and non-snapshotable settings & "
         "options prior to x."},
        {eLoadFlag_SnapshotList | eLoadFlag_SnapshotableState | eLoadFlag_NonSnapshotableState,
         "Console state prior to x."},
    };
    for (const auto& c : cases)
    {
        // Describing within the loop empties the comments, so the flags of one case do not add up
        // with those of the next.
        Add("x", c.mFlags);
        const DM_HistoryDescription description = Describe();
        EXPECT_EQ(Text(description.mUndoDescription), c.mUndo) << c.mFlags;
        EXPECT_EQ(description.mLoadFlags, c.mFlags);
    }
}

TEST_F(DM_ConsoleHistory, WithoutCommentsTheDescriptionIsLeftAlone)
{
    DM_HistoryDescription description;
    // A marker text: a refused description must leave the caller's object and the time of the last
    // description untouched.
    description.mComment = "kept";
    const uint64_t before = mConsole->GetLastHistoryDescriptionTime();
    EXPECT_FALSE(mConsole->MakeHistoryDescription(description));
    EXPECT_EQ(Text(description.mComment), "kept");
    EXPECT_EQ(mConsole->GetLastHistoryDescriptionTime(), before);
}

// A positive number names one snapshot, -1 the selection, and -2 the selection without the
// snapshots marked in the second string. Here 2, 3 and 5 are selected and 3 is marked, so -2 names
// 2 and 5.
TEST_F(DM_ConsoleHistory, SnapshotCommentsNameOneSnapshotOrTheSelection)
{
    MakeSnapshots("01101", "00100");
    mConsole->AddSnapshotHistoryComment("renaming ", 2, eLoadFlag_SnapshotList);
    // There is no snapshot 9, so the comment has its number but no name.
    mConsole->AddSnapshotHistoryComment("editing comment for ", 9, eLoadFlag_SnapshotList);
    mConsole->AddSnapshotHistoryComment("storing ", -1, eLoadFlag_SnapshotList);
    mConsole->AddSnapshotHistoryComment("locking ", -2, eLoadFlag_SnapshotList);
    // The names were put into the earlier comments when they were added, so a new list does not
    // alter them. With nothing selected, the last comment is just its verb, which explains the
    // "clearing ," in the text.
    MakeSnapshots("00000");
    mConsole->AddSnapshotHistoryComment("clearing ", -1, eLoadFlag_SnapshotList);
    EXPECT_EQ(
        Text(Describe().mComment),
        "Console state prior to clearing , locking snapshots 2 \"S2\" and 5 \"S5\", storing "
        "snapshots 2 \"S2\", 3 \"S3\" and 5 \"S5\", editing comment for snapshot 9 and renaming "
        "snapshot 2 \"S2\".");

    // With the snapshot system disabled the comment is refused and reported, and nothing is left
    // to describe.
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    mConsole->AddSnapshotHistoryComment("renaming ", 2, eLoadFlag_SnapshotList);
    EXPECT_FALSE(mConsole->HasHistoryComments());
    EXPECT_THAT(TakeReports(), testing::HasSubstr("'mSnapshotSystemIsDisabled.GetValue()==false'"));
}

TEST_F(DM_ConsoleHistory, LiveAndPreviewedStatesNeverShareOneCopy)
{
    mConsole->AddSnapshotHistoryComment("recalling ", 1, eLoadFlag_SnapshotableState);
    EXPECT_THAT(mAutoSaver.mCalls, ElementsAre("soon"));
    mAutoSaver.mCalls.clear();
    // A live-state comment is waiting, so it is saved at once in a copy of its own before the
    // preview comment is taken and asks for a later save.
    mConsole->AddSnapshotHistoryComment("recalling ", 1, eLoadFlag_PreviewState);
    EXPECT_THAT(mAutoSaver.mCalls, ElementsAre("save now", "soon"));
    // The copy that save writes takes the gathered comments and flags.
    Describe();
    mAutoSaver.mCalls.clear();
    // Nothing is waiting after the description, so the same preview comment no longer forces an
    // immediate save.
    mConsole->AddSnapshotHistoryComment("recalling ", 1, eLoadFlag_PreviewState);
    EXPECT_THAT(mAutoSaver.mCalls, ElementsAre("soon"));
}

TEST_F(DM_ConsoleHistory, EventCommentsNameOneEventOrTheSelection)
{
    MakeEvents(5, {2, 4, 5});
    mConsole->AddEventHistoryComment("deleting ", -1);
    mConsole->AddEventHistoryComment("renaming ", 3);
    // The selection shrinks to event 4 after the first comment, which still names 2, 4 and 5
    // because its text was fixed when it was added.
    MakeEvents(5, {4});
    mConsole->AddEventHistoryComment("activating ", -1);
    EXPECT_EQ(Text(Describe().mComment),
              "Console state prior to activating event 4 \"E4\", renaming event 3 \"E3\" and "
              "deleting events 2 \"E2\", 4 \"E4\" and 5 \"E5\".");
}
} // namespace
