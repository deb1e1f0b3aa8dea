// The set-up parts of the show document: the devices, the input gains and the fixed arrays of the
// stage inputs and cards, the rack's routing, the output routing, the graphic EQs, the events, the
// miscellaneous settings, the input strip layout and the recall-safe grid.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Mixcore/Public/Strips/DM_StripQueries.h"
#include "Mixcore/Public/Strips/DM_StripSections.h"
#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentFields.h"
#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentParts.h"
#include "Shared/LS_ShowFile.h"
#include "Shared/LS_Startel.h"

#include <algorithm>
#include <optional>

namespace
{
// Inputs 1 to 96 have a gain, a pad and a phantom power switch each. The count drives both the
// loops and the record size, so it is part of the document's layout.
constexpr uint32_t kStageInputs = 96;
constexpr uint32_t kSetupLayoutPlaces = 96;
// Inputs 97 to 161, with gains only: index i is input 97 + i, so index 0 is input 97 and index 64
// is input 161.
constexpr int32_t kOtherInputs = 65;
// Input 105, the ninth of the inputs after the stage inputs, is stored last.
constexpr int32_t kInput105 = 105 - 97;
// Fixes the length of each stored EQ record as well as the loop count behind it; another value
// changes the document's layout.
constexpr int32_t kBandsPerEQ = cNumberBandsIn31BandEQ;
constexpr int32_t kMiscFlags = cDM_MiscSettingCount;
// The tap tempo in beats per minute (0) or milliseconds (1).
constexpr int32_t kTapTempoFormatFirst = 0;
// The two bounds are the range check on the stored format in DM_ReadMiscSettings, where a word
// outside 0 to 1 is refused.
constexpr int32_t kTapTempoFormatLast = 1;
// Card words of a stage rack: the first six slots hold input cards.
constexpr int32_t kInputCardSlots = 6;
// A detected card code outside 1 to 11 is taken as no known card, and CardsDiffer does not compare
// that slot.
constexpr int32_t kMaxCardType = 11;

// ---- Devices

template <class T> void PutRecord(St_Storage& outStorage, const char* inKey, const T& inValue)
{
    // The value is stored as one record of sizeof(T) bytes, so the size of T is part of the file
    // format. When T grows or shrinks, TakeRecord refuses the records already saved under the same
    // key.
    DM_DocumentWriter(outStorage, inKey, sizeof(T)).Record(inValue);
}

// A record of exactly its size; false when missing or of another size.
template <class T> bool TakeRecord(const St_Storage& inStorage, const char* inKey, T& outValue)
{
    // The size is tested before anything is read, so a missing or differently sized record leaves
    // outValue as the caller set it. TakeRecordOrDefault depends on this.
    DM_DocumentReader reader(inStorage, inKey);
    return reader.GetRemaining() == sizeof(T) && reader.Record(outValue);
}

// The property is set in either case: to the stored record, or to the default when the record is
// missing or of another size. Use plain TakeRecord where the console's present value must survive
// a missing record.
template <class T>
void TakeRecordOrDefault(const St_Storage& inStorage, const char* inKey, const T& inDefault,
                         DM_Property<T>& outProperty)
{
    // Filled with the default first, because the result of TakeRecord is not looked at below: a
    // refused record simply leaves the default in place.
    T value = inDefault;
    TakeRecord(inStorage, inKey, value);
    outProperty.RequestSetValue(value);
}

// The stand-alone editor takes the show's hardware as it stands.
void ReadStandAloneDevices(DM_ServerConsole& ioConsole, const St_Storage& inDevices)
{
    // The units and their count are two records that describe one layout, so the layout is
    // requested only when both were read. With one of them missing the present layout stays.
    DM_FOHUnitsLayout units;
    int32_t sidecars = 0;
    if (TakeRecord(inDevices, kP_STORAGE_FOH_UNITS, units.mUnits) &&
        TakeRecord(inDevices, kP_STORAGE_SIDECAR_LAYOUT, sidecars))
    {
        // The count is read into a plain int32 and copied in, matching the separate record that
        // DM_WriteDevices makes of mCount.
        units.mCount = sidecars;
        ioConsole.mFOHUnitsLayout.RequestSetValue(units);
    }
    // The surface is replaced only by a type inside the known range that differs from the present
    // one. A show for the same surface therefore does not rebuild its layout, and an unknown type
    // leaves the console as it is.
    if (const St_Int32* type = inDevices.FindElement<St_Int32>(kP_STORAGE_CONSOLE_TYPE))
        if (type->mValue >= eControlSurfaceType_Kestro &&
            type->mValue <= eControlSurfaceType_TN48 &&
            type->mValue != ioConsole.mConsoleType.GetValue().mCSType)
        {
            DM_FOHCS surface;
            surface.mCSType = type->mValue;
            // The layout is derived from the kind, not read from the show, and must be filled in
            // before the surface is requested as one value.
            DM_FOHUnitsLayout::SetForConsoleKind(surface.mLayout, surface.mCSType);
            ioConsole.mConsoleType.RequestSetValue(surface);
        }
    SStageModulesPresent modules;
    if (TakeRecord(inDevices, kP_STORAGE_STAGE_1_UNITS, modules))
        ioConsole.mStageUnits[0].RequestSetValue(modules);
    else
    {
        // Without a stage 1 record of the exact size, the older key is tried. It holds one byte
        // per module and may be shorter than today's array.
        DM_DocumentReader legacy(inDevices, kP_STORAGE_STAGE_UNITS);
        const uint64_t size = legacy.GetRemaining();
        // The upper bound keeps the byte loop inside mModules; a longer record is ignored
        // altogether and stage 1 keeps its modules.
        if (legacy.IsPresent() && size <= sizeof(modules.mModules))
        {
            // A fresh value, so modules past the end of a short record keep their defaults. With a
            // record of 4 bytes, modules 0 to 3 come from the show and the rest from the
            // constructor.
            SStageModulesPresent older;
            for (uint64_t i = 0; i < size; ++i)
                legacy.Byte(older.mModules[i]);
            ioConsole.mStageUnits[0].RequestSetValue(older);
        }
    }
    // Stage 2 has no older key to fall back on: without its own record it keeps the modules it
    // has.
    if (TakeRecord(inDevices, kP_STORAGE_STAGE_2_UNITS, modules))
        ioConsole.mStageUnits[1].RequestSetValue(modules);
    // Six input cards of the first kind, an output card of the second, five empty slots.
    const SStageCards<PStageRackCards> rackCards{{1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0}};
    TakeRecordOrDefault(inDevices, kP_STORAGE_STAGE_1_CARDS, rackCards, ioConsole.mStageCards[0]);
    TakeRecordOrDefault(inDevices, kP_STORAGE_STAGE_2_CARDS, rackCards, ioConsole.mStageCards[1]);
    // When the show has no record of the slot connections, they go back to the default-constructed
    // set rather than staying as they were.
    TakeRecordOrDefault(inDevices, kP_STORAGE_BREL48_SLOT_CONNECTIONS, SBrel48SlotConnections{},
                        ioConsole.mBrel48SlotConnections);
    TakeRecordOrDefault(inDevices, kP_STORAGE_MIX_RACK_STAGE_CARDS,
                        SStageCards<PBrel48Cards>{{7, 7, 7, 8, 0}},
                        ioConsole.mMixRackStageCards[0]);
    // A missing flag leaves the present state alone, unlike the cards above, which fall back to
    // defaults.
    if (const St_Bool* present = inDevices.FindElement<St_Bool>(kP_STORAGE_FOHAE_PRESENT))
        ioConsole.mFOHAEPresent.RequestSetValue(present->mValue);
    if (const St_Bool* present = inDevices.FindElement<St_Bool>(kP_STORAGE_DASKEL_PRESENT))
    {
        DM_DaskelStatus status = ioConsole.mDaskelStatus.GetValue();
        // Only the byte at bits 16 to 23 is replaced, and the other status bits stay. For example
        // 0x00230005 becomes 0x00010005 when the unit is present and 0x00000005 when it is not.
        // DM_WriteDevices tests the same byte.
        status.mValue = (status.mValue & ~0xFF0000u) | (present->mValue ? 0x10000u : 0u);
        ioConsole.mDaskelStatus.RequestSetValue(status);
    }
    // Called last, once the units and the surface type, which come from separate records, have
    // both been requested.
    ioConsole.CheckFOHUnitsLayout();
}

// A stored input card that differs from the card the console found in its slot.
template <class TCards>
bool CardsDiffer(const St_Storage& inDevices, const char* inKey, const TCards& inDetected)
{
    TCards stored;
    // A show without this record, or with one of another size, says nothing about the cards, so it
    // counts as no difference and raises no alert.
    if (!TakeRecord(inDevices, inKey, stored))
        return false;
    // The comparison stops after six slots, or at the end of a shorter card array, so the output
    // cards of a stage rack are not compared.
    const int32_t slots = std::min<int32_t>(kInputCardSlots, std::size(stored.mCards));
    for (int32_t slot = 0; slot < slots; ++slot)
    {
        const int32_t detected = inDetected.mCards[slot];
        // Both sides must name a card. Stored 1 against detected 2 is a difference; stored 0
        // against 2, or stored 1 against an empty slot (0), is not.
        if (stored.mCards[slot] != 0 && detected > 0 && detected <= kMaxCardType &&
            stored.mCards[slot] != detected)
            return true;
    }
    return false;
}

// ---- Inputs

template <class TControl, size_t N>
void WriteGainArray(St_Storage& outDocument, const char* inKey, const TControl (&inGains)[N],
                    const char* inCheck)
{
    // The document's array is sized from N, the length of the console's own array, so the stored
    // length follows the console's declaration.
    auto& array = DM_ProvideFixedArray<St_Int32>(outDocument, inKey, N, inCheck);
    for (uint32_t i = 0; i < array.GetSize(); ++i)
        array[i].mValue = inGains[i].GetValue();
}

// When the array is not found, the gains keep their present values; no default is requested here.
// At most the first N stored values are used.
template <class TControl, size_t N>
void ReadGainArray(const St_Storage& inDocument, const char* inKey, TControl (&outGains)[N],
                   const char* inCheck)
{
    if (auto* array = DM_FindFixedArray<St_Int32>(inDocument, inKey, N, inCheck))
        for (uint32_t i = 0; i < N; ++i)
            outGains[i].RequestSetValue((*array)[i].mValue);
}

// The on/off twin of WriteGainArray: the elements are St_Bool instead of St_Int32, so the two
// kinds cannot be read with each other's function.
template <size_t N>
void WriteSwitchArray(St_Storage& outDocument, const char* inKey,
                      const DM_Property<bool> (&inFlags)[N], const char* inCheck)
{
    auto& array = DM_ProvideFixedArray<St_Bool>(outDocument, inKey, N, inCheck);
    for (uint32_t i = 0; i < array.GetSize(); ++i)
        array[i].mValue = inFlags[i].GetValue();
}

// As with the gains, a missing array leaves the switches as they are.
template <size_t N>
void ReadSwitchArray(const St_Storage& inDocument, const char* inKey,
                     DM_Property<bool> (&outFlags)[N], const char* inCheck)
{
    if (auto* array = DM_FindFixedArray<St_Bool>(inDocument, inKey, N, inCheck))
        for (uint32_t i = 0; i < N; ++i)
            outFlags[i].RequestSetValue((*array)[i].mValue);
}

// The arrays of the stage inputs and cards that follow "Input Gains", in the document's order:
// inVisit (key, array, check) for each.
template <class TConsole, class TVisit>
void ForEachStageArray(TConsole& inConsole, bool inWriting, TVisit&& inVisit)
{
    // Builds the text of the size check for each direction. For the first array, writing gives
    // "hdxInputGains.GetSize() == cMaxNumberStageInputs" and reading gives
    // "hdxInputGains->GetSize() >= cMaxNumberStageInputs".
    const auto check = [inWriting](const char* inName, const char* inSize)
    {
        return Cmn_String(inName) + (inWriting ? ".GetSize() == " : "->GetSize() >= ") + inSize;
    };
    // Saving and loading both go through this list, so an array added here is written and read
    // under the same key. The position of a call sets the order of the arrays on saving.
    inVisit(kP_STORAGE_JESSEK_INPUT_GAINS, inConsole.mJessekInputGains,
            check("hdxInputGains", "cMaxNumberStageInputs"));
    inVisit(kP_STORAGE_DIGITAL_STAGE_INPUT_GAINS, inConsole.mDigitalStageInputGains,
            check("digitalStageInputGains", "cMaxNumberStageInputs"));
    inVisit(kP_STORAGE_MIC_PRE_GAINS_UPON_ENTERING_JESSEK_MODE, inConsole.mMicPreGainsKept,
            check("micPreGainsUponEnteringJessekMode", "cMaxNumberStageInputs"));
    inVisit(kP_STORAGE_DIGITAL_STAGE_INPUT_GAINS_UPON_ENTERING_JESSEK_MODE,
            inConsole.mDigitalStageInputGainsKept,
            check("digitalStageInputGainsUponEnteringJessekMode", "cMaxNumberStageInputs"));
    // From here on some arrays are counted by card or by pair rather than by input. The visitor
    // takes the length from the array itself, so only the check text has to name the right
    // constant.
    inVisit(kP_STORAGE_STAGE_INPUT_CARD_TYPE_UPON_ENTERING_JESSEK_MODE,
            inConsole.mStageInputCardKindsKept,
            check("stageInputCardTypeUponEnteringJessekMode", "cMaxNumberStageInputCards"));
    inVisit(kP_STORAGE_QEL_AES_PAIR_SRC_DEFEAT, inConsole.mAESPairSRCDefeat,
            check("aesPairSrcDefeat", "cMaxNumberStageInputPairs"));
    inVisit(kP_STORAGE_QEL_ADAT_SRC_DEFEAT, inConsole.mADATSRCDefeat,
            check("adatSrcDefeat", "cMaxNumberStageInputCards"));
    inVisit(kP_STORAGE_QEL_MODE_ADAT_NOT_AES, inConsole.mADATNotAESMode,
            check("modeAdatNotAES", "cMaxNumberStageInputCards"));
    inVisit(kP_STORAGE_AVIOM_AUTO_LINK, inConsole.mStageAviomAutoLink,
            check("aviomAutoLink", "cMaxNumberStageInputCards"));
    inVisit(kP_STORAGE_AVIOM_LINKED_PAIR, inConsole.mStageAviomLinkedPair,
            check("aviomLinkedPair", "cMaxNumberStageInputPairs"));
}

// One writer and one reader for the two kinds of array.
struct StageArrayWriter
{
    St_Storage& mDocument;
    // Takes the arrays whose elements are stored as integers. Arrays of DM_Property<bool> match
    // this template too, but go to the overload below because it is the more specialised one.
    template <class TControl, size_t N>
    void operator()(const char* inKey, const TControl (&inValues)[N], const Cmn_String& inCheck)
    {
        WriteGainArray(mDocument, inKey, inValues, inCheck.c_str());
    }
    // Without this overload the on/off arrays would fall into the generic one and be stored as
    // St_Int32.
    template <size_t N>
    void operator()(const char* inKey, const DM_Property<bool> (&inFlags)[N],
                    const Cmn_String& inCheck)
    {
        WriteSwitchArray(mDocument, inKey, inFlags, inCheck.c_str());
    }
};
struct StageArrayReader
{
    const St_Storage& mDocument;
    template <class TControl, size_t N>
    void operator()(const char* inKey, TControl (&outValues)[N], const Cmn_String& inCheck)
    {
        ReadGainArray(mDocument, inKey, outValues, inCheck.c_str());
    }
    // Must mirror the overloads of StageArrayWriter: an array written as St_Bool has to be looked
    // up as St_Bool.
    template <size_t N>
    void operator()(const char* inKey, DM_Property<bool> (&outFlags)[N], const Cmn_String& inCheck)
    {
        ReadSwitchArray(mDocument, inKey, outFlags, inCheck.c_str());
    }
};

// S17: how a version of the document lays out the gains of inputs 97-161.
void ReadInputGains(DM_ServerConsole& ioConsole, const St_Storage& inDocument, int32_t inVersion)
{
    // The record has no keys inside, so each value is found only by its position. The reads below
    // must follow the order of DM_WriteInputs exactly.
    DM_DocumentReader reader(inDocument, kP_STORAGE_INPUT_GAINS);
    if (!reader.IsPresent())
        return;
    for (auto& gain : ioConsole.mInputGains)
        reader.Int32(gain);
    // Version 2.6.0 alone kept input 105 in its place.
    const bool inPlace = inVersion == cKestroFileVersion_2_6;
    // Index 8, input 105, is passed over without reading in the other versions, which keeps the
    // rest aligned: the word after input 104 belongs to input 106. Reading it here would shift
    // each later gain, pad and phantom switch.
    for (int32_t input = 0; input < kOtherInputs; ++input)
        if (inPlace || input != kInput105)
            reader.Int32(ioConsole.mOtherInputGains[input]);
    // The pad and the phantom power of one input stand side by side, two bytes per input, not as
    // two separate runs.
    for (uint32_t input = 0; input < kStageInputs; ++input)
    {
        reader.Bool(ioConsole.mPads[input]);
        reader.Bool(ioConsole.mPhantomPowers[input]);
    }
    // In this version input 105 was already read in the loop above, so there is nothing left to
    // take.
    if (inPlace)
        return;
    DM_NonMicPreInputGainControl& gain105 = ioConsole.mOtherInputGains[kInput105];
    // Files before 2.6.1 have no such last word, so the version is tested first and the default
    // requested. The default also serves when the record ends too early.
    if (inVersion < cKestroFileVersion_2_6_1 || !reader.Int32(gain105))
        DM_RequestDefault(gain105);
}

// ---- Rack

constexpr const char* kMainRoutingCheck = "effectsMainRouting.GetSize() == cMaxNumberRackEffects";
constexpr const char* kSideChainCheck =
    "effectsSideChainRouting.GetSize() == cMaxNumberRackEffects";

// A patch whose input is a group means another bus in another bus mode.
bool FedByGroup(const DM_EffectPatch& inPatch)
{
    return inPatch.GetInputStripType().GetType() == eStripType_Output_Group;
}

// Reads the routing of the plug-in slots. A slot whose stored word cannot be used is skipped and
// keeps the patch that DM_ReadRack has reset, while the remaining slots are still read.
void ReadMainRouting(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                     DM_LoadContext& ioContext)
{
    // Remembers which key the words came from, because the two keys hold different formats. The
    // newer key wins when a document has both.
    bool older = false;
    auto* routing = inDocument.FindElement<St_Array<St_Int32>>(kP_STORAGE_EFFECTS_MAIN_ROUTING_2);
    if (routing == nullptr)
    {
        routing = inDocument.FindElement<St_Array<St_Int32>>(kP_STORAGE_EFFECTS_MAIN_ROUTING);
        older = true;
    }
    if (routing == nullptr)
        return;
    // A shorter array leaves the last slots as reset, and a longer one is cut at the rack's size.
    const uint32_t slots = std::min<uint32_t>(routing->GetSize(), cMaxNumberRackEffects);
    for (uint32_t slot = 0; slot < slots; ++slot)
    {
        DM_EffectPatch stored;
        const uint32_t word = static_cast<uint32_t>((*routing)[slot].mValue);
        // The word must be decoded by the format of its key. A word that does not decode is
        // reported through the result flags, which LoadDocument returns to its caller.
        if (older ? !stored.SetFromOldFormat(word, false) : !stored.SetFromRaw(word, false))
        {
            ioContext.mResultFlags |= cLoadDocument_EffectRoutingDropped;
            continue;
        }
        DM_EffectPatch patch;
        // Rack positions count from 1 and mRackSlots from 0: slot 0 is position 1.
        const int32_t rackPos = static_cast<int32_t>(slot) + 1;
        // Moves the stored patch to this console's channels by way of the convertor. The slot is
        // set from the converted patch, not from the stored one.
        if (!DM_ConvertPlugInPatch(stored, ioContext.mConvertor, rackPos, patch))
        {
            ioContext.mResultFlags |= cLoadDocument_EffectRoutingDropped;
            continue;
        }
        // A patch fed by a group is taken over only when the file and the console share the bus
        // mode. Otherwise the slot stays reset, and this case sets no result flag.
        if (!FedByGroup(patch) || ioContext.SameBusMode())
            ioConsole.mRackSlots[slot].mEffectPatch.RequestSetValue(patch);
    }
}

// Unlike the main routing, a source that cannot be decoded or converted sets no result flag. The
// slot keeps its source, which ClearForLoad has already put back to the default during a load.
void ReadSideChainRouting(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                          const DM_LoadContext& inContext)
{
    auto* routing =
        inDocument.FindElement<St_Array<St_Int32>>(kP_STORAGE_EFFECTS_SIDECHAIN_ROUTING);
    if (routing == nullptr)
        return;
    const uint32_t slots = std::min<uint32_t>(routing->GetSize(), cMaxNumberRackEffects);
    for (uint32_t slot = 0; slot < slots; ++slot)
    {
        DM_ExternalSource stored;
        DM_ExternalSource source;
        // The order matters: the conversion looks at the stored source only after it has been
        // decoded.
        if (stored.SetFromRaw(static_cast<uint32_t>((*routing)[slot].mValue), false) &&
            DM_ConvertExternalSource(inContext.mConvertor, stored, source))
            ioConsole.mRackSlots[slot].mExternalSource.RequestSetValue(source);
    }
}

// ---- Output routing

// The users that a show keeps: the strips' main and direct outputs and the monitor bus; the
// others follow from the strips' inserts and the rack's patches.
bool IsKeptOutputUser(const DM_OutputUser& inUser)
{
    // Saving and loading share this test, so a user left out of the document on saving would also
    // be ignored if an older document held it.
    return inUser.IsStripOutput() || inUser.GetUserType() == eOutputUserType_MonitorBus;
}

// A stored user as this console's: a channel moves with the convertor.
bool RemakeOutputUser(const DM_OutputUser& inStored, const DM_MicLineConvertor* inConvertor,
                      DM_OutputUser& outUser)
{
    const ESide storedSide = inStored.IsLeftSide() ? eSide_Left : eSide_Right;
    // The monitor bus names no strip, so it is rebuilt from its side alone, before the strip bits
    // are looked at and without the convertor.
    if (inStored.GetUserType() == eOutputUserType_MonitorBus)
        return outUser.InitAsMonitorBus(storedSide);
    DM_StripType strip;
    // The strip sits in 12 bits from bit 3 up: a raw word of 0x1234 gives 0x246. A word that does
    // not decode, or that names no strip, is refused.
    if (!strip.SetFrom12Bits(static_cast<uint16_t>((inStored.GetRaw() >> 3) & 0xFFF)) ||
        strip.IsNone())
        return false;
    ESide side = storedSide;
    if (strip.GetType() == eStripType_Input_MicLine && inConvertor != nullptr)
    {
        int32_t index = -1;
        bool isLeft = true;
        // The convertor may change the side as well as the channel, so both are taken from it. A
        // channel without a new place makes the function return false, and its output is then not
        // assigned.
        if (!inConvertor->OldToNewStripSide(strip.GetIndex(), inStored.IsLeftSide(), index, isLeft))
            return false;
        strip = DM_StripType(eStripType_Input_MicLine, index);
        side = isLeft ? eSide_Left : eSide_Right;
    }
    // A strip that this console's configuration does not have is refused before outUser is
    // touched. The kind of output, main or direct, is carried over from the stored user.
    return DM_IF_StripQueries::IsAvailable(strip) &&
           outUser.InitAsStripOutput(strip, side,
                                     inStored.GetUserType() == eOutputUserType_DirectOutput);
}
} // namespace

