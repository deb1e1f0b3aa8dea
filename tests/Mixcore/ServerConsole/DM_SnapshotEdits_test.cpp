// Attribute edits of snapshot records on the server console: what each changes, the stamps of the
// changed records, one notification of the list, the change counter, and the refusals.
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleHardware.h"
#include "Platform/Plt_Event.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

class Kt_MIDIOut : public DM_IF_ConsoleHardware
{
public:
    void WriteHubOutputMutes(bool) override {}
    void WriteStageRackOutputMutes(bool) override {}
    void WriteHubInputSettings(int32_t, bool) override {}
    void WriteStageRackInputSettings(int32_t, bool) override {}
    void ResendStageRack(bool) override {}
    void TransitionToNewStageBoxContents(bool) override {}
    void WriteHubInputSlot(int32_t, bool) override {}
    void WriteHubCardTypes(const SStageCards<PBrel48Cards>&) override {}
    void WriteStageOutputEnables(bool) override {}
    void SendMIDI(const DM_MIDIMsg& inMessage) override { mSent.push_back(inMessage); }
    void BeginStageUpdate() override {}
    void EndStageUpdate() override {}
    std::vector<DM_MIDIMsg> mSent;
};

// Edits go through mConsole, and the tests then read the records back with Snapshot(n), where n
// counts from 1. In MakeSnapshots each character is one snapshot: the first string marks the
// selected ones, the second the locked ones. ListNotifications() is a running total within a test,
// so each expected number includes the notifications of the earlier steps.
class DM_SnapshotEdits : public Kt::SnapshotConsole
{
protected:
    // The change serials of the snapshots, in list order.
    std::vector<uint32_t> Serials()
    {
        std::vector<uint32_t> serials;
        // Snapshot numbers start at 1 and the vector at 0, so the serial of snapshot 2 is at index
        // 1.
        for (int32_t n = 1; n <= mConsole->GetNumberSnapshots(); ++n)
            serials.push_back(Snapshot(n).GetChangeSerial());
        return serials;
    }
    // Builds the expected value for comparisons with what the console stored or sent.
    static DM_MIDIMsg Message(EMIDIMsgKind inKind, int32_t inChannel, int32_t inFirst,
                              int32_t inSecond)
    {
        DM_MIDIMsg message;
        message.Set(inKind, inChannel, inFirst, inSecond);
        return message;
    }
};

// The range is 0 to 999: 1500 is stored as 999 and -5 as 0. The return value tells whether the
// record changed after clamping, not whether the request was in range.
TEST_F(DM_SnapshotEdits, ACrossFadeTimeIsClampedAndAnUnchangedOneIsNotTold)
{
    MakeSnapshots("000");
    const uint32_t counter = mConsole->mChangeCounter;
    const std::vector<uint32_t> before = Serials();
    EXPECT_TRUE(mConsole->SetSnapshotXFadeTime(2, 1500));
    EXPECT_EQ(Snapshot(2).GetXFadeTime(), 999);
    EXPECT_GT(Snapshot(2).GetChangeSerial(), before[1]);
    // The stamp belongs to the edited record alone; its neighbour keeps the old serial.
    EXPECT_EQ(Snapshot(1).GetChangeSerial(), before[0]);
    EXPECT_EQ(ListNotifications(), 1);
    EXPECT_EQ(mConsole->mChangeCounter, counter + 1);

    // 999 is what the clamped 1500 left behind, so this is no change: it returns false and the
    // total stays at 1.
    EXPECT_FALSE(mConsole->SetSnapshotXFadeTime(2, 999));
    EXPECT_EQ(ListNotifications(), 1);
    EXPECT_TRUE(mConsole->SetSnapshotXFadeTime(2, -5));
    EXPECT_EQ(Snapshot(2).GetXFadeTime(), 0);
    // A snapshot that is not there changes nothing and tells nothing.
    EXPECT_FALSE(mConsole->SetSnapshotXFadeTime(9, 10));
    EXPECT_EQ(ListNotifications(), 2);
}

