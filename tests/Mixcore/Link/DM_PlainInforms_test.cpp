// The plain inform behaviours: each change of its property is one packet carrying the field's new
// bits (cut to the width, the neighbouring bits kept), the pick-off codes, the delay-compensation
// flag, and the mute-group states read back during a resync.
#include "Mixcore/Link/DM_PlainInforms.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <functional>
#include <string>

namespace
{
// Runs the behaviours through a table of cases, one master word each, then checks attaching and
// the resync on their own. ChangeTo builds a row's function, which creates the behaviour only when
// the row runs and passes it to Change; that attaches it to a new property, makes the one change
// and returns an Outcome to compare with the row. The row's starting word must be written before
// that function is called, because attaching already writes the field. The tests put the global
// flags they depend on into a known state themselves.
constexpr uint32_t kMaster = eCME_Image_MasterMain;

uint32_t Field(uint32_t inWord, uint32_t inPosition = 0)
{
    // Positions count up from a word's lowest bit: Field(103, 12) is bit 2484, the start of the
    // upper half of word 103.
    return CME_ImageAddress(kMaster, 24 * inWord + inPosition);
}

struct Outcome
{
    Kt::InformImages::Writes mWrites; // the change's commands to the master DSP
    uint32_t mWord;                   // the master DSP's word after it
    std::vector<uint32_t> mOthers;    // other images written
};

// Change is public because the table's functions call it from outside the class.
class PlainInforms : public Kt::InformImages
{
public:
    // Attaches the behaviour to a fresh property (primed with its initial value), then changes the
    // property to the value.
    template <class T>
    Outcome Change(DM_ValueChangedBehavior<T>* inBehavior, T inValue, uint32_t inWord)
    {
        DM_Property<T> property;
        AttachInformBehavior(property, inBehavior);
        // Marked after attaching, so the packet that carries the property's initial value is not
        // counted with the change.
        const std::vector<uint64_t> marks = Marks();
        property.SetValue(inValue);
        return {WritesSince(marks, kMaster), DSPWord(kMaster, inWord),
                OtherImagesWritten(marks, {kMaster})};
    }
};

struct Case
{
    const char* mName;
    uint32_t mWord;
    uint32_t mBefore; // the word before the behaviour is attached
    std::function<Outcome(PlainInforms&)> mChange;
    uint32_t mAfter;
    bool mDirtiesDelayComp = false;
    bool mReported = false;
};

// B is named by the row and T follows from the value, so the value's type must be that of the
// property the behaviour sits on.
template <class B, class T> auto ChangeTo(uint32_t inWord, uint32_t inPosition, T inValue)
{
    return [=](PlainInforms& inTest)
    {
        return inTest.template Change<T>(new B(Field(inWord, inPosition)), inValue, inWord);
    };
}

// Gives a row a DM_GroupMask rather than a plain number, from which ChangeTo would deduce the
// wrong property type.
DM_GroupMask Mask(unsigned char inBits)
{
    return DM_GroupMask{inBits};
}
} // namespace