// ---- Devices

void DM_WriteDevices(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    // These values live in a storage of their own inside the document; DM_ReadDevices looks for
    // that storage first and does nothing without it.
    St_Storage& devices = *outDocument.ProvideElement<St_Storage>(kP_STORAGE_DEVICES_CONFIGURATION);
    devices.ProvideElement<St_Int32>(kP_STORAGE_CONSOLE_TYPE)->mValue =
        inConsole.mConsoleType.GetValue().mCSType;
    const DM_FOHUnitsLayout units = inConsole.mFOHUnitsLayout.GetValue();
    // Two records for one layout. ReadStandAloneDevices needs both, so they must stay together.
    PutRecord(devices, kP_STORAGE_FOH_UNITS, units.mUnits);
    PutRecord(devices, kP_STORAGE_SIDECAR_LAYOUT, units.mCount);
    PutRecord(devices, kP_STORAGE_STAGE_1_UNITS, inConsole.mStageUnits[0].GetValue());
    PutRecord(devices, kP_STORAGE_STAGE_2_UNITS, inConsole.mStageUnits[1].GetValue());
    PutRecord(devices, kP_STORAGE_STAGE_1_CARDS, inConsole.mStageCards[0].GetValue());
    PutRecord(devices, kP_STORAGE_STAGE_2_CARDS, inConsole.mStageCards[1].GetValue());
    PutRecord(devices, kP_STORAGE_MIX_RACK_STAGE_CARDS, inConsole.mMixRackStageCards[0].GetValue());
    PutRecord(devices, kP_STORAGE_BREL48_SLOT_CONNECTIONS,
              inConsole.mBrel48SlotConnections.GetValue());
    devices.ProvideElement<St_Bool>(kP_STORAGE_FOHAE_PRESENT)->mValue =
        inConsole.mFOHAEPresent.GetValue();
    // Reads back the byte that ReadStandAloneDevices sets: 0x00010005 shifted by 16 and masked
    // gives 1, so present. Any nonzero value of that byte counts as present.
    devices.ProvideElement<St_Bool>(kP_STORAGE_DASKEL_PRESENT)->mValue =
        ((inConsole.mDaskelStatus.GetValue().mValue >> 16) & 0xFF) != 0;
}

