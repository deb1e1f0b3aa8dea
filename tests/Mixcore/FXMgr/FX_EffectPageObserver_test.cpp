// Page observers over a rack whose host the tests play: asking for a page, the host's reply with
// the page's controls (short ones included), value changes of the page on show and of others,
// sending values only to a ready plug-in, and the list of observers the host asks for.
#include "Mixcore/FXMgr/FX_EffectPageObserver.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/FXMgr/Kt_RackFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using PC = IPC_MessageClass_PluginControl;
using namespace KtFX;

// Keeps what the observer reports, so that a test can compare both the values and the order of the
// calls.
class Recorder : public FX_IF_EffectPageObserverNotification
{
public:
    void PageChanged(int32_t inNth, int32_t inPage, int32_t inNumberPages) override
    {
        mPages.push_back({inNth, inPage, inNumberPages});
    }
    void ControlChanged(int32_t inNth, int32_t inValue, int32_t, const Cmn_String& inShort,
                        const Cmn_String&) override
    {
        // A change is kept as text, such as "1=40 v" for control 1, value 40 and short text "v".
        // The second value and the long text are left out, so no test can see them here.
        mChanges.push_back(std::to_string(inNth) + "=" + std::to_string(inValue) + " " +
                           inShort.c_str());
    }
    void RequestSent() override { ++mRequests; }
    void PageUpdated() override { ++mUpdates; }

    std::vector<std::vector<int32_t>> mPages;
    std::vector<std::string> mChanges;
    int32_t mRequests = 0;
    int32_t mUpdates = 0;
};

// The controls chunk of a reply: control 1 present, control 2 absent, then the chunk ends.
std::vector<uint8_t> ShortControlsChunk()
{
    std::vector<uint8_t> chunk;
    // Appends the four bytes of a word in the machine's own order, without padding.
    auto word = [&](uint32_t inValue)
    {
        chunk.insert(chunk.end(), (uint8_t*)&inValue, (uint8_t*)&inValue + 4);
    };
    // The terminating zero is appended too, as it is what separates one text from the next in the
    // chunk.
    auto text = [&](const char* inText)
    {
        chunk.insert(chunk.end(), inText, inText + strlen(inText) + 1);
    };
    word(0);
    chunk.push_back(1);
    text("Freq");
    // This byte and the next word come back from GetControlInfo as "discrete" and as 24 steps. The
    // three bytes after them are its flags false, true, false.
    chunk.push_back(1);
    word(24);
    chunk.insert(chunk.end(), {0, 1, 0});
    word(77);
    // This word is what GetControlValue gives as the value, with "1.00 kHz" below as the long
    // text.
    word(12);
    word(5);
    text("1k");
    text("1.00 kHz");
    // A 0 where control 1 had a 1 marks control 2 as absent, and no fields follow it. The page
    // under test has four controls, so the data ends before controls 3 and 4.
    chunk.push_back(0);
    return chunk;
}

class FX_EffectPageObserverTest : public ::testing::Test
{
protected:
    // Brings slot 7 to a ready plug-in by playing the host's part step by step: the rack is on,
    // the host has started, one type is declared, the list is complete, the page counts are known
    // and the instance is confirmed. The order follows the conversation, so a step that is moved
    // may meet a rack that isn't ready for it.
    FX_EffectPageObserverTest()
    {
        mManager.SetRack(&mRack);
        const FX_EffectPageSpec specs[] = {{Code("PcTL"), {16, 6, 31, 0}},
                                           {Code("HvEQ"), {4, 31, 31, 2}}};
        mRack.CreateEffectPageObservers(specs, 2);
        // The tests work with the second specification, four controls a page, so an observer that
        // isn't the first in the list is covered.
        mObserver = mRack.FindEffectPageObserver(specs[1]);
        mObserver->SetNotification(&mRecorder);
        mRack.SetRackOn(true);
        DeliverStatus(mRack, IPC_MessageClass_HostStatus::eStarted, 0x7FFFFFF0);
        IPC_MessageClass_EffectType declaration = Declaration(0, "Hall", TypeID(0).mTypeID);
        Deliver(mRack, declaration);
        DeliverStatus(mRack, IPC_MessageClass_HostStatus::eTypeListComplete);
        // Three main pages and two EQ pages.
        auto counts = std::make_unique<PC>(PC::eSetTypeNumberPages, 0, 0, -1);
        counts->mParameter = 2;
        counts->Put(uint32_t(3));
        counts->Put(uint32_t(2));
        Deliver(mRack, *counts);
        mRack.SetEffectType(7, TypeID(0));
        // The host's answer to the type set above: slot 7 now runs type reference 0 as instance
        // 70. Later messages for the slot carry that instance number.
        DeliverControl(mRack, PC::eInstantiate, 7, 0, 70, 0);
        // Messages sent during the set-up are dropped, so a test sees just those it causes itself.
        mRack.mSent.clear();
    }

