// The value types that the GUI and the data model agree on, as the GUI's catalogue gives them:
// each has a compiled property, its width, a request of the header and exactly the width's bytes,
// and a raw setter that takes exactly the width.
#include "Mixcore/Public/DM_PropertySystem/DM_EngineValueTypes.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace
{
// The catalogue: every value type with its width.
#define KT_CATALOGUE(X)                                                                            \
    X(int32_t, 4)                                                                                  \
    X(uint32_t, 4)                                                                                 \
    X(EMainBus, 4)                                                                                 \
    X(ESelectButtonMode, 4)                                                                        \
    X(EInsertSlot, 4)                                                                              \
    X(EAlertControl, 4)                                                                            \
    X(EModuleControl, 4)                                                                           \
    X(EFX_EffectState, 4)                                                                          \
    X(DM_EffectPatch, 4)                                                                           \
    X(DM_ExternalSource, 4)                                                                        \
    X(DM_TargetEffectPage, 4)                                                                      \
    X(EEQControlType, 4)                                                                           \
    X(DM_31BandEQsAssigned, 4)                                                                     \
    X(DM_FOHPSUStatus, 4)                                                                          \
    X(ETolvaConnectionState, 4)                                                                    \
    X(ECoreControlMode, 4)                                                                         \
    X(ESoloOperationType, 4)                                                                       \
    X(DM_TimeCode, 4)                                                                              \
    X(ETapTempoFormat, 4)                                                                          \
    X(DM_SnapshotDataTypeScope, 4)                                                                 \
    X(DM_SnapshotTarget, 4)                                                                        \
    X(ELurrenChannelFormat, 4)                                                                     \
    X(ELurrenInputSource, 4)                                                                       \
    X(EStageIOCard, 4)                                                                             \
    X(EGUIActivePage, 4)                                                                           \
    X(EPreviewMode, 4)                                                                             \
    X(EMTCGenerateState, 4)                                                                        \
    X(ESE_State, 4)                                                                                \
    X(EEffectSettingCommand, 4)                                                                    \
    X(EDiagnosticType, 4)                                                                          \
    X(EFaderTest, 4)                                                                               \
    X(EGroupRoutingIndicatorsMode, 4)                                                              \
    X(EFX_RackState, 4)                                                                            \
    X(ESwitchLEDBehavior, 4)                                                                       \
    X(EStageIOCardLocation, 4)                                                                     \
    X(ELumoProcess, 4)                                                                             \
    X(ESnakeControl, 4)                                                                            \
    X(DM_DaskelStatus, 4)                                                                          \
    X(EFanStatus, 4)                                                                               \
    X(EHWMonitoringDevice, 4)                                                                      \
    X(DM_StageStatus, 4)                                                                           \
    X(EBicolorLED, 4)                                                                              \
    X(EBankSafeType, 4)                                                                            \
    X(EExtIntControlType, 4)                                                                       \
    X(bool, 1)                                                                                     \
    X(unsigned char, 1)                                                                            \
    X(DM_SINGLE_ARG(Cmn_SimpleBitMask<8, unsigned char>), 1)                                       \
    X(DM_StripTypeAndSide, 2)                                                                      \
    X(DM_SelectionRequest, 2)                                                                      \
    X(DM_SoloRequest, 2)                                                                           \
    X(DM_PatchBayIO, 2)                                                                            \
    X(uint16_t, 2)                                                                                 \
    X(DM_StripType, 2)                                                                             \
    X(SModuleStateInformation, 16)                                                                 \
    X(DM_ObservedControlInfo, 48)                                                                  \
    X(DM_Name<16>, 16)                                                                             \
    X(DM_Command, 20)                                                                              \
    X(DM_Name<64>, 64)                                                                             \
    X(DM_Name<31>, 31)                                                                             \
    X(DM_SnapshotStripScope, 24)                                                                   \
    X(DM_XFade, 16)                                                                                \
    X(DM_ConfirmedCommand, 24)                                                                     \
    X(DM_SnapshotRecallSafe, 1284)                                                                 \
    X(DM_OutputAssignments, 640)                                                                   \
    X(SStageIOCardLocation, 8)                                                                     \
    X(DM_Name<300>, 300)                                                                           \
    X(DM_FaderBankingInfo, 112)                                                                    \
    X(uint64_t, 8)                                                                                 \
    X(DM_StripOutputAssignCommand, 16)                                                             \
    X(DM_SINGLE_ARG(DM_ObservedControlValue<6, 31>), 48)                                           \
    X(DM_SINGLE_ARG(DM_ObservedControlValue<31, 31>), 72)                                          \
    X(DM_StoreCommand, 272)                                                                        \
    X(FX_EffectTypeID, 12)                                                                         \
    X(DM_FXCards, 4108)                                                                            \
    X(DM_Name<8>, 8)                                                                               \
    X(CME_ConfigDescriptor, 36)                                                                    \
    X(CME_HWEnvironment, 24)                                                                       \
    X(DM_Name<256>, 256)                                                                           \
    X(SStageModulesPresent, 10)                                                                    \
    X(DM_FOHUnitsLayout, 36)                                                                       \
    X(DM_FOHCS, 120)                                                                               \
    X(DM_InputStripLayout, 196)                                                                    \
    X(DM_SINGLE_ARG(SStageCards<PStageRackCards>), 48)                                             \
    X(DM_SINGLE_ARG(SStageCards<PBrel48Cards>), 20)                                                \
    X(SBrel48SlotConnections, 20)                                                                  \
    X(CME_SnakeDescription, 56)                                                                    \
    X(CME_JessekStatus, 12)                                                                        \
    X(CME_Brel48Status, 12)                                                                        \
    X(CME_LurrenStatus, 8)                                                                         \
    X(CME_MainIOStatus, 8)                                                                         \
    X(DM_CustomBank, 114)                                                                          \
    X(DM_Range, 8)

// Each entry becomes "+1" and its arguments are dropped, so a list of types turns into a sum that
// the compiler can work out.
#define KT_COUNT(inType, inSize) +1
// A new value type needs an entry in the catalogue, one in a list summed below, and a new total in
// the assertion. The leading 0 keeps the expression valid even for an empty list.
constexpr int kCatalogued = 0 KT_CATALOGUE(KT_COUNT);
constexpr int kCompiled = 0 DM_NUMBER_VALUE_TYPES(KT_COUNT) DM_ENUM_VALUE_TYPES(KT_COUNT)
    DM_STRUCTURE_VALUE_TYPES(KT_COUNT) DM_ENGINE_VALUE_TYPES(KT_COUNT);
// Every catalogued type has its property compiled (else this file does not link), and nothing more
// is compiled than the catalogue names.
static_assert(kCatalogued == 92 && kCompiled == kCatalogued);

// Check does the part that needs the type T: it builds the property, the raw bytes and the
// expected value. CheckTravel then runs the shared steps on the untyped base: refuse wrong sizes,
// accept the right one, then send a request and compare its bytes.
class DM_ValueTypeCatalogueTest : public testing::Test
{
protected:
    // The members are built before this body runs, so mWorld has already reset the process state
    // when the writer is installed. Installing the writer ahead of that reset would leave it open
    // to being cleared again.
    DM_ValueTypeCatalogueTest() { DM_PropertyBase::SetRequestWriter(&mWriter); }

    // The checks of one type; what depends on the type comes in through the property's own
    // calls, so that the checks are compiled once rather than once for each of the types.
    struct TypeCalls
    {
        // This gives the address of the stored value, not of a copy, because CheckTravel checks
        // the alignment of that storage as well as its bytes.
        const void* (*mValue)(const DM_PropertyBase& inProperty);
        // This requests the value that the property already holds, so the bytes sent can be
        // compared with the value just stored.
        bool (*mRequestOwnValue)(const DM_PropertyBase& inProperty);
    };

    // inWidth comes from the catalogue and is compared with sizeof(T) first. The later steps copy
    // and compare inWidth bytes of T objects, so a width larger than the type would read and write
    // past them.
    template <class T> void Check(const char* inName, size_t inWidth)
    {
        SCOPED_TRACE(inName);
        EXPECT_EQ(sizeof(T), inWidth);
        DM_Property<T> property;
        // The behaviour adds "seen" to gEvents when it is called, which gives CheckTravel an event
        // to count when a payload is accepted.
        auto* seen = new Kt::Kt_RecordingBehavior<T>("seen");
        property.AddValueChangedBehavior(seen);
        // Clearing comes after the property and its behaviour are set up, so that only events
        // caused by the payloads are counted.
        Kt::gEvents.clear();

        // Byte 1 is a valid bool and a valid byte of every other type.
        const std::vector<uint8_t> raw(inWidth + 1, 1);
        const T before = property.GetValue();
        // The raw bytes arrive through the type's own copy, which leaves out the padding of
        // types such as the effect cards, and within the type's own range (the banking
        // record's counts).
        T fromWire;
        // This fills every byte of the object with 1, padding included, as a payload would. The
        // assignment to expected then decides which of those bytes are carried over.
        std::memcpy(static_cast<void*>(&fromWire), raw.data(), inWidth);
        // The object is built first and assigned afterwards, so bytes that the type's assignment
        // skips keep what they had from construction instead of the 1s of the payload.
        T expected;
        expected = fromWire;
        // The requires expression is true only for types that have a KeepInRange member. For the
        // others the call is discarded and not compiled, so one template serves both kinds.
        if constexpr (requires { expected.KeepInRange(); })
            expected.KeepInRange();
        // Lambdas without captures convert to plain function pointers, which lets the untyped
        // CheckTravel reach typed calls. The casts inside are valid only because these calls are
        // passed along with a property of the same T.
        const TypeCalls calls{
            [](const DM_PropertyBase& inProperty) -> const void*
            { return &static_cast<const DM_Property<T>&>(inProperty).GetConstRef(); },
            [](const DM_PropertyBase& inProperty)
            {
                const auto& typed = static_cast<const DM_Property<T>&>(inProperty);
                return typed.RequestValue(typed.GetValue());
            }};
        // The addresses of before and expected point to locals of this function, which is enough
        // because CheckTravel uses them only during the call.
        CheckTravel(property, calls, raw, &before, &expected, alignof(T) == 8);
    }

    // inRaw must hold one byte more than the width, and inBefore and inExpected must each point to
    // at least width bytes. The order matters: the refused payloads come first, while the property
    // still holds inBefore, and the request comes last, when it holds inExpected.
    void CheckTravel(DM_PropertyBase& ioProperty, const TypeCalls& inCalls,
                     const std::vector<uint8_t>& inRaw, const void* inBefore,
                     const void* inExpected, bool inAligned8)
    {
        const size_t width = inRaw.size() - 1;
        // A payload a byte short or long is refused (the report is filtered to its first time).
        for (size_t size : {width - 1, width + 1})
            ioProperty.SetFromRaw(inRaw.data(), static_cast<int32_t>(size), false, true);
        // A refused payload must leave no trace: no event is recorded, and the stored bytes still
        // equal the value from before.
        EXPECT_TRUE(Kt::gEvents.empty());
        EXPECT_EQ(std::memcmp(inCalls.mValue(ioProperty), inBefore, width), 0);
        ioProperty.SetFromRaw(inRaw.data(), static_cast<int32_t>(width), false, true);
        // One accepted payload gives one event in total. A second event, for example a message to
        // the clients or a change count, would fail here, since the fakes share this list.
        EXPECT_EQ(Kt::gEvents.size(), 1u);
        EXPECT_EQ(std::memcmp(inCalls.mValue(ioProperty), inExpected, width), 0);
        // The 64-bit types are read 8-byte aligned in both processes.
        if (inAligned8)
        {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(inCalls.mValue(ioProperty)) % 8, 0u);
        }

        // One test runs all the types through the same writer, so the previous type's request has
        // to go before this one is counted.
        mWriter.mMessages.clear();
        // The result is false although the fake writer's Send answers true, so whether the request
        // went out is judged from the recorded messages and not from this result.
        EXPECT_FALSE(inCalls.mRequestOwnValue(ioProperty));
        // This is an ASSERT because the next line reads element 0. A failure leaves only this
        // function, so the remaining types are still checked.
        ASSERT_EQ(mWriter.mMessages.size(), 1u);
        const std::vector<uint8_t>& message = mWriter.mMessages[0];
        // A 4-byte header is followed by the value, so a DM_Range request is 4 + 8 = 12 bytes. A
        // wrong length has to stop here, because the reads below rely on it.
        ASSERT_EQ(message.size(), 4 + width);
        uint32_t header = 0;
        std::memcpy(&header, message.data(), sizeof(header));
        // The property's ID is combined with bit 24, which marks the request: an ID of 5 would
        // give 0x01000005.
        EXPECT_EQ(header, ioProperty.GetPropertyID() | 0x01000000u);
        // The value is compared with inExpected and not with the raw bytes, because the stored
        // value can differ from the payload in padding or after being brought into range.
        EXPECT_EQ(std::memcmp(message.data() + 4, inExpected, width), 0);
    }

    Kt::Kt_PropertyWorld mWorld;
    // The property system is given this object's address, so the writer is a fixture member and
    // lives through the whole test body.
    Kt::Kt_RecordingWriter mWriter;
};