// A console with its hardware keeps the hardware it found: the show's cards only raise the
// input-card alert when they differ from it.
void DM_ReadDevices(DM_ServerConsole& ioConsole, const St_Storage& inDocument)
{
    const St_Storage* devices =
        inDocument.FindElement<St_Storage>(kP_STORAGE_DEVICES_CONFIGURATION);
    if (devices == nullptr)
        return;
    if (LS_Startel::IsStandAlone())
        return ReadStandAloneDevices(ioConsole, *devices);
    // One differing slot is enough; the later racks are not compared once a difference is found.
    const bool differ =
        CardsDiffer(*devices, kP_STORAGE_STAGE_1_CARDS, ioConsole.mStageCards[0].GetValue()) ||
        CardsDiffer(*devices, kP_STORAGE_STAGE_2_CARDS, ioConsole.mStageCards[1].GetValue()) ||
        CardsDiffer(*devices, kP_STORAGE_MIX_RACK_STAGE_CARDS,
                    ioConsole.mMixRackStageCards[0].GetValue());
    if (differ)
        DM_InputCardChangedAlert(ioConsole).RequestSetValue(eAlertControl_OpenUnlessMinimized);
}

// ---- Inputs

void DM_WriteInputs(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    // The size is 4 x (96 + 65) bytes of gains plus 2 x 96 bytes of switches, 836 in all. It must
    // be changed together with the writes below.
    DM_DocumentWriter writer(outDocument, kP_STORAGE_INPUT_GAINS,
                             4 * (kStageInputs + kOtherInputs) + 2 * kStageInputs);
    for (const auto& gain : inConsole.mInputGains)
        writer.Int32(gain);
    // Input 105 is left out here and written after the switches, which is where ReadInputGains
    // expects it for files from 2.6.1 on.
    for (int32_t input = 0; input < kOtherInputs; ++input)
        if (input != kInput105)
            writer.Int32(inConsole.mOtherInputGains[input]);
    for (uint32_t input = 0; input < kStageInputs; ++input)
    {
        writer.Bool(inConsole.mPads[input]);
        writer.Bool(inConsole.mPhantomPowers[input]);
    }
    writer.Int32(inConsole.mOtherInputGains[kInput105]);
    ForEachStageArray(inConsole, true, StageArrayWriter{outDocument});
}