TEST_F(PlainInforms, EachChangeIsOnePacketWithTheConvertedField)
{
    // 4096 is 0x1000, whose low 12 bits are 0, so 0x555 becomes 0; the 12-bit -1 in the upper half
    // leaves 0xABC below it. The master pick-offs 3, 4 and 5 become codes 1, 2 and 3, while 1 and
    // 6 are reported and write 0.
    const Case kCases[] = {
        {"bool", 100, 0xFFFF00, ChangeTo<BoolInformMixEngine>(100, 7, true), 0xFFFF80},
        {"long", 101, 0, ChangeTo<SInt32InformMixEngine>(101, 0, -1), 0xFFFFFF},
        {"long cut", 102, 0, ChangeTo<SInt32InformMixEngine>(102, 0, 0x1234567), 0x234567},
        {"12-bit -1", 103, 0x000ABC, ChangeTo<SInt12InformMixEngine>(103, 12, -1), 0xFFFABC},
        {"12-bit 4096", 104, 0x555, ChangeTo<SInt12InformMixEngine>(104, 0, 4096), 0},
        {"mute groups", 105, 0xFFFFFF,
         ChangeTo<MuteGroupMembershipInformMixEngine>(105, 0, Mask(0xA5)), 0x0000A5},
        {"mute states", 106, 0, ChangeTo<MuteGroupStateInformMixEngineResync>(106, 0, Mask(0x81)),
         0x000081},
        {"main LR", 107, 0, ChangeTo<MainLRBusIsAssignedInformMixEngine>(107, 3, true), 0x8, true},
        {"main CM", 108, 0, ChangeTo<MainCMBusIsAssignedInformMixEngine>(108, 0, true), 1, true},
        {"inserts pre", 109, 0, ChangeTo<MasterInsertsArePreFaderInformMixEngine>(109, 0, true), 1,
         true},
        {"aux pre", 110, 0, ChangeTo<AuxSideIsPreFaderInformMixEngine>(110, 0, true), 1, true},
        {"aux on", 111, 0, ChangeTo<AuxSideIsOnInformMixEngine>(111, 23, true), 0x800000, true},
        {"aux pick-off", 112, 0, ChangeTo<AuxBusPrePickoffPointInformMixEngine>(112, 0, 3), 3,
         true},
        {"alignment", 113, 0,
         [](PlainInforms& t)
         { return t.Change<int32_t>(new MtxZKAlignmentInformMixEngine(Field(113), 1), -5, 113); },
         0xFFFFFB},
        {"direct pick-off 2", 114, 0, ChangeTo<DirectOutPickOffInformMixEngine>(114, 0, 2), 2},
        {"direct pick-off 3", 115, 7, ChangeTo<DirectOutPickOffInformMixEngine>(115, 0, 3), 0,
         false, true},
        {"master pick-off 3", 116, 0, ChangeTo<MasterDirectOutPickOffInformMixEngine>(116, 0, 3),
         1},
        {"master pick-off 4", 117, 0, ChangeTo<MasterDirectOutPickOffInformMixEngine>(117, 0, 4),
         2},
        {"master pick-off 5", 118, 0, ChangeTo<MasterDirectOutPickOffInformMixEngine>(118, 0, 5),
         3},
        {"master pick-off 1", 119, 7, ChangeTo<MasterDirectOutPickOffInformMixEngine>(119, 0, 1), 0,
         false, true},
        {"master pick-off 6", 120, 7, ChangeTo<MasterDirectOutPickOffInformMixEngine>(120, 0, 6), 0,
         false, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        CME_ImageTypes::WriteImageWord(Field(c.mWord), false, c.mBefore);
        // Cleared for each row, as an earlier one may have left it set and a row that expects
        // false would then fail.
        gDelayCompDirty = false;
        const KtLog::Mark log;
        const Outcome outcome = c.mChange(*this);
        EXPECT_EQ((Writes{{int32_t(c.mWord), 1}}), outcome.mWrites);
        EXPECT_EQ(c.mAfter, outcome.mWord);
        EXPECT_TRUE(outcome.mOthers.empty());
        EXPECT_EQ(c.mDirtiesDelayComp, gDelayCompDirty.load());
        EXPECT_EQ(c.mReported, log.Since().find("'false' failed") != std::string::npos)
            << log.Since();
    }
}

TEST_F(PlainInforms, AttachingPrimesTheFieldWithTheOnlineValueOnce)
{
    DM_Property<int32_t> property(-2);
    auto* behaviour = new SInt32InformMixEngine(Field(130));
    const std::vector<uint64_t> marks = Marks();
    AttachInformBehavior(property, behaviour);
    AttachInformBehavior(property, behaviour); // already in the chain: primed again, not doubled
    EXPECT_EQ((Writes{{130, 1}, {130, 1}}), WritesSince(marks, kMaster));
    EXPECT_EQ(0xFFFFFEu, DSPWord(kMaster, 130));

    const std::vector<uint64_t> change = Marks();
    property.SetValue(9);
    // A behaviour held twice in the chain would send two packets here.
    EXPECT_EQ((Writes{{130, 1}}), WritesSince(change, kMaster));
}

TEST_F(PlainInforms, MuteGroupStatesAreReadBackDuringAResyncAndWrittenAfterIt)
{
    CME_ImageTypes::WriteImageWord(Field(140), true, 0xFFFF42); // as a reconnect found it
    DM_Property<DM_GroupMask> states;
    // Has to be set before attaching, since the run that attaching starts is the one that reads
    // the field.
    gResyncWithMixEngine = true;
    const std::vector<uint64_t> marks = Marks();
    AttachInformBehavior(states, new MuteGroupStateInformMixEngineResync(Field(140)));
    EXPECT_EQ(0x42, states.GetValue().mBits);
    // The nested run writes what it read: the mask alone, zero-extended.
    EXPECT_EQ((Writes{{140, 1}}), WritesSince(marks, kMaster));
    // The bits above the mask, 0xFFFF00 in the word as found, are gone.
    EXPECT_EQ(0x000042u, DSPWord(kMaster, 140));

    // The flag is global and would outlive this test; cleared here, it also lets the change below
    // go out as a plain write.
    gResyncWithMixEngine = false;
    const std::vector<uint64_t> after = Marks();
    states.SetValue(Mask(0x03));
    EXPECT_EQ((Writes{{140, 1}}), WritesSince(after, kMaster));
    EXPECT_EQ(0x000003u, DSPWord(kMaster, 140));
}
