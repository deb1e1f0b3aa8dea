// Reading a show document: which parts each load flag replaces, what each load operation does
// beside, the strip converter of a rebuild, the forms of the older versions, the entries a show
// may lack, the limits of the configuration and the glides that were running when it was saved.
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Storage/St_Array.h"

#include "tests/Mixcore/ServerConsole/Kt_ShowConsole.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace
{
using testing::HasSubstr;

class DM_ShowDocumentReader : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        Kt::ConfigureShowConsole(*mConsole);
        TakeReports();
    }
    void Write() { ASSERT_TRUE(mConsole->UpdateDocument(mDocument, false)); }
    int32_t Read(uint32_t inFlags, ELoadOperation inOperation = eLoadOperation_Manual,
                 const DM_MicLineConvertor* inConvertor = nullptr)
    {
        return mConsole->LoadDocument(inOperation, mDocument, inFlags, inConvertor);
    }
    DM_MicLineInputStrip& Channel(int32_t inIndex)
    {
        return mConsole->mStrips.mMicLineStrips[inIndex];
    }
    St_Storage& Document() { return mDocument.GetDocument(); }
    St_Storage& Options() { return *Document().FindElement<St_Storage>("Console Options"); }
    // A serial entry made anew of the fields given, each in its own width, in order.
    template <class... T> void Replace(St_Storage& ioStorage, const char* inKey, T... inFields)
    {
        St_Serial& serial = *ioStorage.ProvideElement<St_Serial>(inKey);
        serial.Reserve(64);
        (serial.Put(inFields), ...);
    }
    // The written document as a file of version inVersion says it is.
    void MarkVersion(int32_t inVersion)
    {
        mDocument.GetFileVersionElement()->mValue = inVersion;
        if (inVersion == cKestroFileVersion_1_0)
            mDocument.GetDescription()
                .ProvideElement<St_Bool>("16 Auxes not Stereo Groups")
                ->mValue = true;
    }
    // inCount events of the kind a new event is.
    void Events(uint32_t inCount)
    {
        {
            DM_SnapshotsLock lock;
            DM_EventList& list = *mConsole->GetEventList();
            list.Resize(0);
            list.Resize(inCount);
        }
        DM_Event::RebuildIDMap();
    }
    // The selections are cancelled: the input strips are deselected, or asked to be (this
    // console has no behaviours that carry the request out).
    bool SelectionsCancelled()
    {
        return !Channel(4).mIsSelected.GetValue() ||
               Channel(4).mSelectionRequest.GetValue() == DM_MakeSelectionRequest(false, true);
    }

    LS_ShowFile mDocument;
};

// Each flag replaces its parts of the console and leaves the others as they are.
TEST_F(DM_ShowDocumentReader, EachLoadFlagReplacesItsPartsOnly)
{
    struct Row
    {
        uint32_t mFlags;
        bool mSnapshots;
        bool mStrips;
        bool mSettings;
    };
    const Row rows[] = {
        {eLoadFlag_SnapshotList, true, false, false},
        {eLoadFlag_SnapshotableState, false, true, false},
        {eLoadFlag_NonSnapshotableState, false, true, true},
        {eLoadFlag_SnapshotList | eLoadFlag_SnapshotableState, true, true, false},
        {cLoadFlags_WholeShow, true, true, true},
    };
    for (const Row& row : rows)
    {
        MakeSnapshots("101");
        Channel(3).mFader.SetValue(-120);
        mConsole->mMeterOption.SetValue(false);
        mConsole->m31BandEQs[0].mBandGains[4].SetValue(50);
        mConsole->mEventsActive.SetValue(false);
        Write();

        MakeSnapshots("0000");
        Channel(3).mFader.SetValue(-50);
        mConsole->mMeterOption.SetValue(true);
        mConsole->m31BandEQs[0].mBandGains[4].SetValue(-70);
        mConsole->mEventsActive.SetValue(true);
        EXPECT_EQ(Read(row.mFlags) & cLoadDocument_Done, cLoadDocument_Done);

        SCOPED_TRACE(row.mFlags);
        EXPECT_EQ(mConsole->GetNumberSnapshots(), row.mSnapshots ? 3 : 4);
        EXPECT_EQ(Selected(), row.mSnapshots ? "101" : "0000");
        EXPECT_EQ(Channel(3).mFader.GetValue(), row.mStrips ? -120 : -50);
        EXPECT_EQ(mConsole->m31BandEQs[0].mBandGains[4].GetValue(), row.mStrips ? 50 : -70);
        EXPECT_EQ(mConsole->mMeterOption.GetValue(), !row.mSettings);
        EXPECT_EQ(mConsole->mEventsActive.GetValue(), !row.mSettings);
    }
}