void DM_ReadInputs(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                   const DM_LoadContext& inContext)
{
    ReadInputGains(ioConsole, inDocument, inContext.mFileVersion);
    ForEachStageArray(ioConsole, false, StageArrayReader{inDocument});
}

// ---- Rack

void DM_WriteRack(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    // Without an effect manager no plug-in storage is made at all, so a later load finds none and
    // leaves out the restoring step.
    if (gFXMgr != nullptr)
        gFXMgr->Save(*outDocument.ProvideElement<St_Storage>(kP_STORAGE_PLUG_IN_PATCHBAY));
    // Only the newer key is written, with the raw word of each patch. The older key is still read
    // by ReadMainRouting but no longer written here.
    auto& main = DM_ProvideFixedArray<St_Int32>(outDocument, kP_STORAGE_EFFECTS_MAIN_ROUTING_2,
                                                cMaxNumberRackEffects, kMainRoutingCheck);
    auto& sideChain = DM_ProvideFixedArray<St_Int32>(
        outDocument, kP_STORAGE_EFFECTS_SIDECHAIN_ROUTING, cMaxNumberRackEffects, kSideChainCheck);
    for (uint32_t slot = 0; slot < main.GetSize() && slot < sideChain.GetSize(); ++slot)
    {
        const DM_RackSlot& rackSlot = inConsole.mRackSlots[slot];
        main[slot].mValue = static_cast<int32_t>(rackSlot.mEffectPatch.GetValue().GetRaw());
        sideChain[slot].mValue = static_cast<int32_t>(rackSlot.mExternalSource.GetValue().GetRaw());
    }
}

