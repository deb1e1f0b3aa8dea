// Decoding and applying client request messages, faulty ones included.
#include "Mixcore/Clients/DM_RequestChangeValueReader.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using testing::HasSubstr;

namespace
{
using Events = std::vector<std::string>;

// Packs the ID into the low 24 bits of the header, the kind above it and the online bit on top, so
// ID 3 with kind 9 gives 0x09000003. IDs must stay below 2^24, or they would change the kind. The
// body follows the four header bytes exactly as given, with no size check, which lets the fault
// cases build bodies that are too short or too long.
std::vector<char> Message(uint32_t inID, uint32_t inKind, const void* inBody = nullptr,
                          size_t inBodySize = 0, bool inOnline = false)
{
    uint32_t header = inID | (inKind << 24) | (inOnline ? kClientRequest_OnlineBit : 0);
    std::vector<char> message(sizeof(header) + inBodySize);
    std::memcpy(message.data(), &header, sizeof(header));
    // A message without a body passes a null inBody, which memcpy must not be given even for zero
    // bytes.
    if (inBodySize != 0)
        std::memcpy(message.data() + sizeof(header), inBody, inBodySize);
    return message;
}

// The body is the raw bytes of T, so the argument's type sets the message size. Callers cast for
// that reason: int32_t(1) sends four bytes, int64_t(1) eight.
template <class T>
std::vector<char> ValueMessage(uint32_t inID, uint32_t inKind, const T& inValue,
                               bool inOnline = false)
{
    return Message(inID, inKind, &inValue, sizeof(inValue), inOnline);
}

// Selection 1, links 0 and control type 42 are fixed here; the strip tests expect them back as
// "sel=1 links=0" and "type=42".
std::vector<char> StripMessage(uint32_t inID, uint32_t inKind, DM_StripType inStrip,
                               int32_t inValue)
{
    DM_StripControlRequest body{1, 0, inStrip, 42, inValue};
    return Message(inID, inKind, &body, sizeof(body));
}

// The body is the receiver mask in one byte, the text, then its terminator: mask 4 with "gui"
// makes five bytes.
std::vector<char> TextMessage(uint32_t inID, int8_t inMask, const std::string& inText)
{
    std::vector<char> body(1 + inText.size() + 1);
    body[0] = static_cast<char>(inMask);
    std::memcpy(body.data() + 1, inText.c_str(), inText.size() + 1);
    return Message(inID, eClientRequestKind_Text, body.data(), body.size());
}

// A property that can also be stepped like an encoder. A plain DM_Property lacks that interface,
// which is what the "step of no control" case relies on.
class Kt_Control : public DM_Property<int32_t>, public DM_IF_EncoderControl
{
public:
    // The event is logged before the value changes, so a test can tell a step from a plain set
    // that ends at the same number.
    bool StepEncoder(int32_t inSteps, bool inOnline) override
    {
        Kt::gEvents.push_back("step " + std::to_string(inSteps) + (inOnline ? " online" : ""));
        return SetValue(GetValue() + inSteps);
    }
};

// Stands in for the console's strip controls. Each request becomes one line in Kt::gEvents, and no
// property is changed, so the tests see just what the reader passed on.
class Kt_StripControls : public DM_IF_StripControls
{
public:
    bool StepStripControl(bool inSelection, bool inLinks, DM_StripType inStrip,
                          DM_PropertyBase* inControl, int32_t inType, int32_t inSteps) override
    {
        return Record("step", inSelection, inLinks, inStrip, inControl, inType, inSteps);
    }
    bool SetStripControlRelative(bool inSelection, bool inLinks, DM_StripType inStrip,
                                 DM_PropertyBase* inControl, int32_t inType,
                                 int32_t inValue) override
    {
        return Record("relative", inSelection, inLinks, inStrip, inControl, inType, inValue);
    }
    bool SetStripControlAbsolute(bool inSelection, bool inLinks, DM_StripType inStrip,
                                 DM_PropertyBase* inControl, int32_t inType,
                                 int32_t inValue) override
    {
        return Record("absolute", inSelection, inLinks, inStrip, inControl, inType, inValue);
    }
    // The value arrives as a bool, so Record logs it as 0 or 1 whatever integer the message
    // carried.
    bool SetStripBoolControl(bool inSelection, bool inLinks, DM_StripType inStrip,
                             DM_PropertyBase* inControl, int32_t inType, bool inValue) override
    {
        return Record("bool", inSelection, inLinks, inStrip, inControl, inType, inValue);
    }

private:
    // Dereferences inControl without a check, so the reader must have resolved the property before
    // it calls. The tests compare the whole text, so a change to its format must be made in their
    // expected strings too.
    bool Record(const char* inName, bool inSelection, bool inLinks, DM_StripType inStrip,
                DM_PropertyBase* inControl, int32_t inType, int32_t inValue)
    {
        Kt::gEvents.push_back(
            std::string(inName) + " sel=" + std::to_string(inSelection) +
            " links=" + std::to_string(inLinks) + " strip=" + std::to_string(inStrip.mValue) +
            " id=" + std::to_string(inControl->GetPropertyID()) +
            " type=" + std::to_string(inType) + " value=" + std::to_string(inValue));
        return true;
    }
};

class DM_RequestReaderTest : public testing::Test
{
protected:
    // inTextReceivers: those of a GUI connection unless a case says otherwise.
    void Apply(const std::vector<char>& inMessage,
               uint32_t inTextReceivers = kClientMask_DataModel | kClientMask_GUI)
    {
        // The buffer holds one byte more than the message. The used size leaves that byte out, and
        // the reader judges the message's length by the used size.
        IPC_Buffer buffer(static_cast<int32_t>(inMessage.size() + 1));
        std::memcpy(buffer.Data(), inMessage.data(), inMessage.size());
        buffer.SetUsedSize(static_cast<int32_t>(inMessage.size()));
        DM_ApplyClientRequest(&buffer, &mStrips, inTextReceivers);
    }