// What a load does beside reading, by operation: who empties the list of loaded shows, who reads
// the events, who cancels the selections; and that the operation is in force (with the
// transaction flag set) while the document is read, and ends with it.
TEST_F(DM_ShowDocumentReader, EachLoadOperationDoesItsOwnPart)
{
    struct Row
    {
        ELoadOperation mOperation;
        bool mKeepsShowList;
        bool mReadsEvents;
        bool mCancelsSelections;
    };
    const Row rows[] = {
        {eLoadOperation_Manual, false, true, true},
        {eLoadOperation_AutoSaved, false, true, true},
        {eLoadOperation_Reload, true, true, false},
        {eLoadOperation_MonoStereo, false, false, false},
        {eLoadOperation_MoveStrips, false, false, false},
    };
    struct Seen : DM_ValueChangedBehavior<int32_t>
    {
        explicit Seen(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
        void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override
        {
            mOperation = mConsole.mCurrentLoadOperation;
            mTransaction = mConsole.mTransactionFlag.GetValue();
        }
        DM_ServerConsole& mConsole;
        ELoadOperation mOperation = eLoadOperation_NotLoading;
        bool mTransaction = false;
    };
    auto* seen = new Seen(*mConsole);
    Channel(0).mFader.AddValueChangedBehavior(seen);
    for (const Row& row : rows)
    {
        MakeSnapshots("11");
        Events(1);
        Channel(0).mFader.SetValue(-300);
        Write();
        Channel(0).mFader.SetValue(-10);
        Events(2);
        mConsole->mLoadedShows.assign(1, DM_ServerConsole::LoadedShow{"a", "a/b.kro", 7});
        mConsole->mCurrentShow = mConsole->mLoadedShows.back();
        Read(cLoadFlags_WholeShow, row.mOperation);

        SCOPED_TRACE(row.mOperation);
        EXPECT_EQ(seen->mOperation, row.mOperation);
        EXPECT_TRUE(seen->mTransaction);
        EXPECT_EQ(mConsole->mCurrentLoadOperation, eLoadOperation_NotLoading);
        EXPECT_FALSE(mConsole->mTransactionFlag.GetValue());
        EXPECT_EQ(mConsole->mLoadedShows.size(), row.mKeepsShowList ? 1u : 0u);
        EXPECT_EQ(mConsole->GetNumberEvents(), row.mReadsEvents ? 1 : 2);

        // The state part deselects every strip itself: the snapshot list alone shows the cancel.
        Channel(4).mIsSelected.SetValue(true);
        Channel(4).mSelectionRequest.SetValue(DM_SelectionRequest{});
        Read(eLoadFlag_SnapshotList, row.mOperation);
        EXPECT_EQ(SelectionsCancelled(), row.mCancelsSelections);
    }
}

// The time-code chase after a load: a reload keeps it over the snapshot list's read, a show's
// options bring their own, and any other load that reads the snapshots ends it.
TEST_F(DM_ShowDocumentReader, TheChaseIsRestoredAsTheOperationAndTheShowSay)
{
    struct Row
    {
        ELoadOperation mOperation;
        uint32_t mFlags;
        bool mShowChases;
        bool mChases;
    };
    const Row rows[] = {
        {eLoadOperation_Manual, cLoadFlags_WholeShow, true, true},
        {eLoadOperation_Manual, cLoadFlags_WholeShow, false, false},
        {eLoadOperation_Reload, cLoadFlags_WholeShow, false, false},
        {eLoadOperation_Reload, eLoadFlag_SnapshotList, false, true},
        {eLoadOperation_Manual, eLoadFlag_SnapshotList, true, false},
        {eLoadOperation_Manual, eLoadFlag_SnapshotableState, false, true},
    };
    for (const Row& row : rows)
    {
        MakeSnapshots("1");
        mConsole->SetChasingTimeCode(row.mShowChases);
        Write();
        mConsole->SetChasingTimeCode(true);
        Read(row.mFlags, row.mOperation);
        SCOPED_TRACE(testing::Message() << row.mOperation << " " << row.mFlags);
        EXPECT_EQ(DM_IsChasingTimeCode(*mConsole).GetValue(), row.mChases);
    }
}

// A rebuild after strips changed between mono and stereo: the old stereo channel 1 becomes the
// mono channels 1 and 2, the later channels move up, their settings and references with them.
TEST_F(DM_ShowDocumentReader, AConverterMovesEveryChannelAndItsReferences)
{
    Channel(1).mIsStereo.SetValue(true);
    mConsole->mNumberChannels.SetValue(47);
    mConsole->ResetInputStripLayout();
    Channel(1).mName.SetValue(DM_Name<16>("Keys"));
    Channel(1).mMainPan.SetValue(20);
    Channel(2).mFader.SetValue(-222);
    Events(1);
    DM_EventTriggerInfo trigger;
    trigger.InitAsMuteChannel(eEventTriggerType_MuteChannel,
                              DM_StripType(eStripType_Input_MicLine, 2), 1);
    mConsole->GetEventForEdit(1)->SetTrigger(0, trigger);
    mConsole->mInteractionStrip.SetValue(DM_StripType(eStripType_Input_MicLine, 2));
    Write();

    DM_MicLineConvertor convertor;
    convertor.Init(48);
    convertor.AddMono();
    convertor.AddStereoSplit();
    for (int32_t channel = 2; channel < 47; ++channel)
        convertor.AddMono();
    EXPECT_EQ(Read(cLoadFlags_WholeShow, eLoadOperation_MonoStereo, &convertor) & 1, 1);

    EXPECT_EQ(mConsole->mNumberChannels.GetValue(), 48);
    EXPECT_FALSE(Channel(1).mIsStereo.GetValue());
    EXPECT_FALSE(Channel(2).mIsStereo.GetValue());
    EXPECT_STREQ(Channel(1).mName.GetValue().mText, "Keys-L");
    EXPECT_STREQ(Channel(2).mName.GetValue().mText, "Keys-R");
    EXPECT_EQ(Channel(1).mMainPan.GetValue(), -100);
    EXPECT_EQ(Channel(2).mMainPan.GetValue(), 100);
    EXPECT_EQ(Channel(3).mFader.GetValue(), -222);
    EXPECT_EQ(mConsole->GetEvent(1)->GetTrigger(0).GetStripType(),
              DM_StripType(eStripType_Input_MicLine, 3));
    EXPECT_EQ(mConsole->mInteractionStrip.GetValue(), DM_StripType(eStripType_Input_MicLine, 3));
    EXPECT_EQ(mConsole->mInputStripLayout.GetValue().mCount, 48);
}

// The gains of inputs 97-161 by version: 2.6.0 kept input 105 in its place, 2.6.1 on at the
// end, and the files before it not at all.
TEST_F(DM_ShowDocumentReader, InputOneHundredFiveIsWhereItsVersionPutIt)
{
    constexpr int32_t kInput105 = 8;
    struct Row
    {
        int32_t mVersion;
        bool mInPlace;
        bool mAtTheEnd;
        int32_t mExpected105;
    };
    const Row rows[] = {
        {cKestroFileVersion_Current, false, true, 99},
        {cKestroFileVersion_2_6_1, false, true, 99},
        {cKestroFileVersion_2_6, true, false, 8 * 5 - 160},
        {cKestroFileVersion_2_5, false, false, 0},
    };
    for (const Row& row : rows)
    {
        Write();
        St_Serial& gains = *Document().ProvideElement<St_Serial>("Input Gains");
        gains.Reserve(1024);
        for (int32_t input = 0; input < 96; ++input)
            gains.Put(int32_t{150 + input});
        for (int32_t input = 0; input < 65; ++input)
            if (row.mInPlace || input != kInput105)
                gains.Put(int32_t{input * 5 - 160});
        for (int32_t input = 0; input < 96; ++input)
        {
            gains.Put(uint8_t(input % 2));
            gains.Put(uint8_t(input % 3 == 0));
        }
        if (row.mAtTheEnd)
            gains.Put(int32_t{99});
        MarkVersion(row.mVersion);
        mConsole->mOtherInputGains[kInput105].SetValue(33);
        Read(cLoadFlags_WholeShow);

        SCOPED_TRACE(row.mVersion);
        EXPECT_EQ(mConsole->mOtherInputGains[kInput105].GetValue(), row.mExpected105);
        for (int32_t input = 0; input < 96; ++input)
        {
            EXPECT_EQ(mConsole->mInputGains[input].GetValue(), 150 + input);
            EXPECT_EQ(mConsole->mPads[input].GetValue(), input % 2 == 1);
            EXPECT_EQ(mConsole->mPhantomPowers[input].GetValue(), input % 3 == 0);
        }
        for (int32_t input = 0; input < 65; ++input)
        {
            if (input == kInput105)
                continue;
            EXPECT_EQ(mConsole->mOtherInputGains[input].GetValue(), input * 5 - 160);
        }
    }
}

// Version 1.0 stored 8 aux pairs and 16 aux scopes, the later versions 12 and 24: what follows
// them is read in its place either way, and the pairs a file does not hold stay as they were.
TEST_F(DM_ShowDocumentReader, VersionOneKeptEightAuxPairs)
{
    for (const int32_t pairs : {8, 12})
    {
        Write();
        St_Serial& busses = *Options().ProvideElement<St_Serial>("Aux Busses Options");
        busses.Reserve(256);
        for (int32_t pair = 0; pair < pairs; ++pair)
        {
            busses.Put(uint8_t(pair % 2 == 0));
            busses.Put(uint8_t(pair % 3 == 0));
        }
        for (int32_t bus = 0; bus < 2 * pairs; ++bus)
            busses.Put(int32_t{bus % 3});
        for (const uint8_t linked : {1, 0, 0, 1})
            busses.Put(linked);
        St_Serial& snapshots = *Options().ProvideElement<St_Serial>("Snapshot Options4");
        snapshots.Reserve(64);
        snapshots.Put(int32_t{123});
        for (const uint8_t field : {0, 0, 1, 1, 0, 1, 0})
            snapshots.Put(field);
        for (int32_t aux = 0; aux < 2 * pairs; ++aux)
            snapshots.Put(uint8_t(aux % 3 == 0));
        for (const uint8_t field : {0, 1})
            snapshots.Put(field);
        snapshots.Put(int32_t{-1});
        snapshots.Put(uint8_t{1});
        MarkVersion(pairs == 8 ? cKestroFileVersion_1_0 : cKestroFileVersion_Current);
        for (int32_t pair = 0; pair < 12; ++pair)
        {
            mConsole->SetBusPairLinked(pair, true, true);
            mConsole->mAuxBusPairLinks[1][pair].SetValue(true);
        }
        for (auto& pickOff : mConsole->mAuxBusPrePickOffPoints)
            pickOff.SetValue(1);
        for (int32_t aux = 0; aux < 24; ++aux)
            DM_AuxIsMonitorNotFX(*mConsole, aux).SetValue(true);
        DM_PanFollowsSnapshots(*mConsole).SetValue(false);
        mConsole->mPlugInRecallBlocked.SetValue(false);
        Read(eLoadFlag_NonSnapshotableState);

        SCOPED_TRACE(pairs);
        for (int32_t pair = 0; pair < 12; ++pair)
        {
            EXPECT_EQ(mConsole->mAuxBusPairLinks[0][pair].GetValue(),
                      pair < pairs ? pair % 2 == 0 : true);
            EXPECT_EQ(mConsole->mAuxBusPairLinks[1][pair].GetValue(),
                      pair < pairs ? pair % 3 == 0 : true)
                << pair;
        }
        for (int32_t bus = 0; bus < 24; ++bus)
        {
            EXPECT_EQ(mConsole->mAuxBusPrePickOffPoints[bus].GetValue(),
                      bus < 2 * pairs ? bus % 3 : 1);
            EXPECT_EQ(DM_AuxIsMonitorNotFX(*mConsole, bus).GetValue(),
                      bus < 2 * pairs ? bus % 3 == 0 : true);
        }
        for (int32_t pair = 0; pair < 4; ++pair)
            EXPECT_EQ(DM_MatrixPairLinked(*mConsole, pair).GetValue(), pair == 0 || pair == 3);
        EXPECT_EQ(mConsole->mDefaultXFadeTime.GetValue(), 123);
        EXPECT_TRUE(mConsole->mMIDIRecallOutputBlocked.GetValue());
        EXPECT_TRUE(mConsole->mPlugInRecallBlocked.GetValue());
        EXPECT_EQ(DM_SnapshotSetting(*mConsole).GetValue(), -1);
        EXPECT_TRUE(DM_PanFollowsSnapshots(*mConsole).GetValue());
    }
}

// The stored last recalled snapshot: its magnitude, clean; a number no snapshot has gives none,
// dirty; no entry gives none, clean.
TEST_F(DM_ShowDocumentReader, TheLastRecalledSnapshotIsOneTheListHas)
{
    struct Row
    {
        bool mStored;
        int32_t mValue;
        int32_t mNumber;
        bool mDirty;
    };
    const Row rows[] = {
        {true, 2, 2, false}, {true, -3, 3, false}, {true, 0, 0, true},
        {true, 4, 0, true},  {false, 0, 0, false},
    };
    for (const Row& row : rows)
    {
        MakeSnapshots("000");
        Write();
        if (row.mStored)
            Document().ProvideElement<St_Int32>("Last Recalled Snapshot")->mValue = row.mValue;
        else
            Document().RemoveElement<St_Int32>("Last Recalled Snapshot");
        mConsole->mLastRecalledSnapshotNumber.SetValue(1);
        mConsole->mLastRecalledSnapshotDirty.SetValue(!row.mDirty);
        Read(eLoadFlag_SnapshotList);

        SCOPED_TRACE(row.mValue);
        EXPECT_EQ(mConsole->mLastRecalledSnapshotNumber.GetValue(), row.mNumber);
        EXPECT_EQ(mConsole->mLastRecalledSnapshotDirty.GetValue(), row.mDirty);
    }
}

// A snapshot keeps the identifier its stream names; one whose stream stops before its strips gets
// a new one of its own, as a record made anew does.
TEST_F(DM_ShowDocumentReader, EverySnapshotReadHasAnIdentifierOfItsOwn)
{
    MakeSnapshots("000");
    const uint64_t stored = mConsole->GetSnapshotRecord(1)->GetSnapshotUID();
    Write();
    St_Serial stub;
    stub.Reserve(16);
    stub.Put(uint8_t{0xFF});
    auto& list = *Document().FindElement<St_Array<St_Serial>>("Snapshot List Compressed");
    ASSERT_TRUE(stub.ZipTo(list[1], 1, 0));
    Read(eLoadFlag_SnapshotList);

    ASSERT_EQ(mConsole->GetNumberSnapshots(), 3);
    const uint64_t first = mConsole->GetSnapshotRecord(1)->GetSnapshotUID();
    const uint64_t stopped = mConsole->GetSnapshotRecord(2)->GetSnapshotUID();
    EXPECT_EQ(first, stored);
    EXPECT_NE(stopped, 0u);
    EXPECT_NE(stopped, first);
    EXPECT_NE(stopped, mConsole->GetSnapshotRecord(3)->GetSnapshotUID());
    EXPECT_THAT(TakeReports(), HasSubstr("eSnapshotSection_ScopeStripTypes"));
}

// Snapshot streams that inflate to far more than their file (4 MiB of zeros each, a few kilobytes
// in the file): the snapshots stop being read once their streams together pass the limit, with a
// warning, rather than inflating every one of them.
TEST_F(DM_ShowDocumentReader, SnapshotStreamsAreReadOnlyUpToTheirLimit)
{
    MakeSnapshots("0");
    Write();
    St_Serial zeros;
    zeros.Reserve(4 << 20);
    for (uint32_t i = 0; i < (4u << 20) / 8; ++i)
        zeros.Put(uint64_t{0});
    constexpr uint32_t kStreams = 200;
    auto& list = *Document().FindElement<St_Array<St_Serial>>("Snapshot List Compressed");
    ASSERT_TRUE(list.SetSize(kStreams));
    for (uint32_t i = 0; i < kStreams; ++i)
        ASSERT_TRUE(zeros.ZipTo(list[i], 1, 0));
    Read(eLoadFlag_SnapshotList);

    EXPECT_EQ(mConsole->GetNumberSnapshots(), 128) << "512 MB of streams";
    EXPECT_THAT(TakeReports(), HasSubstr("snapshots 129 to 200 are not read"));
}

// A show that lacks an entry gets its default: the default events (and the run log says so),
// flat graphic EQs, the channels in their order.
TEST_F(DM_ShowDocumentReader, AMissingEntryGivesItsDefault)
{
    mConsole->CreateDefaultEvents(0, 0);
    const int32_t defaultEvents = mConsole->GetNumberEvents();
    const Cmn_String firstName = mConsole->GetEvent(1)->GetName();
    struct Row
    {
        const char* mKey;
        std::function<void(St_Storage&)> mRemove;
        std::function<void()> mCheck;
    };
    const Row rows[] = {
        {"Events List",
         [](St_Storage& ioDocument)
         { ioDocument.RemoveElement<St_Array<St_Serial>>("Events List"); },
         [&]
         {
             EXPECT_EQ(mConsole->GetNumberEvents(), defaultEvents);
             EXPECT_EQ(mConsole->GetEvent(1)->GetName(), firstName);
             EXPECT_THAT(TakeReports(), HasSubstr("Creating default events..."));
         }},
        {"31-Band EQs",
         [](St_Storage& ioDocument)
         { ioDocument.RemoveElement<St_Array<St_Serial>>("31-Band EQs"); },
         [&]
         {
             for (const DM_31BandEQ& eq : mConsole->m31BandEQs)
                 for (const auto& gain : eq.mBandGains)
                     ASSERT_EQ(gain.GetValue(), gain.mDefault);
         }},
        {"Input Strip Layout",
         [](St_Storage& ioDocument)
         { ioDocument.RemoveElement<St_Array<St_Int32>>("Input Strip Layout"); },
         [&]
         {
             const DM_InputStripLayout layout = mConsole->mInputStripLayout.GetValue();
             EXPECT_EQ(layout.mCount, 48);
             for (int32_t place = 0; place < 48; ++place)
                 EXPECT_EQ(layout.mStrips[place], DM_StripType(eStripType_Input_MicLine, place));
         }},
    };
    for (const Row& row : rows)
    {
        Events(3);
        mConsole->m31BandEQs[0].mBandGains[2].SetValue(40);
        mConsole->m31BandEQs[23].mBandGains[30].SetValue(-40);
        mConsole->InsertLayoutBlank(3);
        Write();
        row.mRemove(Document());
        TakeReports();
        Read(cLoadFlags_WholeShow);
        SCOPED_TRACE(row.mKey);
        row.mCheck();
    }
}

// A show file's load keeps nothing of the console before it that the show leaves unsaid (here a
// show written before the stage arrays and the input gains were stored, whose stereo channel
// leaves the last channel out of use): those settings come back to their defaults. A rebuild,
// which reads back the console it has just written, and a load of the snapshot list alone keep
// them.
TEST_F(DM_ShowDocumentReader, AShowFileLoadKeepsNothingOfTheConsoleTheShowLeavesUnsaid)
{
    DM_ServerConsole& console = *mConsole;
    struct Setting
    {
        const char* mName;
        std::function<void()> mChange;
        std::function<bool()> mIsDefault;
    };
    const auto control = [](const char* inName, DM_Control& ioControl)
    {
        const int32_t other =
            ioControl.mDefault + (ioControl.mDefault < ioControl.mMaximum ? 1 : -1);
        return Setting{inName, [&ioControl, other] { ioControl.SetValue(other); },
                       [&ioControl]
                       {
                           return ioControl.GetValue() == ioControl.mDefault;
                       }};
    };
    const auto flag = [](const char* inName, DM_Property<bool>& ioFlag, bool inDefault)
    {
        return Setting{inName, [&ioFlag, inDefault] { ioFlag.SetValue(!inDefault); },
                       [&ioFlag, inDefault]
                       {
                           return ioFlag.GetValue() == inDefault;
                       }};
    };
    const Setting settings[] = {
        control("channel 48 fader", Channel(47).mFader),
        control("stage input 7 replaced gain", console.mJessekInputGains[6]),
        control("stage input 7 mic-pre gain", console.mInputGains[6]),
        control("stage input 7 digital gain", console.mDigitalStageInputGains[6]),
        flag("stage input 7 pad", console.mPads[6], false),
        flag("stage input 7 phantom power", console.mPhantomPowers[6], false),
        flag("stage input pair 5 link", DM_StageInputPairLink(console, 4), false),
        flag("stage input card 4 first link", DM_StageInputCardLink(console, 3, false), false),
        flag("stage input card 4 second link", DM_StageInputCardLink(console, 3, true), false),
        control("input 130 gain", console.mOtherInputGains[130 - 97]),
        flag("stage output card 3 pair 2 link", DM_OutputPairLink(console, 2, 1), false),
        flag("stage output card 5 link", DM_OutputCardLink(console, 4), true),
        flag("stage output card 9 test mode", DM_ANetTestMode(console, 8), false),
    };
    const struct
    {
        ELoadOperation mOperation;
        uint32_t mFlags;
        bool mResets;
    } loads[] = {
        {eLoadOperation_Manual, cLoadFlags_WholeShow, true},
        {eLoadOperation_AutoSaved, eLoadFlag_NonSnapshotableState, true},
        {eLoadOperation_Reload, eLoadFlag_SnapshotableState, true},
        {eLoadOperation_MonoStereo, cLoadFlags_WholeShow, false},
        {eLoadOperation_Manual, eLoadFlag_SnapshotList, false},
    };
    Channel(0).mIsStereo.SetValue(true);
    console.mNumberChannels.SetValue(47);
    Write();
    for (const char* key : {kP_STORAGE_JESSEK_INPUT_GAINS, kP_STORAGE_DIGITAL_STAGE_INPUT_GAINS})
        ASSERT_TRUE(Document().RemoveElement<St_Array<St_Int32>>(key));
    for (const char* key : {kP_STORAGE_QEL_AES_PAIR_SRC_DEFEAT, kP_STORAGE_QEL_ADAT_SRC_DEFEAT,
                            kP_STORAGE_QEL_MODE_ADAT_NOT_AES, kP_STORAGE_AVIOM_AUTO_LINK,
                            kP_STORAGE_AVIOM_LINKED_PAIR})
        ASSERT_TRUE(Document().RemoveElement<St_Array<St_Bool>>(key));
    ASSERT_TRUE(Document().RemoveElement<St_Serial>(kP_STORAGE_INPUT_GAINS));
    for (const auto& load : loads)
    {
        SCOPED_TRACE(testing::Message()
                     << "operation " << load.mOperation << ", flags " << load.mFlags);
        for (const Setting& setting : settings)
        {
            setting.mChange();
            ASSERT_FALSE(setting.mIsDefault()) << setting.mName;
        }
        ASSERT_EQ(Read(load.mFlags, load.mOperation) & cLoadDocument_Done, cLoadDocument_Done);
        for (const Setting& setting : settings)
            EXPECT_EQ(setting.mIsDefault(), load.mResets) << setting.mName;
    }
}

// A show with more stereo channels than this configuration's channels hold: the first channels
// that fit are in use, the rest not; group strips saved in another bus mode are not restored,
// and neither are the rack patches fed from a group.
TEST_F(DM_ShowDocumentReader, TheConfigurationLimitsWhatComesBack)
{
    for (int32_t channel = 0; channel < 17; ++channel)
        Channel(channel).mIsStereo.SetValue(true);
    mConsole->mNumberChannels.SetValue(31);
    mConsole->ResetInputStripLayout();
    for (int32_t channel = 0; channel < 31; ++channel)
        Channel(channel).mFader.SetValue(-400 + channel);
    Write();
    Kt::ConfigureShowConsole(*mConsole, 33);
    for (int32_t channel = 0; channel < 48; ++channel)
        Channel(channel).mFader.SetValue(-10);
    Read(cLoadFlags_WholeShow);

    EXPECT_EQ(mConsole->mNumberChannels.GetValue(), 16);
    for (int32_t channel = 0; channel < 16; ++channel)
    {
        EXPECT_TRUE(Channel(channel).mIsStereo.GetValue());
        EXPECT_EQ(Channel(channel).mFader.GetValue(), -400 + channel);
    }
    EXPECT_FALSE(Channel(16).mIsStereo.GetValue());
    EXPECT_EQ(Channel(16).mFader.GetValue(), Channel(16).mFader.mDefault);

    for (const int32_t busMode :
         {eBusConfigMode_24AuxSends_VariableGroups, eBusConfigMode_16AuxSends_MonoGroups})
    {
        Kt::ConfigureShowConsole(*mConsole);
        DM_GroupMasterStrip& group = mConsole->mStrips.mGroupStrips[1];
        group.mFader.SetValue(-123);
        DM_EffectPatch fromGroup;
        fromGroup.InitAsInsert(DM_StripType(eStripType_Output_Group, 1), 0);
        DM_EffectPatch fromChannel;
        fromChannel.InitAsInsert(DM_StripType(eStripType_Input_MicLine, 5), 1);
        mConsole->mRackSlots[0].mEffectPatch.SetValue(fromGroup);
        mConsole->mRackSlots[1].mEffectPatch.SetValue(fromChannel);
        Write();
        CME_ConfigDescriptor configuration = mConsole->mConfiguration.GetValue();
        configuration.mBusConfigMode = busMode;
        mConsole->mConfiguration.SetValue(configuration);
        group.mFader.SetValue(-5);
        Read(cLoadFlags_WholeShow);

        SCOPED_TRACE(busMode);
        const bool sameMode = busMode == eBusConfigMode_24AuxSends_VariableGroups;
        EXPECT_EQ(group.mFader.GetValue(), sameMode ? -123 : group.mFader.mDefault);
        EXPECT_EQ(mConsole->mRackSlots[0].mEffectPatch.GetValue(),
                  sameMode ? fromGroup : DM_EffectPatch());
        EXPECT_EQ(mConsole->mRackSlots[1].mEffectPatch.GetValue(), fromChannel);
    }
}

// A glide running when the show was saved goes on from where it was, over the time it had left;
// one that had ended leaves its control at its end.
TEST_F(DM_ShowDocumentReader, RunningGlidesGoOnAfterTheLoad)
{
    DM_MainGainControl& running = Channel(5).mFader;
    DM_MainGainControl& ended = Channel(6).mFader;
    running.SetValue(running.mMinimum);
    ended.SetValue(ended.mMinimum);
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    running.StartXFade(DM_StripType(eStripType_Input_MicLine, 5), 0, running.mMaximum, now - 30000,
                       now + 30000);
    ended.StartXFade(DM_StripType(eStripType_Input_MicLine, 6), 0, ended.mMaximum, now - 30000,
                     now - 10000);
    Write();
    mConsole->ClearCrossFades(false);
    const uint64_t beforeRead = Cmn_Time::GetInMilliseconds();
    Read(eLoadFlag_SnapshotableState);
    const uint64_t resumed = Cmn_Time::GetInMilliseconds();

    EXPECT_EQ(ended.GetValue(), ended.mMaximum);
    const auto& glides = mConsole->GetCrossFades(false);
    ASSERT_EQ(glides.size(), 1u);
    ASSERT_EQ(glides.begin()->first, &running);
    const DM_XFadeInfo& glide = glides.begin()->second;
    const double start = running.ValueToExtInt(running.mMinimum);
    const double end = running.ValueToExtInt(running.mMaximum);
    EXPECT_NEAR(glide.mStartExtInt, (start + end) / 2, (end - start) / 20);
    EXPECT_EQ(glide.mEndExtInt, end);
    EXPECT_GE(glide.mStartTime, beforeRead);
    EXPECT_LE(glide.mStartTime, resumed);
    EXPECT_NEAR(static_cast<double>(glide.mEndTime - glide.mStartTime), 30000, 3000);
    mConsole->StepCrossFadesAt(glide.mEndTime);
    EXPECT_EQ(running.GetValue(), running.mMaximum);
}
} // namespace

