// SnapshotList on a console with its behaviours and command handler installed, as the data model
// runs it: the list commands and what they leave, the selection walk, the modes, and the contents
// of single snapshots.
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"

namespace
{
// Adds to the console fixture what makes the snapshot commands work: the console's behaviours, and
// the snapshot operations handed to the script engine. Both need the console, so they follow the
// base set-up.
class JS_SnapshotList : public KtJS::ConsoleFixture
{
protected:
    void SetUp() override
    {
        KtJS::ConsoleFixture::SetUp();
        DM_InstallBehaviours(mConsole);
        gJS_ScriptEngine.SetSnapshotOperations(&mConsole->GetSnapshotOperations());
    }
    void TearDown() override
    {
        // The engine outlasts the test's console, so its pointer to that console's operations is
        // taken back before the base fixture is taken down.
        gJS_ScriptEngine.SetSnapshotOperations(nullptr);
        // Preview mode is static and belongs to no single console. A test that ends while it is on
        // would pass it on to the next.
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, false);
        KtJS::ConsoleFixture::TearDown();
    }
    // Creates inCount snapshots through the console, named "S1".."Sn".
    void Make(int32_t inCount)
    {
        std::string script = "var l = new SnapshotList();\n";
        // Each new snapshot goes to the end of the list, so the n-th one created can be named by
        // the number n at once.
        for (int32_t n = 1; n <= inCount; ++n)
            script += "l.CreateSnapshot(); l.SetSnapshotName(" + std::to_string(n) + ", 'S" +
                      std::to_string(n) + "');\n";
        Run(script);
        // Checks the console's own count, as the script's output is not looked at here.
        ASSERT_EQ(mConsole->GetNumberSnapshots(), inCount);
    }
    // Joins the names in list order, so one comparison covers both the order and the number of
    // snapshots.
    std::string Names() const
    {
        std::string names;
        for (int32_t n = 1; n <= mConsole->GetNumberSnapshots(); ++n)
            names +=
                (n > 1 ? " " : "") + std::string(mConsole->GetSnapshotRecord(n)->GetName().c_str());
        return names;
    }
    // One digit for each snapshot in list order, 1 if it is selected: "011010" stands for numbers
    // 2, 3 and 5.
    std::string Selected() const
    {
        std::string flags;
        for (int32_t n = 1; n <= mConsole->GetNumberSnapshots(); ++n)
            flags += mConsole->GetSnapshotRecord(n)->IsSelected() ? '1' : '0';
        return flags;
    }
};

TEST_F(JS_SnapshotList, CreateRecallAndDeleteGoThroughTheConsole)
{
    // CreateSnapshot returns the new snapshot's number, hence 0,1,2,3 from one array that starts
    // with the empty count. A recall also moves the target. After the first snapshot is deleted
    // the others move down, so Verse becomes number 1.
    EXPECT_EQ(Run("var l = new SnapshotList();\n"
                  "Trace([l.GetNumSnapshots(), l.CreateSnapshot(), l.CreateSnapshot(),\n"
                  "       l.CreateSnapshot()]);\n"
                  "l.SetSnapshotName(1, 'Intro'); l.SetSnapshotName(2, 'Verse');\n"
                  "l.SetSnapshotName(3, 'Chorus');\n"
                  "l.RecallSnapshot(2);\n"
                  "Trace([l.GetLastRecalledSnapshot(), l.GetTargetSnapshot(),\n"
                  "       l.GetSnapshotName(2)]);\n"
                  "l.DeleteSnapshot(1);\n"
                  "Trace([l.GetNumSnapshots(), l.GetSnapshotName(1)]);\n"),
              "0,1,2,3\n2,2,Verse\n2,Verse\n");
    EXPECT_EQ(Names(), "Verse Chorus");
    // An invalid number leaves no current snapshot, so the delete that follows does nothing.
    EXPECT_EQ(Run("var l = new SnapshotList(); l.DeleteSnapshot(7);\n"
                  "Trace([l.GetNumSnapshots(), l.GetTargetSnapshot()]);\n"),
              "2,0\n");
}

TEST_F(JS_SnapshotList, TheSnapshotSystemDisabledRefusesEveryCommand)
{
    Make(1);
    // The refused command still returns 1, so its result alone doesn't show that anything was
    // created. The proof is the next call, which gives 2 and not 3.
    EXPECT_EQ(Run("var l = new SnapshotList(); l.SetSnapshotSystemDisabled(true);\n"
                  "Trace([l.CreateSnapshot(), l.GetSnapshotSystemDisabled()]);\n"
                  "l.SetSnapshotSystemDisabled(false); Trace(l.CreateSnapshot());\n"),
              "1,true\n2\n");
}