// The rack's updates are held while its slots and routings change, and sent together after.
void DM_ReadRack(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                 DM_LoadContext& ioContext)
{
    // Held only when a rack exists. Being a local object, the hold ends when the function returns
    // or throws, after the plug-ins and both routings have been dealt with.
    std::optional<FX_RackHoldScope> held;
    if (gFXRack != nullptr)
        held.emplace();
    // Each slot starts without a patch, so one that the show does not cover, or whose routing is
    // dropped, does not keep the patch of the previous show.
    for (int32_t rackPos = 1; rackPos <= cMaxNumberRackEffects; ++rackPos)
        ioConsole.ResetEffectPatch(rackPos);
    if (const St_Storage* patchBay =
            inDocument.FindElement<St_Storage>(kP_STORAGE_PLUG_IN_PATCHBAY))
    {
        // Restore takes a non-const storage, hence the cast.
        if (gFXMgr != nullptr)
            gFXMgr->Restore(const_cast<St_Storage&>(*patchBay));
        else
            Cmn_Trace("Effects: no effect manager runs: the show's plug-ins were not restored.\n");
        // Runs whenever the document holds plug-in storage, even if no manager was there to
        // restore it.
        for (DM_RackSlot& slot : ioConsole.mRackSlots)
            slot.mEffectType.NotifyBehaviors();
    }
    // The routings are read whether or not the document holds plug-in storage, and after the
    // plug-ins when it does.
    ReadMainRouting(ioConsole, inDocument, ioContext);
    ReadSideChainRouting(ioConsole, inDocument, ioContext);
}