    // Members are constructed in this order, so the world is there before the first property
    // registers and outlives the last one. The properties take their IDs in the same order: one
    // inserted between them shifts the IDs that the tests write as numbers.
    Kt::Kt_PropertyWorld mWorld;
    Kt_StripControls mStrips;
    DM_Property<int32_t> mLevel{10};          // ID 1
    DM_Property<bool> mMute;                  // ID 2
    Kt_Control mGain;                         // ID 3
    DM_Property<DM_Name<8>> mLabel;           // ID 4
    DM_Property<DM_SnapshotTarget> mSnapshot; // ID 5
};

TEST_F(DM_RequestReaderTest, ValueKindsReachThePropertysRequests)
{
    // Each case starts from the value the one before it left, so their order matters. From 10: set
    // 5, add 3 for 8, times -2 for -16. The low byte of -16 is 0xF0, but its upper bits are set
    // too; and with 0xFC clears those and leaves 0xF0, or with 1 gives 0xF1, exclusive-or with
    // 0xFF gives 0x0E.
    struct Case
    {
        uint32_t kind;
        int32_t argument, expected;
    } cases[] = {{1, 5, 5},       {2, 3, 8},    {3, -2, -16},
                 {4, 0xFC, 0xF0}, {5, 1, 0xF1}, {6, 0xFF, 0x0E}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        Apply(ValueMessage(1, c.kind, c.argument));
        EXPECT_EQ(mLevel.GetValue(), c.expected);
    }
    Apply(Message(2, eClientRequestKind_Invert));
    EXPECT_TRUE(mMute.GetValue());
    Apply(ValueMessage(4, eClientRequestKind_Set, DM_Name<8>("12345678")));
    // Compared by an explicit length, so the check needs no terminator after the eighth character.
    EXPECT_EQ(std::string(mLabel.GetValue().mText, 8), "12345678");
}

TEST_F(DM_RequestReaderTest, TheOnlineBitReachesTheLiveValueDuringAPreview)
{
    // Restarts the numbering, so that ID 1 now means the local property below and no longer
    // mLevel. The fixture's own properties are not used after this.
    DM_PropertyTestSupport::ResetProcessState();
    // The flag is read when a property registers, so it is on just while this one is constructed.
    DM_PropertyBase::SetRegisterAsPreviewable(true);
    DM_Property<bool> mute; // ID 1
    DM_PropertyBase::SetRegisterAsPreviewable(false);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, false);

    // The invert changes the online value alone: the previewed value stays false, and the preview
    // mode is the same afterwards.
    Apply(Message(1, eClientRequestKind_Invert, nullptr, 0, true));
    EXPECT_TRUE(mute.GetOnlineValue());
    EXPECT_FALSE(mute.GetValue());
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Preview);

    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, false);
    Apply(ValueMessage(1, eClientRequestKind_Set, true, true));
    EXPECT_TRUE(mute.GetValue());
}