TEST_F(JS_SnapshotList, ALockedSnapshotRefusesItsDeleteAndRename)
{
    Make(2);
    // The refusals are silent: the count stays 2 and the name S1. Once unlocked, the same delete
    // goes through.
    EXPECT_EQ(Run("var l = new SnapshotList(); l.SetSnapshotLock(1, true);\n"
                  "Trace([l.GetSnapshotLock(1), l.GetSnapshotLock(2)]);\n"
                  "l.DeleteSnapshot(1); l.SetSnapshotName(1, 'New');\n"
                  "Trace([l.GetNumSnapshots(), l.GetSnapshotName(1)]);\n"
                  "l.SetSnapshotLock(1, false); l.DeleteSnapshot(1);\n"
                  "Trace(l.GetNumSnapshots());\n"),
              "true,false\n2,S1\n1\n");
}

TEST_F(JS_SnapshotList, SelectionAndItsWalk)
{
    Make(6);
    // A range that starts at 0 clears the selection, while valid ranges add to it, so 2 to 3 and
    // then 5 leave three selected. The walk gives the next selected number above the one passed in
    // and 0 at the end, which is why it starts from 0 and stops there. A negative start also gives
    // 0.
    EXPECT_EQ(Run("var l = new SnapshotList(); l.SelectSnapshots(0, 5);\n"
                  "Trace(l.GetNextSelectedSnapshot(0));\n"
                  "l.SelectSnapshots(2, 3); l.SelectSnapshots(5, 5);\n"
                  "var seen = [], n = 0;\n"
                  "while ((n = l.GetNextSelectedSnapshot(n)) != 0) seen.push(n);\n"
                  "Trace(seen); Trace(l.GetNextSelectedSnapshot(-1));\n"),
              "0\n2,3,5\n0\n");
    EXPECT_EQ(Selected(), "011010");
    // Repeats the clearing range with three snapshots selected, where it has something to take
    // away.
    Run("new SnapshotList().SelectSnapshots(0, 5);\n");
    EXPECT_EQ(Selected(), "000000");
}

TEST_F(JS_SnapshotList, TargetsAndMoves)
{
    Make(3);
    // Next and previous move the target by one: from 1 to 2 and back to 1. The move takes the
    // snapshot targeted last without any SelectSnapshots call, and puts it at the position given.
    EXPECT_EQ(Run("var l = new SnapshotList(); l.TargetSnapshot(1); l.TargetNextSnapshot();\n"
                  "Trace(l.GetTargetSnapshot()); l.TargetPreviousSnapshot();\n"
                  "Trace(l.GetTargetSnapshot());\n"
                  "l.TargetSnapshot(3); l.MoveSelectedSnapshot(1);\n"),
              "2\n1\n");
    // S3 went to the front and the other two moved up in their old order.
    EXPECT_EQ(Names(), "S3 S1 S2");
}

TEST_F(JS_SnapshotList, ModesByKeyword)
{
    Make(2);
    // An unknown keyword gives a message and leaves the mode as it was. 'BEGINNING' and 'Begin'
    // both switch a mode on, 'cancel' switches it off, and case doesn't matter. The messages stand
    // in the output at the point of the call, so the one for 'go' comes after the two propagate
    // results. The recall-safe state is true without being set.
    EXPECT_EQ(Run("var l = new SnapshotList(); l.TargetSnapshot(1);\n"
                  "l.SetEditMode('start'); Trace(l.GetInEditMode());\n"
                  "l.SetEditMode('BEGINNING'); Trace(l.GetInEditMode());\n"
                  "l.SetEditMode('Cancel'); Trace(l.GetInEditMode());\n"
                  "l.SetPropagateMode('Begin'); Trace(l.GetInPropagateMode());\n"
                  "l.SetPropagateMode('cancel'); Trace(l.GetInPropagateMode());\n"
                  "l.SetPropagateMode('go');\n"
                  "l.SetPreviewMode(true); Trace(l.GetInPreviewMode());\n"
                  "l.SetPreviewMode(false); Trace(l.GetInPreviewMode());\n"
                  "Trace(l.GetRecallSafeOn());\n"),
              "JS_SnapshotList::SetEditMode: The parameter \"start\" isn't valid.\n"
              "false\ntrue\nfalse\ntrue\nfalse\n"
              "JS_SnapshotList::SetPropagateMode: The parameter \"go\" isn't valid.\n"
              "true\nfalse\ntrue\n");
}