// ---- Output routing

void DM_WriteOutputRouting(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    auto& routing =
        DM_ProvideFixedArray<St_Int32>(outDocument, kP_STORAGE_OUTPUT_ROUTING, cMaxNumberOutputs,
                                       "outputRouting.GetSize() == cMaxNumberOutputs");
    const DM_OutputAssignments assignments = inConsole.mOutputAssignments.GetValue();
    for (uint32_t i = 0; i < routing.GetSize(); ++i)
    {
        // Assignments are numbered from 1 while the array counts from 0: element 0 is the first
        // output.
        const DM_OutputUser user = assignments.GetNthAssignment(static_cast<int32_t>(i) + 1);
        // Outputs used by inserts or the rack are written as the default word, since reading the
        // strips and the rack sets those users up again.
        routing[i].mValue =
            static_cast<int32_t>(IsKeptOutputUser(user) ? user.GetRaw() : DM_OutputUser::cDefault);
    }
}

// Outputs skipped here are not cleared. In a load ClearForLoad has already emptied them, and the
// inserts and rack patches read before this may have claimed some again.
void DM_ReadOutputRouting(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                          const DM_LoadContext& inContext)
{
    auto* routing = inDocument.FindElement<St_Array<St_Int32>>(kP_STORAGE_OUTPUT_ROUTING);
    if (routing == nullptr)
        return;
    const uint32_t outputs = std::min<uint32_t>(routing->GetSize(), cMaxNumberOutputs);
    for (uint32_t i = 0; i < outputs; ++i)
    {
        DM_OutputUser stored;
        stored.SetFromRaw(static_cast<uint32_t>((*routing)[i].mValue), false);
        DM_OutputUser user;
        if (!IsKeptOutputUser(stored) || !RemakeOutputUser(stored, inContext.mConvertor, user))
            continue;
        DM_PatchBayIO output;
        output.SetFromNthOutput(static_cast<int32_t>(i) + 1);
        if (!output.IsValid())
        {
            Cmn_Assert::FailedVerify("output.IsValid()", __FILE__, __LINE__);
            continue;
        }
        ioConsole.AssignOutput(output, user);
    }
}