TEST_F(DM_SnapshotEdits, EditsOfTheSelectionSkipLockedSnapshotsAndTellOnce)
{
    // Snapshots 1 to 3 are selected and 2 is locked, so an edit of the selection may reach 1 and
    // 3. Snapshot 4 is neither selected nor locked.
    MakeSnapshots("1110", "0100");
    const std::vector<uint32_t> before = Serials();
    EXPECT_TRUE(mConsole->SetSelectedSnapshotsTempo(98000));
    EXPECT_EQ(Snapshot(1).GetTempo(), 98000);
    EXPECT_EQ(Snapshot(2).GetTempo(), cDefaultSnapshotTempo);
    EXPECT_EQ(Snapshot(3).GetTempo(), 98000);
    const std::vector<uint32_t> after = Serials();
    EXPECT_GT(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    // Both records change in one operation, yet each gets its own serial, and the later one in the
    // list gets the higher. Code that compares serials can't expect records of one edit to share a
    // value.
    EXPECT_GT(after[2], after[0]);
    EXPECT_EQ(after[3], before[3]);
    EXPECT_EQ(ListNotifications(), 1);

    // The link report of one snapshot, or of the selection; locked ones keep theirs.
    EXPECT_TRUE(mConsole->SetSnapshotLinkReport(0, false));
    EXPECT_FALSE(Snapshot(1).GetNotifyLinkOnRecall());
    EXPECT_TRUE(Snapshot(2).GetNotifyLinkOnRecall());
    // Naming a locked snapshot directly does not get past its lock.
    EXPECT_FALSE(mConsole->SetSnapshotLinkReport(2, false));
    // Snapshot 4 is not selected; a number other than 0 addresses that snapshot whatever the
    // selection is.
    EXPECT_TRUE(mConsole->SetSnapshotLinkReport(4, false));
    // One for the tempo and one for each of the two link edits that succeeded. The refused edit of
    // snapshot 2 adds none.
    EXPECT_EQ(ListNotifications(), 3);
}

TEST_F(DM_SnapshotEdits, AnEditWithoutSelectionChangesAndTellsNothing)
{
    MakeSnapshots("000");
    const uint32_t counter = mConsole->mChangeCounter;
    // Number 0 stands for the selection, which is empty here, so there is no record to change.
    EXPECT_FALSE(mConsole->SetSnapshotLinkReport(0, false));
    EXPECT_FALSE(mConsole->RemovePlugInFromSelectedSnapshots(3));
    EXPECT_EQ(ListNotifications(), 0);
    EXPECT_EQ(mConsole->mChangeCounter, counter);
}

TEST_F(DM_SnapshotEdits, TheDisabledSnapshotSystemRefusesTheAttributeEdits)
{
    MakeSnapshots("100");
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    EXPECT_FALSE(mConsole->SetSnapshotName(1, Cmn_String("Intro")));
    EXPECT_FALSE(mConsole->SetSnapshotTempo(1, 90000));
    // The refusal is reported with the text of the failed condition, so rewording that condition
    // in the console breaks this expectation.
    EXPECT_THAT(TakeReports(), HasSubstr("'mSnapshotSystemIsDisabled.GetValue()==false'"));
    EXPECT_EQ(std::string(Snapshot(1).GetName().c_str()), "S1");
    EXPECT_EQ(ListNotifications(), 0);
    // The MIDI and plug-in lists do not ask.
    EXPECT_FALSE(mConsole->DeleteSnapshotMIDIMessage(1, 1));
    EXPECT_EQ(ListNotifications(), 1);
}

TEST_F(DM_SnapshotEdits, ANameIsStampedAndToldEvenWhenItIsTheSame)
{
    MakeSnapshots("00");
    const uint32_t serial = Snapshot(2).GetChangeSerial();
    // Unlike the cross-fade time, the name is not compared with the stored one: "S2" over "S2"
    // returns true and takes a new serial.
    EXPECT_TRUE(mConsole->SetSnapshotName(2, Cmn_String("S2")));
    EXPECT_GT(Snapshot(2).GetChangeSerial(), serial);
    EXPECT_EQ(ListNotifications(), 1);
    EXPECT_TRUE(mConsole->SetSnapshotName(2, Cmn_String("A name well beyond thirty-one bytes")));
    // The 35 characters given are cut to 31; a name that is too long is shortened, not refused.
    EXPECT_EQ(Snapshot(2).GetName().GetLength(), 31);
}

TEST_F(DM_SnapshotEdits, MIDIMessagesAreReplacedOrRemovedWhereTheyExist)
{
    MakeSnapshots("0");
    const DM_MIDIMsg first = Message(eMIDIMsgKind_NoteOn, 1, 60, 100);
    const DM_MIDIMsg second = Message(eMIDIMsgKind_ProgramChange, 2, 5, 0);
    Snapshot(1).AddMIDIMsg(first);
    Snapshot(1).AddMIDIMsg(second);
    const uint32_t serial = Snapshot(1).GetChangeSerial();

    // Message numbers start at 1, so 3 is one past the end. The list and the serial stay as they
    // were, but the notification goes out all the same.
    EXPECT_FALSE(mConsole->DeleteSnapshotMIDIMessage(1, 3));
    EXPECT_EQ(Snapshot(1).GetNumberMIDIMsgs(), 2u);
    EXPECT_EQ(Snapshot(1).GetChangeSerial(), serial);
    EXPECT_EQ(ListNotifications(), 1);

    // Both entries now equal the first message. After entry 1 is deleted, the one left is the
    // replacement; had the replacement failed, the program change would be left instead.
    EXPECT_TRUE(mConsole->SetSnapshotMIDIMessage(1, 2, first));
    EXPECT_TRUE(mConsole->DeleteSnapshotMIDIMessage(1, 1));
    DM_MIDIMsg left;
    ASSERT_TRUE(Snapshot(1).GetNthMIDIMsg(1, left));
    EXPECT_EQ(left, first);
    EXPECT_EQ(Snapshot(1).GetNumberMIDIMsgs(), 1u);
    EXPECT_GT(Snapshot(1).GetChangeSerial(), serial);
    // The failed delete, the replacement and the successful delete count one each.
    EXPECT_EQ(ListNotifications(), 3);
}

TEST_F(DM_SnapshotEdits, PlugInsLeaveOneSnapshotAllOfThemOrTheSelection)
{
    // Snapshots 1 and 2 are selected and 2 is locked; all three get slot 7 below, so each removal
    // shows which records it reaches.
    MakeSnapshots("110", "010");
    for (int32_t n = 1; n <= 3; ++n)
        Snapshot(n).SetPlugIn(7, true, DM_EffectPatch(), nullptr);
    EXPECT_TRUE(mConsole->RemovePlugInFromSelectedSnapshots(7));
    EXPECT_FALSE(Snapshot(1).HasPlugIn(7));
    EXPECT_TRUE(Snapshot(2).HasPlugIn(7));
    // Removal from all snapshots ignores both the selection and the lock: locked snapshot 2, which
    // the removal from the selection spared, loses its entry here.
    EXPECT_TRUE(mConsole->RemovePlugInFromAllSnapshots(7));
    EXPECT_FALSE(Snapshot(2).HasPlugIn(7));
    EXPECT_FALSE(Snapshot(3).HasPlugIn(7));
    EXPECT_EQ(ListNotifications(), 2);
    // One snapshot is stamped and told even when it had no such plug-in.
    EXPECT_FALSE(mConsole->RemovePlugInFromSnapshot(1, 7));
    EXPECT_EQ(ListNotifications(), 3);
}

TEST_F(DM_SnapshotEdits, AStoredInputGainIsClearedUnlessTheWordKeepsIt)
{
    MakeSnapshots("0");
    // A reference into the record itself, so the checks below see what the console writes without
    // fetching the word again.
    DM_SnapshotPreAmp& word = *Snapshot(1).GetStripData().GetInputStripPreAmp(4);
    // The word is 0xA11550AA before the reset. Afterwards 0xA0000000 is left: the parts 0x155000,
    // 0x0AA and bit 24 are cleared, while the bits set at the top belong to something else and
    // must survive.
    word.mValue = 0xA0000000u | (0x155u << 12) | 0x0AAu | (1u << 24);
    EXPECT_TRUE(mConsole->ResetSnapshotInputGain(1, 4));
    EXPECT_EQ(word.mValue, 0xA0000000u);
    // With this flag set the reset returns false, leaves even the low bits 0x123 alone and sends
    // no notification, so the total stays at 1.
    word.mValue = DM_SnapshotPreAmp::kGainNotStored | 0x123u;
    EXPECT_FALSE(mConsole->ResetSnapshotInputGain(1, 4));
    EXPECT_EQ(word.mValue, DM_SnapshotPreAmp::kGainNotStored | 0x123u);
    EXPECT_EQ(ListNotifications(), 1);
}

TEST_F(DM_SnapshotEdits, ScopeEditsOfTheSelectionAndOfThePropagation)
{
    MakeSnapshots("110", "000");
    SetCurrent(2);
    const uint32_t counter = mConsole->mChangeCounter;
    EXPECT_TRUE(mConsole->SetSelectedSnapshotsDataTypeScope(eSnapshotDataType_EQ, true));
    EXPECT_TRUE(Snapshot(1).GetDataTypeScope()->Get(eSnapshotDataType_EQ));
    EXPECT_FALSE(Snapshot(3).GetDataTypeScope()->Get(eSnapshotDataType_EQ));
    // Snapshot 2 is both selected and current, and the edited scope that clients see has to follow
    // the current snapshot's own scope.
    EXPECT_EQ(mConsole->mEditedDataTypeScope.GetValue(), *Snapshot(2).GetDataTypeScope());
    EXPECT_EQ(ListNotifications(), 1);
    EXPECT_EQ(mConsole->mChangeCounter, counter + 1);
    // The valid indexes are 0 to 20, so 21 is the first one past the end. It is reported and
    // nothing changes.
    EXPECT_FALSE(mConsole->SetSelectedSnapshotsDataTypeScope(21, true));
    EXPECT_THAT(TakeReports(), HasSubstr("'inIndex < tNumberBools'"));

    // Strips 1-3 of the channels (12-bit values 0x100-0x102) and a value that names no strip.
    const DM_StripType channel2(eStripType_Input_MicLine, 1);
    Snapshot(2).GetStripScope()->SetStripInScope(channel2, false);
    const std::vector<uint32_t> before = Serials();
    EXPECT_TRUE(mConsole->SetSelectedSnapshotsStripScope(0x100, 0x102, false));
    EXPECT_FALSE(Snapshot(1).GetStripScope()->IsStripInScope(channel2));
    EXPECT_EQ(mConsole->mEditedStripScope.GetValue(), *Snapshot(2).GetStripScope());
    // The strip scope edit still stamps the record, so the serial is the one trace of it among the
    // three: serial, notification and change counter.
    EXPECT_GT(Serials()[0], before[0]);
    // No notification and no count for the strip scope.
    EXPECT_EQ(ListNotifications(), 1);
    EXPECT_EQ(mConsole->mChangeCounter, counter + 1);
    mConsole->SetSelectedSnapshotsStripScope(0x9FF, 0x9FF, true);
    EXPECT_THAT(TakeReports(), HasSubstr("'stripType.SetFrom12Bits(Cmn_Int16(strip))'"));
    // Channels the configuration does not have stay as they are.
    EXPECT_FALSE(mConsole->SetSelectedSnapshotsStripScope(0x130, 0x15F, false));

    // These setters edit the propagation scopes instead of a snapshot. The edited scope then shows
    // the propagation scope, no longer that of current snapshot 2.
    mConsole->SetEditDataTypeScope(eSnapshotDataType_Pan, true);
    EXPECT_TRUE(mConsole->mPropagateDataTypeScope.Get(eSnapshotDataType_Pan));
    EXPECT_EQ(mConsole->mEditedDataTypeScope.GetValue(), mConsole->mPropagateDataTypeScope);
    mConsole->SetEditStripScope(0x100, 0x100, false);
    EXPECT_FALSE(
        mConsole->mPropagateStripScope.IsStripInScope(DM_StripType(eStripType_Input_MicLine, 0)));
    EXPECT_EQ(mConsole->mEditedStripScope.GetValue(), mConsole->mPropagateStripScope);
}

// Bank and program come from the number less one, divided by 128: snapshot 130 gives 129, which is
// bank 1 and program 1; snapshot 999 gives 998, which is 7 * 128 + 102.
TEST_F(DM_SnapshotEdits, RecallMIDISendsBankAndProgramOnTheRecallChannel)
{
    Kt_MIDIOut out;
    mConsole->SetHardware(&out);
    mConsole->mMIDIRecallOutputChannel.SetValue(3);
    mConsole->SendSnapshotRecallMIDI(130);
    // The output is still off, so a valid number sends nothing.
    EXPECT_TRUE(out.mSent.empty());
    mConsole->mMIDIRecallOutputOn.SetValue(true);
    const struct
    {
        int32_t mSnapshot;
        int32_t mBank;
        // The cases cover the first snapshot, both sides of a program step just after the bank
        // changes at 129, and the highest number.
        int32_t mProgram;
    } cases[] = {{1, 0, 0}, {129, 1, 0}, {130, 1, 1}, {999, 7, 102}};
    for (const auto& c : cases)
    {
        // Without this the messages of the previous case would still be there, and ElementsAre
        // demands exactly these two, bank before program.
        out.mSent.clear();
        mConsole->SendSnapshotRecallMIDI(c.mSnapshot);
        EXPECT_THAT(out.mSent, ElementsAre(Message(eMIDIMsgKind_ControlChange, 3, 0, c.mBank),
                                           Message(eMIDIMsgKind_ProgramChange, 3, c.mProgram, 0)))
            << c.mSnapshot;
    }
    out.mSent.clear();
    mConsole->SendSnapshotRecallMIDI(1000);
    EXPECT_THAT(TakeReports(),
                HasSubstr("'inNthSnapshot >= 1 && inNthSnapshot <= cMaxNumberSnapshots'"));
    // The block wins over the output being on.
    mConsole->mMIDIRecallOutputBlocked.SetValue(true);
    mConsole->SendSnapshotRecallMIDI(5);
    EXPECT_TRUE(out.mSent.empty());
    // The hardware object is local to this test while the console belongs to the fixture, so the
    // console must let go of the pointer before the object is destroyed.
    mConsole->SetHardware(nullptr);
}

TEST_F(DM_SnapshotEdits, EventChangesRefreshTheSnapshotsEventCountsAndTellEachPart)
{
    MakeSnapshots("000");
    // Event 1 (active) and event 2 (disabled) are triggered by the recall of snapshot 2.
    auto* list = reinterpret_cast<uint8_t*>(mConsole->GetEventList());
    const uint32_t count = 2;
    // The event list is written as raw bytes: a 4-byte count, then records of cEventRecordSize
    // bytes, so event 1 starts at offset 4 + cEventRecordSize. memcpy avoids any demand on
    // alignment.
    std::memcpy(list, &count, 4);
    const uint32_t recall2 = 17u << 27 | 2u << 17;
    for (uint32_t event = 0; event < count; ++event)
    {
        uint8_t* record = list + 4 + event * cEventRecordSize;
        std::memset(record, 0, cEventRecordSize);
        // This byte makes the first event active and the second disabled, which is what splits the
        // two counts of snapshot 2.
        record[1] = event == 0 ? 1 : 0;
        std::memcpy(record + 44 + 4, &recall2, 4);
    }
    const uint32_t counter = mConsole->mChangeCounter;
    // The argument is a mask with one bit for each trigger: 1 | 4 has bits 0 and 2, so triggers 0
    // and 2 are told and 1 is not. Two parts still make one step of the change counter.
    mConsole->EventsChanged(1 | 4);
    EXPECT_EQ(Snapshot(2).GetNumberEnabledTriggeredEvents(), 1);
    EXPECT_EQ(Snapshot(2).GetNumberDisabledTriggeredEvents(), 1);
    EXPECT_EQ(Snapshot(1).GetNumberEnabledTriggeredEvents(), 0);
    // Counts the entries for one property in the shared event log, where a notification appears as
    // "N" followed by the property's ID.
    const auto told = [](const DM_PropertyBase& inProperty)
    {
        return std::count(Kt::gEvents.begin(), Kt::gEvents.end(),
                          "N" + std::to_string(inProperty.GetPropertyID()));
    };
    EXPECT_EQ(told(mConsole->mEventChangeTriggers[0]), 1);
    EXPECT_EQ(told(mConsole->mEventChangeTriggers[1]), 0);
    EXPECT_EQ(told(mConsole->mEventChangeTriggers[2]), 1);
    EXPECT_EQ(mConsole->mChangeCounter, counter + 1);
}

// Name, tempo and data type scope survive the reset; the strip data does not. The scope mask
// 0x1FFFFF is 21 set bits, one for each data type.
TEST_F(DM_SnapshotEdits, TheEditReferenceKeepsItsAttributesWhenReset)
{
    DM_Snapshot& reference = mConsole->mEditReferenceSnapshot;
    reference.SetName(Cmn_String("Reference"));
    reference.SetTempo(90000);
    reference.SetDataTypeScopeAll(true);
    reference.GetStripData().GetStripVolume(3)[0] = 77;
    mConsole->ResetEditReferenceSnapshot();
    EXPECT_EQ(std::string(reference.GetName().c_str()), "Reference");
    EXPECT_EQ(reference.GetTempo(), 90000);
    EXPECT_EQ(reference.GetDataTypeScope()->mWords[0], 0x1FFFFFu);
    EXPECT_NE(reference.GetStripData().GetStripVolume(3)[0], 77);
}

// A pending event whose handler counts a change of the show, seeing the preview mode it runs in.
class Kt_ChangingHandler : public IF_EventHandler
{
public:
    explicit Kt_ChangingHandler(DM_ServerConsole& inConsole) : mConsole(inConsole)
    {
        // The event starts unset, so the first wait in the test finds nothing to serve; the test
        // sets it before the second.
        mEvent.CreateUnnamed(false, false);
    }
    Plt_Waitable GetEventToWaitOn() override { return mEvent.Waitable(); }
    void RespondToEvent() override
    {
        // Moving the counter is what makes WaitUntilIdle return false.
        ++mConsole.mChangeCounter;
        mModeSeen = DM_PropertyBase::GetPreviewMode();
    }
    Plt_Event mEvent;
    // Starts at a value other than the expected Preview, so the test can't pass if the handler was
    // not run.
    EPreviewMode mModeSeen = ePreviewMode_Off;

private:
    DM_ServerConsole& mConsole;
};

// A pending event that stays pending: a client that never stops sending. It gives up after many
// calls, so that a wait without a bound ends too.
class Kt_AlwaysReady : public IF_EventHandler
{
public:
    Kt_AlwaysReady() { mEvent.CreateUnnamed(true, true); }
    Plt_Waitable GetEventToWaitOn() override { return mEvent.Waitable(); }
    void RespondToEvent() override
    {
        // Equality is enough because the count rises by one per call; at call 200000 the event is
        // reset and a wait without a bound can end.
        if (++mCalls == kGivesUpAfter)
            mEvent.Reset();
    }
    static constexpr int kGivesUpAfter = 200000;
    Plt_Event mEvent;
    int mCalls = 0;
};

TEST_F(DM_SnapshotEdits, WaitingUntilIdleServesWhatIsPendingAndSaysWhetherTheShowChanged)
{
    Cmn_EventManager manager;
    Kt_ChangingHandler handler(*mConsole);
    ASSERT_TRUE(manager.RegisterHandler(&handler));
    EXPECT_TRUE(mConsole->WaitUntilIdle());
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, true);
    handler.mEvent.Set();
    // False means that the show changed while events were served. The handler runs in Preview
    // although the mode was Online, and the mode is put back before the call returns.
    EXPECT_FALSE(mConsole->WaitUntilIdle());
    EXPECT_EQ(handler.mModeSeen, ePreviewMode_Preview);
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Online);
    // The preview mode is static, so a mode left set would carry over into later tests.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
    // The handler is declared after the manager and so is destroyed first; it must be unregistered
    // while it still exists.
    manager.UnregisterHandler(&handler);
}