TEST_F(DM_RequestReaderTest, FaultyMessagesAreDroppedAndTheNextIsApplied)
{
    // IDs run from 1 to this count, so count + 1 is the first one that names no property.
    const uint32_t count = DM_PropertyBase::GetPropertyCount();
    // Each message has one fault, and the report is a piece of the failed check's text, which
    // shows that the intended check refused it. Kind 14 lies just past the text kind, 13. The text
    // "\4abc" has a mask but no zero byte, and a strip of type 0 counts as none even with index 5.
    struct Case
    {
        const char* name;
        std::vector<char> message;
        const char* report;
    } cases[] = {
        {"3 bytes", {1, 0, 0}, "inBuffer->GetUsedSize() >= sizeof(DM_Client2ServerMsg)"},
        {"ID 0", ValueMessage(0, 1, int32_t(1)), "inPropertyID >= 1"},
        {"ID beyond", ValueMessage(count + 1, 1, int32_t(1)), "inPropertyID >= 1"},
        {"kind 0", ValueMessage(1, 0, int32_t(1)), "false"},
        {"kind 14", ValueMessage(1, 14, int32_t(1)), "false"},
        {"short value", Message(1, 1, "\1\0", 2), "GetValueSize()"},
        {"long value", ValueMessage(1, 2, int64_t(1)), "GetValueSize()"},
        {"invert with a body", Message(1, 7, "\1", 1), "inSize == headerSize"},
        {"short step", Message(3, 8, "\1\0", 2), "kStepEncoderSize"},
        {"short strip body", Message(3, 9, "\1\0\1\1", 4), "kStripControlSize"},
        {"text without end", Message(1, 13, "\4abc", 4), "memchr"},
        {"text without body", Message(1, 13, "\4", 1), "kMinimumTextSize"},
        {"step of no control", ValueMessage(1, 8, int32_t(1)), "control != nullptr"},
        {"strip type none", StripMessage(3, 9, DM_StripType::Make(0, 5), 1), "!stripType.IsNone()"},
    };
    int32_t next = 100;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Taken before the message is applied, so that Since() returns the log of this case alone.
        KtLog::Mark mark;
        Kt::gEvents.clear();
        Apply(c.message);
        EXPECT_TRUE(Kt::gEvents.empty());
        // The faulty message must leave what the previous case set. In the first case next is 100
        // and nothing was set yet, so the initial 10 is expected; in the second next is 101 and
        // 100 is expected.
        EXPECT_EQ(mLevel.GetValue(), next - 1 < 100 ? 10 : next - 1);
        EXPECT_THAT(mark.Since(), HasSubstr(c.report));
        Apply(ValueMessage(1, eClientRequestKind_Set, next));
        EXPECT_EQ(mLevel.GetValue(), next);
        ++next;
    }
}

TEST_F(DM_RequestReaderTest, EncoderStepsAndStripControlsGoToTheirOwners)
{
    Apply(ValueMessage(3, eClientRequestKind_StepEncoder, int32_t(-4)));
    EXPECT_EQ(mGain.GetValue(), -4);
    // The encoder step above logged an event of its own, which would otherwise lead the list
    // compared below.
    Kt::gEvents.clear();
    DM_StripType first = DM_StripType::Make(1, 0);
    Apply(StripMessage(3, eClientRequestKind_StepStripControl, first, -2));
    Apply(StripMessage(3, eClientRequestKind_SetStripControlRelative, first, 7));
    Apply(StripMessage(3, eClientRequestKind_SetStripControlAbsolute, first, 8));
    // 0x101 is 257 as an integer, but the bool request must deliver it as plain true, logged as
    // value=1.
    Apply(StripMessage(3, eClientRequestKind_SetStripBoolControl, first, 0x101));
    EXPECT_EQ(Kt::gEvents, (Events{"step sel=1 links=0 strip=256 id=3 type=42 value=-2",
                                   "relative sel=1 links=0 strip=256 id=3 type=42 value=7",
                                   "absolute sel=1 links=0 strip=256 id=3 type=42 value=8",
                                   "bool sel=1 links=0 strip=256 id=3 type=42 value=1"}));
}