    // Observes page 2 of slot 7 and lets the host answer with the short controls chunk.
    void ObservePage2()
    {
        ASSERT_TRUE(mObserver->Observe(7, 2));
        // The third argument, sent as the type reference, is 1 here although the type's own
        // reference is 0. It equals the observer's place in the specifications, counted from 0,
        // and the request checked in the first test carries the same number.
        auto reply = std::make_unique<PC>(PC::eObserverRequest, 7, 1, 70);
        reply->mParameter = 2;
        reply->mRequestStatus = eIPC_PIControlStatus_Success;
        const std::vector<uint8_t> chunk = ShortControlsChunk();
        reply->SetChunk(chunk.data(), static_cast<int32_t>(chunk.size()));
        Deliver(mRack, *reply);
    }

    // The page travels in mParameter and the rest in the chunk: the control counted from 1, its
    // value, a second word, then the short and the long text.
    void ControlChangeFromHost(int32_t inPage, uint32_t inControl, uint32_t inValue)
    {
        auto change = std::make_unique<PC>(PC::eControlChange, 7, 1, 70);
        change->mParameter = inPage;
        change->mRequestStatus = eIPC_PIControlStatus_Success;
        change->Put(inControl);
        change->Put(inValue);
        change->Put(uint32_t(0));
        change->PutString("v", 8);
        change->PutString("value", 8);
        Deliver(mRack, *change);
    }

    Hardware mHardware;
    FX_Mgr mManager;
    // Declared after the hardware and the manager because it is built from both. Members are
    // destroyed in reverse order, so the rack also goes before them.
    RecordingRack mRack{mManager, mHardware};
    // Looked up in the rack, which created it. The fixture does not delete it.
    FX_EffectPageObserver* mObserver = nullptr;
    Recorder mRecorder;
};

TEST_F(FX_EffectPageObserverTest, AReplyFillsThePageAndAShortChunkResetsTheControlsItMissed)
{
    KtLog::Mark mark;
    ObservePage2();
    const std::vector<Sent> requests = mRack.Take(PC::eObserverRequest);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ((std::vector<int32_t>{requests[0].mPosition, requests[0].mTypeReference,
                                    requests[0].mInstanceID, requests[0].mParameter}),
              (std::vector<int32_t>{7, 1, 70, 2}));
    EXPECT_EQ(mRecorder.mRequests, 1);
    EXPECT_EQ(mRecorder.mUpdates, 1);
    ASSERT_FALSE(mRecorder.mPages.empty());
    // The report is slot 7, page 2 of 2. The total is the type's two EQ pages and not its three
    // main pages, as this observer shows EQ pages.
    EXPECT_EQ(mRecorder.mPages.back(), (std::vector<int32_t>{7, 2, 2}));

    Cmn_String name;
    bool discrete = false;
    int32_t steps = 0;
    bool flags[3] = {};
    int32_t info = 0;
    ASSERT_TRUE(
        mObserver->GetControlInfo(1, name, discrete, steps, flags[0], flags[1], flags[2], info));
    EXPECT_STREQ(name.c_str(), "Freq");
    EXPECT_TRUE(discrete);
    EXPECT_EQ(steps, 24);
    EXPECT_EQ((std::vector<bool>{flags[0], flags[1], flags[2]}),
              (std::vector<bool>{false, true, false}));
    int32_t value = 0;
    int32_t value2 = 0;
    Cmn_String shortText;
    Cmn_String longText;
    ASSERT_TRUE(mObserver->GetControlValue(1, value, value2, shortText, longText));
    EXPECT_EQ(value, 12);
    EXPECT_STREQ(longText.c_str(), "1.00 kHz");
    // Control 2 was marked absent in the reply, so there is no value to give.
    EXPECT_FALSE(mObserver->GetControlValue(2, value, value2, shortText, longText));
    // Controls 3 and 4 were cut off.
    EXPECT_EQ(KtLog::Count(mark.Since(), "'false' failed"), 2u);
    // The page has four controls, so asking for a fifth fails the range check and is logged,
    // unlike the quiet refusal for an absent control.
    EXPECT_FALSE(mObserver->GetControlValue(5, value, value2, shortText, longText));
    EXPECT_EQ(KtLog::Count(mark.Since(), "index < mControls.size()"), 1u);
}

TEST_F(FX_EffectPageObserverTest, OnlyChangesOfThePageOnShowAreTaken)
{
    ObservePage2();
    // Page 1 is not on show, so this change is passed over. The next one is for page 2 and reaches
    // the listener.
    ControlChangeFromHost(1, 1, 99);
    ControlChangeFromHost(2, 1, 40);
    KtLog::Mark mark;
    // The page is right but the control is outside 1 to 4. The change is logged as a failed check
    // and does not reach the listener.
    ControlChangeFromHost(2, 5, 41);
    EXPECT_EQ(mRecorder.mChanges, (std::vector<std::string>{"1=40 v"}));
    EXPECT_EQ(KtLog::Count(mark.Since(), "inNthControlInPage >= 1 && inNthControlInPage <= "
                                         "mSpec.GetNumberControlsInPage()"),
              1u);
}