// A client that never stops sending (a pipe that is always ready) does not hold the save's yield,
// and with it the tick and every notification, for as long as it sends: the yield ends while the
// event is still pending.
TEST_F(DM_SnapshotEdits, WaitingUntilIdleEndsWhileAClientKeepsSending)
{
    Cmn_EventManager manager;
    Kt_AlwaysReady sender;
    ASSERT_TRUE(manager.RegisterHandler(&sender));
    // True, since this handler never touches the change counter: running out of time does not
    // count as a change.
    EXPECT_TRUE(mConsole->WaitUntilIdle());
    EXPECT_GT(sender.mCalls, 0);
    // A count below the limit shows that the event was still pending when the wait ended, so the
    // wait stopped by its own bound.
    EXPECT_LT(sender.mCalls, Kt_AlwaysReady::kGivesUpAfter) << "the yield served until it gave up";
    manager.UnregisterHandler(&sender);
}

// A plug-in store replaces a snapshot's entry for the slot or appends one, and puts plug-ins in
// the snapshot's scope; into the selection it either only updates or only adds, locked snapshots
// left alone.
TEST_F(DM_SnapshotEdits, PlugInStoresUpdateOrAddTheSlotsEntry)
{
    MakeSnapshots("1101", "0100");
    // Slots are numbered from 1 in the calls and from 0 in this array: index 6 is slot 7 and index
    // 8 is slot 9.
    mConsole->mRackSlots[6].mEffectType.SetValue(1);
    mConsole->mRackSlots[8].mEffectType.SetValue(2);
    Snapshot(4).SetPlugIn(7, false, DM_EffectPatch(), nullptr);
    mConsole->mRackSlots[6].mInCircuit.SetValue(true);
    // Reads the first entry of the snapshot, whatever its slot. That is slot 7 here, because slot
    // 9 is added after the last use.
    const auto inCircuit = [&](int32_t inNumber)
    {
        int32_t rackPos = 0;
        bool on = false;
        DM_EffectPatch patch;
        bool hasSettings = false;
        Snapshot(inNumber).GetNthPlugIn(1, rackPos, on, patch, hasSettings);
        return on;
    };
    const auto plugInScope = [&](int32_t inNumber)
    {
        return Snapshot(inNumber).GetDataTypeScope()->Get(eSnapshotDataType_PlugIns);
    };

    EXPECT_TRUE(mConsole->StorePlugInToSnapshot(3, 7));
    EXPECT_TRUE(Snapshot(3).HasPlugIn(7));
    EXPECT_TRUE(plugInScope(3));
    // Slot 8 was given no effect type, so there is nothing to store.
    EXPECT_FALSE(mConsole->StorePlugInToSnapshot(3, 8));
    EXPECT_FALSE(mConsole->StorePlugInToSnapshot(9, 7));
    EXPECT_THAT(TakeReports(), HasSubstr("'theSnapshot'"));

    // Update only: snapshot 4 holds slot 7, snapshot 1 does not.
    EXPECT_TRUE(mConsole->StorePlugInToSelectedSnapshots(7, true));
    // The entry was made with false, so true shows that it was replaced by the slot's present
    // state.
    EXPECT_TRUE(inCircuit(4));
    EXPECT_FALSE(Snapshot(1).HasPlugIn(7));
    EXPECT_FALSE(plugInScope(1));
    // Add only: snapshot 1 takes it, snapshot 4 keeps its entry, locked snapshot 2 is left.
    mConsole->mRackSlots[6].mInCircuit.SetValue(false);
    EXPECT_TRUE(mConsole->StorePlugInToSelectedSnapshots(7, false));
    EXPECT_TRUE(Snapshot(1).HasPlugIn(7));
    EXPECT_TRUE(plugInScope(1));
    EXPECT_TRUE(inCircuit(4));
    EXPECT_FALSE(Snapshot(2).HasPlugIn(7));
    // Snapshots 1 and 4 both hold slot 7 by now and 2 is locked, so there is nothing left to add.
    EXPECT_FALSE(mConsole->StorePlugInToSelectedSnapshots(7, false));
    // Every occupied slot at once.
    EXPECT_TRUE(mConsole->StorePlugInToSelectedSnapshots(-1, false));
    // Slots 7 and 9 are the occupied ones. Slot 7 is already there, so -1 adds slot 9 and the
    // total is 2.
    EXPECT_EQ(Snapshot(1).GetNumberPlugIns(), 2u);
    EXPECT_EQ(Snapshot(4).GetNumberPlugIns(), 2u);
    EXPECT_FALSE(Snapshot(2).HasPlugIn(9));
    // One for each of the four stores that returned true; the refused ones tell nothing.
    EXPECT_EQ(ListNotifications(), 4);
}

TEST_F(DM_SnapshotEdits, AMIDIMessageJoinsTheCurrentSnapshotWhenValid)
{
    MakeSnapshots("00");
    DM_MIDIMsg note;
    note.Set(eMIDIMsgKind_NoteOn, 2, 60, 90);
    // A valid message is still refused while no snapshot is current.
    EXPECT_FALSE(mConsole->AddMIDIMessageToCurrentSnapshot(note));
    SetCurrent(2);
    // A default message is not valid, so it is refused even with a current snapshot.
    EXPECT_FALSE(mConsole->AddMIDIMessageToCurrentSnapshot(DM_MIDIMsg()));
    EXPECT_TRUE(mConsole->AddMIDIMessageToCurrentSnapshot(note));
    EXPECT_EQ(Snapshot(2).GetNumberMIDIMsgs(), 1u);
    // Adding the message also puts MIDI in the snapshot's data type scope.
    EXPECT_TRUE(Snapshot(2).GetDataTypeScope()->Get(eSnapshotDataType_MIDI));
    EXPECT_EQ(Snapshot(1).GetNumberMIDIMsgs(), 0u);
}
} // namespace