// ---- Graphic EQs

void DM_WriteGraphicEQs(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    auto& eqs = *outDocument.ProvideElement<St_Array<St_Serial>>(kP_STORAGE_31_BAND_EQS);
    // Only the EQs in use in this configuration are saved, so the length of the array also tells
    // the reader how many the show holds.
    eqs.SetSize(static_cast<uint32_t>(inConsole.GetNumberGEQsInUse()));
    for (uint32_t n = 0; n < eqs.GetSize(); ++n)
    {
        const DM_31BandEQ& eq = inConsole.m31BandEQs[n];
        // Four bytes for each band gain, one for the in-circuit switch and four for the trim: with
        // 31 bands, 4 x 31 + 5 = 129 bytes.
        DM_DocumentWriter writer(eqs[n], 4 * kBandsPerEQ + 5);
        for (const auto& gain : eq.mBandGains)
            writer.Int32(gain);
        writer.Bool(eq.mInCircuit);
        writer.Int32(eq.mOutputTrim);
    }
}

// The EQs the show does not hold, and those beyond the configuration's, are flat.
void DM_ReadGraphicEQs(DM_ServerConsole& ioConsole, const St_Storage& inDocument)
{
    auto* eqs = inDocument.FindElement<St_Array<St_Serial>>(kP_STORAGE_31_BAND_EQS);
    const uint32_t stored = eqs != nullptr ? eqs->GetSize() : 0;
    // With 6 EQs stored and 8 in use, 6 are read and the others reset; with 12 stored and 8 in
    // use, 8 are read and the last 4 ignored. A show without the array gives 0, so each EQ is
    // reset.
    const uint32_t loaded = std::min(stored, static_cast<uint32_t>(ioConsole.GetNumberGEQsInUse()));
    // Runs over the largest number of EQs, not just those in use, so that an unused one does not
    // keep the settings of the last show.
    for (uint32_t n = 0; n < CME_HWEnvironment::cMaxNumberGEQs; ++n)
    {
        DM_31BandEQ& eq = ioConsole.m31BandEQs[n];
        if (n >= loaded)
        {
            eq.Reset(false);
            continue;
        }
        DM_DocumentReader reader(&(*eqs)[n]);
        for (auto& gain : eq.mBandGains)
            reader.Int32(gain);
        reader.Bool(eq.mInCircuit);
        reader.Int32(eq.mOutputTrim);
    }
}

// ---- Events

void DM_WriteEvents(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    inConsole.SaveEvents(*outDocument.ProvideElement<St_Array<St_Serial>>(kP_STORAGE_EVENTS_LIST));
}

// Part of a load of the settings from a show file. A rebuild does not come here: it keeps its
// events and only has their channels converted.
void DM_ReadEvents(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                   const DM_LoadContext& inContext, const int32_t (&inFootswitchFunctions)[2])
{
    const St_Storage* options = inDocument.FindElement<St_Storage>(kP_STORAGE_CONSOLE_OPTIONS);
    const St_Bool* active =
        options != nullptr ? options->FindElement<St_Bool>(kP_STORAGE_EVENTS_ACTIVE) : nullptr;
    // The switch is kept among the console options, not with the list. Where the options or the
    // switch are missing, events are on.
    ioConsole.mEventsActive.RequestSetValue(active == nullptr || active->mValue);
    auto* events = inDocument.FindElement<St_Array<St_Serial>>(kP_STORAGE_EVENTS_LIST);
    // Only a missing list brings the default events. An empty one is passed on to LoadEvents like
    // any other list.
    if (events == nullptr)
    {
        Cmn_Trace("Creating default events...\n");
        ioConsole.CreateDefaultEvents(inFootswitchFunctions[0], inFootswitchFunctions[1]);
        return;
    }
    DM_EventConversion conversion;
    // The events are converted from the channel count of the file, not from that of this console.
    conversion.mOldStripCount = inContext.mFileConfig.mNumChannels;
    ioConsole.LoadEvents(*events, conversion, inFootswitchFunctions[0], inFootswitchFunctions[1]);
}

// ---- Misc settings, input strip layout, recall safe

void DM_WriteMiscSettings(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    // Two 4-byte words for the tap tempo and its format, then one byte per flag.
    DM_DocumentWriter writer(outDocument, kP_STORAGE_MISC_SETTINGS, 8 + kMiscFlags);
    writer.Int32(inConsole.mTapTempo);
    writer.Int32(inConsole.mTapTempoFormat);
    for (int32_t i = 0; i < kMiscFlags; ++i)
        writer.Bool(DM_MiscSetting(inConsole, i));
}