// A reader without a console for strip controls drops kinds 9 to 12 with a report.
TEST_F(DM_RequestReaderTest, StripControlsWithoutAConsoleAreDropped)
{
    for (uint32_t kind = eClientRequestKind_StepStripControl;
         kind <= eClientRequestKind_SetStripBoolControl; ++kind)
    {
        const std::vector<char> message = StripMessage(3, kind, DM_StripType::Make(1, 0), 5);
        // Built by hand because Apply always passes mStrips, and this test needs a null pointer
        // there. The message itself is well formed, so the missing console is the one reason to
        // drop it.
        IPC_Buffer buffer(static_cast<int32_t>(message.size() + 1));
        std::memcpy(buffer.Data(), message.data(), message.size());
        buffer.SetUsedSize(static_cast<int32_t>(message.size()));
        KtLog::Mark mark;
        DM_ApplyClientRequest(&buffer, nullptr);
        EXPECT_THAT(mark.Since(), HasSubstr("inStripControls != nullptr")) << kind;
        EXPECT_EQ(mGain.GetValue(), 0) << kind;
    }
}

TEST_F(DM_RequestReaderTest, TextsGoLocallyOrToTheClientsOfTheirMask)
{
    // The behavior logs the texts that reach the property locally as "local:" and the text, while
    // the fake sender logs "T" and the mask.
    mMute.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<bool>("local"));
    Apply(TextMessage(2, 0x01, "here"));
    Apply(TextMessage(2, 0x04, "gui"));
    EXPECT_EQ(Kt::gEvents, (Events{"local:here", "T4"}));
    // The client's terminator ends the text; the message carries one zero byte after it.
    ASSERT_EQ(mWorld.mSender.mMessages.size(), 1u);
    // The length 4 takes in the literal's own zero, so a second terminator or a missing one would
    // fail.
    EXPECT_EQ(std::string(mWorld.mSender.mMessages[0].mBytes.begin(),
                          mWorld.mSender.mMessages[0].mBytes.end()),
              std::string("gui", 4));
}

// A connection may address the data model and its own client only: any other receiver, a bit
// that names none, or a mask byte that a client widened with its sign, refuses the text whole.
TEST_F(DM_RequestReaderTest, ATextInAnotherClientsNameIsRefusedAndTraced)
{
    mMute.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<bool>("local"));
    // This connection may use bits 0x01 and 0x04. 0x15 holds both plus 0x10, and is still refused
    // whole: neither the local behavior nor the GUI gets the text.
    for (int8_t mask : {int8_t(0x10), int8_t(0x15), int8_t(0x21), int8_t(-1)})
    {
        SCOPED_TRACE(int(mask));
        KtLog::Mark mark;
        Apply(TextMessage(2, mask, "forged"));
        EXPECT_TRUE(Kt::gEvents.empty());
        EXPECT_THAT(mark.Since(), HasSubstr("Refused a text on property 2"));
    }
    EXPECT_TRUE(mWorld.mSender.mMessages.empty());
    // The same mask from the automatic-test program's own connection goes through.
    Apply(TextMessage(2, 0x11, "trace"), kClientMask_DataModel | kClientMask_AutoTest);
    // 0x11 names both the program and the data model, so the text goes out once and is also
    // handled locally, in that order.
    EXPECT_EQ(Kt::gEvents, (Events{"T16", "local:trace"}));
}

TEST_F(DM_RequestReaderTest, WrappingStepsOfAnySizeLandOnASnapshot)
{
    struct Snapshots : DM_IF_SharedConsole
    {
        int32_t GetNumberSnapshots() const override { return 5; }
    } snapshots;
    DM_IF_SharedConsole::sConsole = &snapshots;
    // Six steps back from snapshot 1 of 5 make -5, which needs two turns of five to land on 5;
    // adding five just once would leave 0.
    mSnapshot.SetStoredValue({1});
    Apply(ValueMessage(5, eClientRequestKind_Multiply, DM_SnapshotTarget{-6}));
    EXPECT_EQ(mSnapshot.GetValue().mValue, 5);
    // The pointer refers to a local object and must be cleared before that goes out of scope. The
    // check above is an EXPECT, which lets the test reach this line even when it fails; an ASSERT
    // would return first.
    DM_IF_SharedConsole::sConsole = nullptr;
}
} // namespace