// The channels held on their faders after a load are the show's: none that the console held
// before stays held, and none the show holds is let go.
TEST_F(DM_ShowDocumentReader, TheShowsChannelsAreHeldOnTheirFaders)
{
    const auto safe = [this](int32_t inChannel)
    {
        return mConsole->IsStripBankSafe(DM_StripType(eStripType_Input_MicLine, inChannel));
    };
    mConsole->SetStripBankSafe(DM_StripType(eStripType_Input_MicLine, 3), false);
    mConsole->SetStripBankSafe(DM_StripType(eStripType_Input_MicLine, 30), false);
    ASSERT_TRUE(safe(3) && safe(30));
    Write();
    mConsole->SetStripBankSafe(DM_StripType(eStripType_Input_MicLine, 30), false);
    mConsole->SetStripBankSafe(DM_StripType(eStripType_Input_MicLine, 7), false);
    ASSERT_TRUE(safe(3) && safe(7) && !safe(30));
    Read(cLoadFlags_WholeShow);

    for (int32_t channel = 0; channel < 48; ++channel)
        EXPECT_EQ(safe(channel), channel == 3 || channel == 30) << channel;
}

// The previewed state comes back into a preview only, into the previewed values (the live ones
// stay), with the last recalled snapshot it had.
TEST_F(DM_ShowDocumentReader, ThePreviewedStateComesBackIntoAPreviewOnly)
{
    MakeSnapshots("11");
    Channel(2).mFader.SetValue(-300);
    ASSERT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Preview));
    Channel(2).mFader.SetValue(-222);
    mConsole->mLastRecalledSnapshotNumber.SetValue(2);
    mConsole->mLastRecalledSnapshotDirty.SetValue(true);
    Write();
    Channel(2).mFader.SetValue(-10);
    mConsole->mLastRecalledSnapshotNumber.SetValue(0);
    mConsole->mLastRecalledSnapshotDirty.SetValue(false);
    Read(eLoadFlag_PreviewState);
    EXPECT_EQ(Channel(2).mFader.GetValue(), -222);
    EXPECT_EQ(Channel(2).mFader.GetOnlineValue(), -300);
    EXPECT_EQ(mConsole->mLastRecalledSnapshotNumber.GetValue(), 2);
    EXPECT_TRUE(mConsole->mLastRecalledSnapshotDirty.GetValue());

    mConsole->SetPreviewMode(ePreviewMode_Off);
    Channel(2).mFader.SetValue(-10);
    Read(eLoadFlag_PreviewState);
    EXPECT_EQ(Channel(2).mFader.GetValue(), -10);
}