TEST_F(DM_ValueTypeCatalogueTest, EveryTypeTravelsWithExactlyItsWidth)
{
// The # operator takes the argument as written, so types with a comma appear in the trace with
// their DM_SINGLE_ARG wrapper, while the template argument uses the expanded type.
#define KT_CHECK(inType, inSize) Check<inType>(#inType, inSize);
    KT_CATALOGUE(KT_CHECK)
    static_assert(alignof(DM_XFade) == 8 && alignof(uint64_t) == 8);
}

// The bytes of inValue with a 2 in each flag's byte, as an outside sender may put there, read
// through a property: each flag is stored as a byte of 1 (a byte of 2 read as a bool is undefined,
// and ends a sanitizer build).
template <class T, class... Flags>
void ExpectFlagBytesStoredAsTrue(const T& inValue, Flags T::*... inFlags)
{
    // The offset is the distance in bytes between the member and the start of the same object. The
    // parameter type accepts only bool members, so passing any other kind of member does not
    // compile.
    const auto offsetOf = [&](bool T::*inFlag)
    {
        return static_cast<size_t>(reinterpret_cast<const char*>(&(inValue.*inFlag)) -
                                   reinterpret_cast<const char*>(&inValue));
    };
    // The bytes start as a copy of a valid object, so apart from the flags the payload holds
    // values that the type itself produced.
    std::vector<uint8_t> raw(sizeof(T));
    std::memcpy(raw.data(), static_cast<const void*>(&inValue), sizeof(T));
    // The member pointers expand into a list of offsets. At least one flag is needed, because a
    // range-for can't deduce its type from an empty list.
    for (const size_t offset : {offsetOf(inFlags)...})
        raw[offset] = 2;
    DM_Property<T> property;
    // The size is exactly sizeof(T), since a payload of another length would be refused and the
    // flags would then keep their old bytes.
    property.SetFromRaw(raw.data(), static_cast<int32_t>(sizeof(T)), false, false);
    // The stored object is read as bytes and not through its bool members, so a 2 that was kept
    // would show up as 2 in the comparison.
    const auto* stored = reinterpret_cast<const uint8_t*>(&property.GetConstRef());
    for (const size_t offset : {offsetOf(inFlags)...})
        EXPECT_EQ(stored[offset], 1u) << "flag byte at " << offset;
}