// Read whatever the load's flags; applied (the values read, the others as they are) with inApply.
void DM_ReadMiscSettings(DM_ServerConsole& ioConsole, const St_Storage& inDocument, bool inApply)
{
    DM_DocumentReader reader(inDocument, kP_STORAGE_MISC_SETTINGS);
    // The locals start from the console's present values, so a missing or short record changes
    // only what it really holds.
    int32_t tempo = ioConsole.mTapTempo.GetValue();
    int32_t format = ioConsole.mTapTempoFormat.GetValue();
    bool flags[kMiscFlags];
    for (int32_t i = 0; i < kMiscFlags; ++i)
        flags[i] = DM_MiscSetting(ioConsole, i).GetValue();
    reader.Int32(tempo);
    // Read into a variable of its own so that an out-of-range word is reported without replacing
    // the valid format already in hand.
    int32_t storedFormat = 0;
    if (reader.Int32(storedFormat))
    {
        if (storedFormat >= kTapTempoFormatFirst && storedFormat <= kTapTempoFormatLast)
            format = storedFormat;
        else
            Cmn_Assert::FailedVerify("(int32Value >= eTapTempoFormat_First) && (int32Value <= "
                                     "eTapTempoFormat_Last)",
                                     __FILE__, __LINE__);
    }
    // The flags have no names in the record: flag i is simply the i-th byte after the two words,
    // so their order must match DM_WriteMiscSettings.
    for (bool& flag : flags)
        reader.Bool(flag);
    // Comes after the reading, so a bad format is reported even when the settings are not to be
    // applied.
    if (!inApply)
        return;
    ioConsole.mTapTempo.RequestSetValue(tempo);
    ioConsole.mTapTempoFormat.RequestSetValue(static_cast<ETapTempoFormat>(format));
    for (int32_t i = 0; i < kMiscFlags; ++i)
        DM_MiscSetting(ioConsole, i).RequestSetValue(flags[i]);
}

// Stores a bare channel number for each place. The strip type is not stored, so a place that holds
// anything but a mic/line input is written as -1.
void DM_WriteInputStripLayout(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    auto& places = DM_ProvideFixedArray<St_Int32>(outDocument, kP_STORAGE_INPUT_STRIP_LAYOUT,
                                                  kSetupLayoutPlaces,
                                                  "inputStripLayout.GetSize() == "
                                                  "cInputStripLayoutSize");
    const DM_InputStripLayout layout = inConsole.mInputStripLayout.GetValue();
    for (uint32_t i = 0; i < places.GetSize(); ++i)
        places[i].mValue = layout.mStrips[i].GetType() == eStripType_Input_MicLine
                               ? layout.mStrips[i].GetIndex()
                               : -1;
}

void DM_WriteRecallSafe(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    // The grid as one record, plus one byte for the switch that turns recall safe on.
    DM_DocumentWriter writer(outDocument, kP_STORAGE_RECALLSAFE_V02,
                             sizeof(DM_SnapshotRecallSafe) + 1);
    // Only the first of the two grids is saved; DM_ReadRecallSafe sets both from it.
    writer.Record(inConsole.mRecallSafe[0].GetValue());
    writer.Bool(inConsole.mRecallSafeOn);
}

// With a convertor each new channel takes its old channel's column (both halves of a split
// channel the same one); otherwise the grid is fitted from the file's configuration to this one.
void DM_ReadRecallSafe(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                       const DM_LoadContext& inContext)
{
    DM_DocumentReader reader(inDocument, kP_STORAGE_RECALLSAFE_V02);
    if (!reader.IsPresent())
        return;
    DM_SnapshotRecallSafe stored;
    reader.Record(stored);
    // Starts as a full copy, so the columns of strips other than mic/line inputs come through the
    // conversion unchanged.
    DM_SnapshotRecallSafe grid = stored;
    if (const DM_MicLineConvertor* convertor = inContext.mConvertor)
    {
        const DM_SnapshotRecallSafe none;
        // Empties the columns of all mic/line channels first. A new channel that no old one maps
        // to thus ends up with nothing safe instead of the column of whichever channel had its
        // number before.
        for (int32_t channel = 0; channel < cMaxNumberMicLineInputStrips; ++channel)
        {
            const DM_StripType strip(eStripType_Input_MicLine, channel);
            grid.CopyStrip(none, strip, strip);
        }
        for (int32_t old = 0; old < cMaxNumberMicLineInputStrips; ++old)
        {
            const DM_StripType oldStrip(eStripType_Input_MicLine, old);
            for (bool left : {true, false})
            {
                int32_t index = -1;
                bool isLeft = true;
                // Copies from stored, not from grid: if 3 moves to 5 and 5 to 7, channel 7 must
                // get the old column 5, not the one just written there. Of two joined channels the
                // second is skipped, so the first one's column counts. The isLeft test copies once
                // per new strip: a stereo channel that stays stereo is copied for its left side
                // only, while halves that each become a left side are both copied.
                if (convertor->GetConversionType(old) != eConversionType_JoinSecond &&
                    convertor->OldToNewStripSide(old, left, index, isLeft) && isLeft)
                    grid.CopyStrip(stored, oldStrip, DM_StripType(eStripType_Input_MicLine, index));
            }
        }
    }
    else
    {
        // With no convertor the channels keep their numbers, and only the difference between the
        // two configurations has to be fitted.
        const CME_ConfigDescriptor& file = inContext.mFileConfig;
        ioConsole.AdaptRecallSafeToConfiguration(grid, file.mNumChannels, file.mNumFXReturns,
                                                 file.mBusConfigMode, cMaxNumberZKOutputStrips);
    }
    // Both grids get the same value, so they agree after a load.
    ioConsole.mRecallSafe[0].RequestSetValue(grid);
    ioConsole.mRecallSafe[1].RequestSetValue(grid);
    // The switch follows the grid in the record, so it has to be read after it.
    reader.Bool(ioConsole.mRecallSafeOn);
}