TEST_F(FX_EffectPageObserverTest, ValuesGoToAReadyPlugInEvenBypassedButNotToAnInactiveOne)
{
    ObservePage2();
    mRack.SetBypass(7, true);
    // The host's confirmation of the bypass. The slot is then bypassed but still has its instance,
    // and that is enough for values to be sent.
    DeliverControl(mRack, PC::eSetBypass, 7, 0, 70, 1);
    mRack.mSent.clear();
    ASSERT_TRUE(mObserver->SetControlValue(1, 300));
    std::vector<Sent> sent = mRack.Take(PC::eControlChange);
    ASSERT_EQ(sent.size(), 1u);
    // Control 1 as a little-endian word, then the value 300 as 44 + 1 * 256, then one more byte
    // that is 1.
    const uint8_t chunk[] = {1, 0, 0, 0, 44, 1, 0, 0, 1};
    ASSERT_EQ(sent[0].mChunk.size(), sizeof(chunk));
    EXPECT_EQ(0, std::memcmp(sent[0].mChunk.data(), chunk, sizeof(chunk)));
    EXPECT_EQ(sent[0].mParameter, 2);

    // The host refuses a new instance of the type for lack of DSP: slot 7 is in state 4.
    mRack.SetEffectType(7, FX_EffectTypeID{});
    // The old instance has to be reported as deleted before the slot takes the type again, so that
    // the refusal below applies to a new instance.
    DeliverControl(mRack, PC::eDelete, 7, -1, 70, 0);
    mRack.SetEffectType(7, TypeID(0));
    // The refusal carries -1 as the instance, since none was made.
    DeliverControl(mRack, PC::eInstantiate, 7, 0, -1, 0, eIPC_PIControlStatus_NotEnoughDSP);
    ASSERT_EQ(mRack.GetEffectState(7), eFX_EffectState_InactiveNotEnoughDSP);
    mRack.mSent.clear();
    EXPECT_FALSE(mObserver->SetControlValue(1, 300));
    // A reset is refused in the same way as a value, and the empty list below shows that neither
    // call sent a message first.
    EXPECT_FALSE(mObserver->ResetControl(1));
    EXPECT_TRUE(mRack.mSent.empty());
}

TEST_F(FX_EffectPageObserverTest, SlotZeroClearsAndMinusOneAsksForThePageLastUsed)
{
    ObservePage2();
    // Slot 0 means no slot: the call succeeds, the given page 1 is ignored, and the listener is
    // told 0, 0, 0.
    ASSERT_TRUE(mObserver->Observe(0, 1));
    EXPECT_EQ(mRecorder.mPages.back(), (std::vector<int32_t>{0, 0, 0}));
    int32_t value = 0;
    int32_t value2 = 0;
    Cmn_String shortText;
    Cmn_String longText;
    EXPECT_FALSE(mObserver->GetControlValue(1, value, value2, shortText, longText));
    mRack.mSent.clear();
    // The page number 2 survives the clearing above, so -1 brings it back in the request.
    ASSERT_TRUE(mObserver->Observe(7, -1));
    std::vector<Sent> requests = mRack.Take(PC::eObserverRequest);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mParameter, 2);

    // Page 3 is beyond the type's two EQ pages: nothing is asked for.
    ASSERT_TRUE(mObserver->Observe(7, 3));
    requests = mRack.Take(PC::eObserverRequest);
    ASSERT_EQ(requests.size(), 1u);
    // A request still goes out, but with page 0, and the listener is told page 0 of 0. Observe
    // itself answers true, so its result doesn't show that the page was missing.
    EXPECT_EQ(requests[0].mParameter, 0);
    EXPECT_EQ(mRecorder.mPages.back(), (std::vector<int32_t>{7, 0, 0}));
}

TEST_F(FX_EffectPageObserverTest, TheHostIsToldEveryObserversSpecInOrder)
{
    // The host's request has no content. The answer is a single message with the number of
    // observers in mParameter and five words for each: the code and the four numbers of its
    // specification.
    DeliverControl(mRack, PC::eObserverList, 0, 0, 0, 0);
    const std::vector<Sent> list = mRack.Take(PC::eObserverList);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].mParameter, 2);
    const uint32_t words[] = {Code("PcTL"), 16, 6, 31, 0, Code("HvEQ"), 4, 31, 31, 2};
    ASSERT_EQ(list[0].mChunk.size(), sizeof(words));
    EXPECT_EQ(0, std::memcmp(list[0].mChunk.data(), words, sizeof(words)));
}
} // namespace