// Each type has its own block, which ends its trace before the next one starts and lets the short
// alias be used again.
TEST_F(DM_ValueTypeCatalogueTest, FlagBytesFromOutsideAreStoredAsTrue)
{
    {
        SCOPED_TRACE("output assignment command");
        using C = DM_StripOutputAssignCommand;
        // In this command the two flags are at bytes 8 and 12, so the payload carries a 2 in each
        // of those places and zeros or defaults elsewhere.
        ExpectFlagBytesStoredAsTrue(C{}, &C::mDirectOut, &C::mMonitorBus);
    }
    {
        SCOPED_TRACE("configuration");
        using C = CME_ConfigDescriptor;
        // The flags are listed by hand, so a flag added to the type is covered only once it is
        // named here.
        ExpectFlagBytesStoredAsTrue(C{}, &C::mLCRNotLRMPanning, &C::mEnableStage2,
                                    &C::mEnableOrvend2, &C::mOrvend2MirrorsOrvend1,
                                    &C::mUseOrvend1ForVSC, &C::mUseOrvend2ForVSC);
    }
    {
        SCOPED_TRACE("hardware environment");
        using E = CME_HWEnvironment;
        // All seven flags are set to 2 in one payload, and the offset in the failure text tells
        // which of them was stored wrongly.
        ExpectFlagBytesStoredAsTrue(E{}, &E::mJessek1Present, &E::mJessek2Present,
                                    &E::mMADI1Present, &E::mMADI2Present, &E::mBrel48APresent,
                                    &E::mBrel48BPresent, &E::mTN48MainIOPresent);
    }
}
} // namespace