TEST_F(JS_SnapshotList, TheContentsOfOneSnapshot)
{
    Make(2);
    mConsole->mMTCFrameRate.SetValue(1); // 25 fps
    // Values are brought into range: a cross-fade of 5000 becomes 999 and a name of 40 characters
    // is cut to 31. At 25 frames a second, 60 frames become 2 seconds and 10 frames. The scope
    // setters take no snapshot number and act on the target, so snapshot 1 is targeted first.
    // 'all' has to come before 'Plug-Ins', or it would switch that scope off again.
    EXPECT_EQ(
        Run("var l = new SnapshotList(); l.TargetSnapshot(1);\n"
            "l.SetSnapshotComment(1, 'quiet'); l.SetSnapshotXFadeTime(1, 5000);\n"
            "l.SetSnapshotTimeCode(1, new TimeCode(0, 0, 0, 60));\n"
            "l.SetSnapshotName(2, '0123456789012345678901234567890123456789');\n"
            "l.SetTypeScope('all', false); l.SetTypeScope('Plug-Ins', true);\n"
            "l.SetStripScope('FX Return', 2, false);\n"
            "var t = l.GetSnapshotTimeCode(1);\n"
            "Trace([l.GetSnapshotComment(1), l.GetSnapshotXFadeTime(1),\n"
            "       t.hours, t.minutes, t.seconds, t.frames, l.GetSnapshotName(2).length,\n"
            "       l.GetSnapshotTypeScope(1, 'plugins'), l.GetSnapshotTypeScope(1, 'fader'),\n"
            "       l.GetSnapshotStripScope(1, 'fxreturn', 2),\n"
            "       l.GetSnapshotStripScope(1, 'fxreturn', 1)]);\n"),
        "quiet,999,0,0,2,10,31,true,false,false,true\n");
    // Bad numbers and names give an empty string, 0 and false. The array is built before Trace
    // runs, so the three messages stand ahead of the traced line. The empty name shows as nothing
    // between the '|' and the comma.
    EXPECT_EQ(Run("var l = new SnapshotList();\n"
                  "Trace('|' + [l.GetSnapshotName(0), l.GetSnapshotXFadeTime(9),\n"
                  "       l.GetSnapshotTypeScope(1, 'levels')]);\n"
                  "Trace([l.GetStripTypeArray().length, l.GetScopeTypeArray()[0],\n"
                  "       l.GetScopeTypeArray().length]);\n"),
              "Snapshot number is invalid: 0\n"
              "Snapshot number is invalid: 9"
              "JS_SnapshotList::GetScopeTypeByName: The parameter \"levels\" isn't valid.\n"
              "|,0,false\n8,fader,19\n");
}

TEST_F(JS_SnapshotList, WrongCountsOfTheStrictFunctionsEndTheScript)
{
    // The list has calls with too few arguments and one with too many; either way the script ends.
    const char* const cases[][2] = {
        {"SelectSnapshots(1)", "SelectSnapshots - Wrong number of parameters.  Got 1, Expected 2"},
        {"GetNextSelectedSnapshot()",
         "GetNextSelectedSnapshot - Wrong number of parameters.  Got 0, Expected 1"},
        {"MoveSelectedSnapshot()",
         "MoveSelectedSnapshot - Wrong number of parameters.  Got 0, Expected 1"},
        {"SetEditMode()", "SetEditMode - Wrong number of parameters.  Got 0, Expected 1"},
        {"SetPreviewMode(1, 2)", "SetPreviewMode - Wrong number of parameters.  Got 2, Expected 1"},
        {"SetStripScope('aux', 1)",
         "SetStripScope - Wrong number of parameters.  Got 2, Expected 3"},
        {"GetSnapshotLock()", "GetSnapshotLock - Wrong number of parameters.  Got 0, Expected 1"},
    };
    // 'after' is missing from each expected text, which shows that the wrong count stops the
    // script and doesn't merely skip the call.
    for (const auto& test : cases)
        EXPECT_EQ(Run(std::string("new SnapshotList().") + test[0] + ";\nTrace('after');\n"),
                  std::string("Error in console.js at line 0.  SnapshotList::") + test[1]);
}
} // namespace

namespace
{
// The plug-in of the rack position a RackSlot names goes into a snapshot and out again; any other
// value names no position.
TEST_F(JS_SnapshotList, APlugInIsAddedAndRemovedByItsRackSlot)
{
    Make(1);
    // Index 2 is the record of rack position 3. It gets an effect type first, so that there is a
    // plug-in to add.
    mConsole->mRackSlots[2].mEffectType.SetValue(1);
    EXPECT_EQ(Run("var l = new SnapshotList(), s = new RackSlot(3);\n"
                  "l.AddPlugInToSnapshot(1, s);\n"),
              "");
    EXPECT_TRUE(mConsole->IsRackSlotUsedBySnapshots(3));
    // A plain 3 is refused although it is the position's number, because the command takes a
    // RackSlot object.
    EXPECT_EQ(Run("var l = new SnapshotList();\n"
                  "l.RemovePlugInFromSnapshot(1, 3);\n"),
              "SnapshotList::RemovePlugInFromSnapshot: The parameter isn't a RackSlot.\n");
    // The refused call must leave the plug-in in the snapshot; otherwise the removal below would
    // show nothing.
    EXPECT_TRUE(mConsole->IsRackSlotUsedBySnapshots(3));
    // A new RackSlot object for the same position is enough: what counts is the position it names,
    // not the object used for adding.
    EXPECT_EQ(Run("new SnapshotList().RemovePlugInFromSnapshot(1, new RackSlot(3));\n"), "");
    EXPECT_FALSE(mConsole->IsRackSlotUsedBySnapshots(3));
}
} // namespace
