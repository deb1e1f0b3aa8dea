// "Console Options": one serial per group of options, each written field by field and read back
// in the same order. Older files hold shorter serials (fields added later are missing) and fewer
// aux pairs; the reads give each missing field its stated default or leave its setting alone.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentFields.h"
#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentParts.h"
#include "Shared/LS_ShowFile.h"

#include <algorithm>

namespace
{
// These counts fix how many fields the entries below hold, so a changed count shifts every field
// after it. kAuxBuses must stay twice kAuxPairs: the writer runs over the buses, the reader over
// two for each stored pair.
constexpr int32_t kAuxPairs = 12;
// Files up to version 1.0 hold 8 pairs, so 8 link records, 16 pick-off points and 16 snapshot
// scopes.
constexpr int32_t kAuxPairsInVersion1 = 8;
constexpr int32_t kAuxBuses = 24;
constexpr int32_t kMatrixPairs = 4;
constexpr int32_t kMasterKinds = 5;
constexpr int32_t kRotaries = 8;
// Characters without the closing NUL, so a full name takes 32 bytes in its entry.
constexpr int32_t kRackColumnNameLength = 31;
constexpr int32_t kGPINameLength = 8;
constexpr int32_t kSafeSwitchModeSolo = 1;
// The snapshot setting takes one of two values.
constexpr int32_t kSnapshotSettingOther = 7;
// The matrix and ZK source options that make the group (aux) sources post-fader by default.
constexpr int32_t kGroupSourceOption = 1;
constexpr int32_t kAuxSourceOption = 3;

// The scope flag of an aux is the same property as its monitor/FX flag. Writer and reader both
// reach it through here, so they cannot come to use different properties.
DM_Property<bool>& SnapshotAuxScope(DM_ServerConsole& inConsole, int32_t inAux)
{
    return DM_AuxIsMonitorNotFX(inConsole, inAux);
}

// S1: the two option cards used for virtual soundcheck, from the configuration.
void WriteSystemOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    // Two flags of one byte each fill the reserved 2 bytes exactly.
    DM_DocumentWriter writer(outOptions, kP_STORAGE_SYSTEM_OPTIONS, 2);
    const CME_ConfigDescriptor configuration = inConsole.mConfiguration.GetValue();
    writer.Bool(configuration.mUseOrvend1ForVSC);
    writer.Bool(configuration.mUseOrvend2ForVSC);
}

// S2.
void WriteMiscOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    // Three one-byte flags and three four-byte values make 15 bytes, within the 16 reserved.
    DM_DocumentWriter writer(outOptions, kP_STORAGE_MISC_OPTIONS, 16);
    writer.Bool(DM_InputFaderSendsPreFader(inConsole));
    writer.Bool(DM_SimpleGroupPanMode(inConsole));
    writer.Int32(inConsole.mPanCenterPercent);
    writer.Int32(inConsole.mDelayCompensationMode);
    writer.Int32(inConsole.mDelayDisplayUnit);
    writer.Bool(DM_PlugInWindowLinkedToConsole(inConsole));
}

// A short entry applies the fields it holds; the others stay as the console has them, except the
// last one, which has a default.
void ReadMiscOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_MISC_OPTIONS);
    // Without this return a missing entry would look like one that ends before its last field, and
    // the plug-in window option would be switched on.
    if (!reader.IsPresent())
        return;
    reader.Bool(DM_InputFaderSendsPreFader(ioConsole));
    reader.Bool(DM_SimpleGroupPanMode(ioConsole));
    reader.Int32(ioConsole.mPanCenterPercent);
    reader.Int32(ioConsole.mDelayCompensationMode);
    reader.Int32(ioConsole.mDelayDisplayUnit);
    // Files before the plug-in window option had it on.
    if (!reader.Bool(DM_PlugInWindowLinkedToConsole(ioConsole)))
        DM_PlugInWindowLinkedToConsole(ioConsole).RequestSetValue(true);
}

// S3.
void WriteMuteGroupOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    DM_DocumentWriter writer(outOptions, kP_STORAGE_MUTE_GROUP_OPTIONS, 2);
    writer.Bool(inConsole.mMuteGroupOption);
    // The whole set goes out as one byte, one bit for each of the eight groups.
    writer.Byte(inConsole.mMuteGroupSet.GetValue().mBits);
}

// Needs no presence check: with the entry missing both reads fail and nothing is requested. An
// entry of one byte sets the option and leaves the group set alone.
void ReadMuteGroupOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_MUTE_GROUP_OPTIONS);
    uint8_t groups = 0;
    reader.Bool(ioConsole.mMuteGroupOption);
    if (reader.Byte(groups))
        ioConsole.mMuteGroupSet.RequestSetValue(Cmn_SimpleBitMask<8, unsigned char>{groups});
}

// S4.
void WriteAuxBussesOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    // 24 link bytes, 24 pick-off points of four bytes and 4 matrix flags make 124 bytes, within
    // the 128 reserved.
    DM_DocumentWriter writer(outOptions, kP_STORAGE_AUX_BUSSES_OPTIONS, 128);
    for (int32_t pair = 0; pair < kAuxPairs; ++pair)
    {
        // The two flags of a pair lie side by side, not in two runs: pair 3 takes bytes 6 and 7.
        // The reader takes them in the same alternation.
        writer.Bool(inConsole.mAuxBusPairLinks[0][pair]);
        writer.Bool(inConsole.mAuxBusPairLinks[1][pair]);
    }
    for (int32_t bus = 0; bus < kAuxBuses; ++bus)
        writer.Int32(inConsole.mAuxBusPrePickOffPoints[bus]);
    for (int32_t pair = 0; pair < kMatrixPairs; ++pair)
        writer.Bool(DM_MatrixPairLinked(inConsole, pair));
}

// The pair links go through the console's link operation, which also takes the left bus's
// settings over to the right one; the aux pairs the configuration does not have stay alone.
void ReadAuxBussesOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions,
                          const DM_LoadContext& inContext)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_AUX_BUSSES_OPTIONS);
    // The loops below apply false where a flag could not be read, so going on without an entry
    // would unlink every pair.
    if (!reader.IsPresent())
        return;
    // The stored count decides where the later fields begin. An entry with 8 pairs has 16 link
    // bytes and 64 bytes of pick-off points, so its matrix flags start at byte 80; with 12 pairs
    // they start at byte 120.
    const int32_t stored =
        inContext.mFileVersion > cKestroFileVersion_1_0 ? kAuxPairs : kAuxPairsInVersion1;
    // The lower of what the file holds and what the configuration has. With 16 aux sends in use
    // and 12 stored pairs it is 8, and pairs 8 to 11 are read but not applied. The division drops
    // an odd send, which has no partner.
    const int32_t applicable =
        std::min(stored, ioConsole.mConfiguration.GetValue().GetNumberAuxSendsInUse() / 2);
    // A pair the entry ends before is unlinked, as the entry's own value would have it.
    for (int32_t pair = 0; pair < stored; ++pair)
    {
        // Declared inside the loop so that each pair starts from false; a failed read leaves the
        // variable untouched, and the value of the pair before must not carry over.
        bool linked = false;
        bool panFollows = false;
        reader.Bool(linked);
        reader.Bool(panFollows);
        // The skip comes after the reads: the flags of a pair that is not applied must still be
        // consumed, or the next fields would be read from the wrong place.
        if (pair >= applicable)
            continue;
        // The last argument is true for the aux pairs and false for the matrix pairs below.
        // Linking runs before the pick-off points are read, so that the file's own value for each
        // bus is requested after the link has taken settings across.
        ioConsole.SetBusPairLinked(pair, linked, true);
        ioConsole.mAuxBusPairLinks[1][pair].RequestSetValue(panFollows);
    }
    // Two points for each stored pair, in bus order, again read in full and applied only as far as
    // the configuration goes.
    for (int32_t bus = 0; bus < 2 * stored; ++bus)
    {
        int32_t pickOff = 0;
        // An entry that ends among the points also leaves the matrix pairs as they are, because
        // this return skips their loop.
        if (!reader.Int32(pickOff))
            return;
        if (bus < 2 * applicable)
            ioConsole.mAuxBusPrePickOffPoints[bus].RequestSetValue(pickOff);
    }
    // Reached only when all stored points were read. From here on a missing flag counts as false,
    // so an entry that ends right after the points unlinks all four matrix pairs.
    for (int32_t pair = 0; pair < kMatrixPairs; ++pair)
    {
        bool linked = false;
        reader.Bool(linked);
        ioConsole.SetBusPairLinked(pair, linked, false);
        DM_MatrixPairLinked(ioConsole, pair).RequestSetValue(linked);
    }
}

// S5.
void WriteInteractionOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    // The field numbers used in the comments count these writes from 1: the two targets are fields
    // 8 and 9, the safe-switch mode is field 14, the flex strip field 16. In all 36 bytes are
    // written of the 64 reserved.
    DM_DocumentWriter writer(outOptions, kP_STORAGE_INTERACTION_OPTIONS, 64);
    const int32_t safeSwitchMode = DM_SafeButtonMode(inConsole).GetValue();
    // Field 1 tells only whether the mode is other than solo; field 14 carries the mode itself.
    // Mode 1 is stored as 0 here and 1 there, mode 0 as 1 here and 0 there.
    writer.Bool(safeSwitchMode != kSafeSwitchModeSolo);
    writer.Bool(DM_TouchingFadersSelects(inConsole, true));
    writer.Bool(DM_SelectOnSolo(inConsole, true));
    writer.Bool(DM_TouchingFadersSelects(inConsole, false));
    writer.Bool(DM_SelectOnSolo(inConsole, false));
    writer.Bool(DM_PageFollowsSelection(inConsole));
    writer.Bool(DM_CSTargetIsInput(inConsole));
    writer.U16(inConsole.mLastInputTarget.GetValue().mValue);
    writer.U16(inConsole.mLastOutputTarget.GetValue().mValue);
    writer.Bool(DM_FaderBanksAreLinked(inConsole));
    writer.Bool(DM_EncodersAreLinked(inConsole));
    writer.Bool(DM_InteractionOption(inConsole, 0));
    writer.Bool(DM_InteractionOption(inConsole, 1));
    // Narrowed to one byte; a negative mode survives because the reader takes the byte back as a
    // signed value, so -1 is stored as 255 and read as -1.
    writer.Byte(static_cast<uint8_t>(safeSwitchMode));
    // A filler byte, which the reader consumes as reserved; dropping it on one side would shift
    // the flex strip and all that follows.
    writer.Byte(0);
    writer.U16(DM_FlexChannelStrip(inConsole).GetValue().mValue);
    for (int32_t rotary = 0; rotary < kRotaries; ++rotary)
        writer.U16(static_cast<uint16_t>(inConsole.mExtIntControlTypes[rotary].GetValue()));
    writer.Bool(DM_InteractionOption(inConsole, 2));
}

// A stored target in its 12-bit form, when the entry holds it; none (reported with inCheck) when
// it names no strip.
void ReadTarget(DM_DocumentReader& ioReader, DM_StripType& outTarget, const char* inCheck)
{
    // When the entry has ended, the target keeps what the load state held before, and nothing is
    // reported.
    uint16_t value = 0;
    if (!ioReader.U16(value))
        return;
    if (!outTarget.SetFrom12Bits(value))
        Cmn_Assert::FailedVerify(inCheck, __FILE__, __LINE__);
}

// The strip latched to the flex channel: a channel moves with the convertor; none when the entry
// ends before it or its channel goes.
DM_StripType ReadFlexStrip(DM_DocumentReader& ioReader, const DM_MicLineConvertor* inConvertor)
{
    DM_StripType strip;
    uint16_t value = 0;
    // The order of the tests matters: the value must be read before it is decoded, and decoded
    // before its type is asked for. A strip that is not a mic/line channel, or any strip when
    // there is no convertor, is returned with its stored index.
    if (!ioReader.U16(value) || !strip.SetFrom12Bits(value) ||
        strip.GetType() != eStripType_Input_MicLine || inConvertor == nullptr)
        return strip;
    // Only the index is translated; the type stays mic/line. A channel without a new index is
    // reported and gives the empty strip, so that the latch does not land on another channel.
    int32_t newIndex = -1;
    if (inConvertor->OldToNewStrip(strip.GetIndex(), newIndex))
        return DM_StripType(eStripType_Input_MicLine, newIndex);
    Cmn_Assert::FailedVerify("inConvertor->OldToNewStrip(strip.GetIndex(), newTargetStripIndex)",
                             __FILE__, __LINE__);
    return DM_StripType();
}

// Fields 3, 5, 7, 8 and 9 are held for the end of the load; the safe-switch mode of files that
// lack field 14 follows field 1.
void ReadInteractionOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions,
                            DM_ShowLoadState& ioState)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_INTERACTION_OPTIONS);
    // Needed because several fields below are requested even when they could not be read: four
    // options take defaults, the safe-switch mode is derived and the flex latch is cleared. A
    // missing entry must do none of this.
    if (!reader.IsPresent())
        return;
    // Kept until field 14 has been tried. If field 1 is missing as well, the false set here leads
    // to solo mode.
    bool notSoloSafeMode = false;
    reader.Bool(notSoloSafeMode);
    reader.Bool(DM_TouchingFadersSelects(ioConsole, true));
    reader.Bool(ioState.mEngagingInputSolosChangesTarget);
    reader.Bool(DM_TouchingFadersSelects(ioConsole, false));
    reader.Bool(ioState.mEngagingOutputSolosChangesTarget);
    reader.Bool(DM_PageFollowsSelection(ioConsole));
    reader.Bool(ioState.mTargetIsInput);
    ReadTarget(reader, ioState.mLastInputTarget, "lastInputTarget.SetFrom12Bits(int16Value)");
    ReadTarget(reader, ioState.mLastOutputTarget, "lastOutputTarget.SetFrom12Bits(int16Value)");
    // Older files, which end before them, had these options on (the last one off).
    const bool defaults[] = {true, true, true, false};
    // Fields 10 to 13 in the order the writer puts them; each position must match its default
    // above.
    DM_Property<bool>* options[] = {
        &DM_FaderBanksAreLinked(ioConsole), &DM_EncodersAreLinked(ioConsole),
        &DM_InteractionOption(ioConsole, 0), &DM_InteractionOption(ioConsole, 1)};
    for (size_t i = 0; i < std::size(options); ++i)
    {
        // A failed read does not touch its argument, so the default put in here is what gets
        // requested for a field the entry lacks.
        bool value = defaults[i];
        reader.Bool(value);
        options[i]->RequestSetValue(value);
    }
    uint8_t safeSwitchMode = 0;
    // Field 14 wins over field 1 whenever it is there. Without it, a field 1 of 1 gives mode 0 and
    // a field 1 of 0 gives solo.
    if (reader.Byte(safeSwitchMode))
        DM_SafeButtonMode(ioConsole).RequestSetValue(static_cast<int8_t>(safeSwitchMode));
    else
        DM_SafeButtonMode(ioConsole).RequestSetValue(notSoloSafeMode ? 0 : kSafeSwitchModeSolo);
    uint8_t reserved = 0;
    reader.Byte(reserved);
    // Requested in every case, so an entry that ends before this field clears the latch instead of
    // leaving the console's old one.
    DM_FlexChannelStrip(ioConsole).RequestSetValue(
        ReadFlexStrip(reader, ioState.mContext.mConvertor));
    for (auto& assignment : ioConsole.mExtIntControlTypes)
    {
        // Stored as an unsigned 16-bit value but taken back as signed: 65535 becomes -1 again. A
        // rotary the entry does not reach keeps its assignment.
        uint16_t value = 0;
        if (reader.U16(value))
            assignment.RequestSetValue(
                static_cast<EExtIntControlType>(static_cast<int16_t>(value)));
    }
    // Unlike interaction options 0 and 1 this one has no default; if the entry ends before it, the
    // setting stays.
    reader.Bool(DM_InteractionOption(ioConsole, 2));
}

// S6: a name is cut to 31 characters.
void WriteRackColumnNames(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    // Room for every column at full length, each name with its NUL. Shorter names use less, as the
    // texts follow one another without padding.
    DM_DocumentWriter writer(outOptions, kP_STORAGE_RACK_COLUMN_NAMES,
                             cMaxNumberRackColumns * (kRackColumnNameLength + 1));
    for (const auto& name : inConsole.mRackColumnNames)
        writer.Text(name.GetValue().mText, kRackColumnNameLength);
}

// As the texts differ in length, a name can be found only by reading those before it, in the same
// column order as the writer's. Columns the entry does not reach keep their names.
void ReadRackColumnNames(DM_ServerConsole& ioConsole, const St_Storage& inOptions)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_RACK_COLUMN_NAMES);
    for (auto& name : ioConsole.mRackColumnNames)
    {
        Cmn_String text;
        if (reader.Text(text))
            name.RequestSetValue(DM_Name<kRackColumnNameLength>(text.c_str()));
    }
}

// S7; the meter decay is not stored.
void WriteMeterOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    DM_DocumentWriter writer(outOptions, kP_STORAGE_METER_OPTIONS, 24);
    writer.Bool(inConsole.mMeterOption);
    for (const auto& margin : inConsole.mClipMargins)
        writer.Int32(margin);
    for (const auto& holdTime : inConsole.mMeterHoldTimeOuts)
        writer.Int32(holdTime);
    writer.Int32(inConsole.mMasterMeterMode);
}

// Every field goes straight to its property, so a missing or short entry needs no special case:
// the settings it does not reach stay as they are. The number of margins and hold times is part of
// the layout, as no count is stored.
void ReadMeterOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_METER_OPTIONS);
    reader.Bool(ioConsole.mMeterOption);
    for (auto& margin : ioConsole.mClipMargins)
        reader.Int32(margin);
    for (auto& holdTime : ioConsole.mMeterHoldTimeOuts)
        reader.Int32(holdTime);
    reader.Int32(ioConsole.mMasterMeterMode);
}

// S8.
void WriteMonitorOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    // Three values of four bytes and seven flags, 19 bytes in all. The delay stands between the
    // three switches and the four options, so the two groups of flags cannot be joined in one
    // loop.
    DM_DocumentWriter writer(outOptions, kP_STORAGE_MONITOR_OPTIONS, 24);
    writer.Int32(inConsole.mSoloBusTrim);
    writer.Int32(inConsole.mSoloOperationType);
    for (int32_t i = 0; i < 3; ++i)
        writer.Bool(DM_MonitorSwitch(inConsole, i));
    writer.Int32(inConsole.mMonitorDelay);
    for (int32_t i = 0; i < 4; ++i)
        writer.Bool(DM_MonitorOption(inConsole, i));
}

// Follows the writer field by field; once a read fails, the settings from there on stay untouched.
void ReadMonitorOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_MONITOR_OPTIONS);
    reader.Int32(ioConsole.mSoloBusTrim);
    reader.Int32(ioConsole.mSoloOperationType);
    for (int32_t i = 0; i < 3; ++i)
        reader.Bool(DM_MonitorSwitch(ioConsole, i));
    reader.Int32(ioConsole.mMonitorDelay);
    for (int32_t i = 0; i < 4; ++i)
        reader.Bool(DM_MonitorOption(ioConsole, i));
}

// S9.
void WriteSignalGeneratorOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    // Three values of four bytes fill the 12 reserved bytes exactly.
    DM_DocumentWriter writer(outOptions, kP_STORAGE_SIGNAL_GENERATOR_OPTIONS, 12);
    writer.Int32(inConsole.mTestSignalLevel);
    writer.Int32(inConsole.mTestSignalType);
    writer.Int32(inConsole.mVariableTestTone);
}

void ReadSignalGeneratorOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_SIGNAL_GENERATOR_OPTIONS);
    reader.Int32(ioConsole.mTestSignalLevel);
    reader.Int32(ioConsole.mTestSignalType);
    reader.Int32(ioConsole.mVariableTestTone);
}

// S10.
void WriteTalkbackOscOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    // Four values of four bytes and six flags make 22 bytes, within the 24 reserved.
    DM_DocumentWriter writer(outOptions, kP_STORAGE_TALKBACKOSC_OPTIONS, 24);
    writer.Int32(inConsole.mTalkbackLevel);
    writer.Int32(inConsole.mTalkbackDimLevel);
    writer.Int32(inConsole.m2TrackTrim);
    writer.Int32(inConsole.mTBOscSectionView);
    for (int32_t i = 0; i < 6; ++i)
        writer.Bool(DM_TalkbackOscSwitch(inConsole, i));
}

// The six switches come last, so an entry that ends among them still applies all four values and
// the switches before its end.
void ReadTalkbackOscOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_TALKBACKOSC_OPTIONS);
    reader.Int32(ioConsole.mTalkbackLevel);
    reader.Int32(ioConsole.mTalkbackDimLevel);
    reader.Int32(ioConsole.m2TrackTrim);
    reader.Int32(ioConsole.mTBOscSectionView);
    for (int32_t i = 0; i < 6; ++i)
        reader.Bool(DM_TalkbackOscSwitch(ioConsole, i));
}

// S11.
void WriteMatrixZKOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    // Flags 0 and 1 stand before the master flags and 2 to 5 after them. Keeping the later four at
    // the end lets shorter entries share the layout of the first 15 bytes.
    DM_DocumentWriter writer(outOptions, kP_STORAGE_MATRIXZK_OPTIONS, 24);
    writer.Int32(inConsole.mMatrixSources[0]);
    writer.Int32(inConsole.mMatrixSources[1]);
    writer.Bool(DM_BusSourcePostFader(inConsole, 0));
    writer.Bool(DM_BusSourcePostFader(inConsole, 1));
    for (int32_t kind = 0; kind < kMasterKinds; ++kind)
        writer.Bool(DM_MasterInsertsPreFader(inConsole, kind));
    for (int32_t flag = 2; flag < 6; ++flag)
        writer.Bool(DM_BusSourcePostFader(inConsole, flag));
}

// Files that end before the group and aux source flags take them from the source options.
void ReadMatrixZKOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_MATRIXZK_OPTIONS);
    reader.Int32(ioConsole.mMatrixSources[0]);
    reader.Int32(ioConsole.mMatrixSources[1]);
    reader.Bool(DM_BusSourcePostFader(ioConsole, 0));
    reader.Bool(DM_BusSourcePostFader(ioConsole, 1));
    for (int32_t kind = 0; kind < kMasterKinds; ++kind)
        reader.Bool(DM_MasterInsertsPreFader(ioConsole, kind));
    // True only if a read has failed, not when the bytes are merely used up. An entry cut within
    // its first nine fields stops here with its flags 2 to 5 unchanged; one of exactly 15 bytes
    // passes and fails at the first flag below.
    if (reader.HasEnded())
        return;
    // Gathered locally before anything is requested, so that the four flags come either all from
    // the file or all from the source options.
    bool flags[4] = {};
    for (bool& flag : flags)
        reader.Bool(flag);
    // One missing flag is enough to derive all four; an entry with two of them has those two
    // overwritten as well.
    if (reader.HasEnded())
    {
        // With matrix source 3 and ZK source 1 the flags become false, true, true, false: the
        // group flags of matrix and ZK first, then their aux flags.
        const int32_t matrix = ioConsole.mMatrixSources[0].GetValue();
        const int32_t zk = ioConsole.mMatrixSources[1].GetValue();
        flags[0] = matrix == kGroupSourceOption;
        flags[1] = zk == kGroupSourceOption;
        flags[2] = matrix == kAuxSourceOption;
        flags[3] = zk == kAuxSourceOption;
    }
    // The local flags 0 to 3 stand for the properties 2 to 5; properties 0 and 1 were requested
    // above.
    for (int32_t i = 0; i < 4; ++i)
        DM_BusSourcePostFader(ioConsole, 2 + i).RequestSetValue(flags[i]);
}

// S12.
void WriteMTCOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    DM_DocumentWriter writer(outOptions, kP_STORAGE_MTC_OPTIONS, 16);
    writer.Int32(inConsole.mMTCMode);
    writer.Int32(inConsole.mMTCFrameRate);
    // Written as it lies in memory, without a conversion of its fields, so the type of this value
    // is part of the file layout and must stay the same on both sides.
    writer.Record(inConsole.mMTCStartTime.GetValue().mValue);
    writer.Bool(DM_IsChasingTimeCode(inConsole));
}

// The chase is switched on (or left off) at the end of the load.
void ReadMTCOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions,
                    DM_ShowLoadState& ioState)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_MTC_OPTIONS);
    reader.Int32(ioConsole.mMTCMode);
    reader.Int32(ioConsole.mMTCFrameRate);
    // A local copy, so that the property is given a start time only when the whole record was
    // read.
    DM_TimeCode startTime;
    if (reader.Record(startTime.mValue))
        ioConsole.mMTCStartTime.RequestSetValue(startTime);
    reader.Bool(ioState.mChaseToRestore);
}

// S13.
void WriteMIDIControlOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    // Two pairs of a flag and a four-byte value make exactly the 10 reserved bytes.
    DM_DocumentWriter writer(outOptions, kP_STORAGE_MIDI_CONTROL_OPTIONS, 10);
    writer.Bool(inConsole.mMIDIRecallOutputOn);
    writer.Int32(inConsole.mMIDIRecallOutputChannel);
    writer.Bool(inConsole.mMIDIControlSwitch);
    writer.Int32(inConsole.mMIDIControlChannel);
}

// Each switch comes just before its channel, so a short entry may apply a switch and leave the
// channel as it was.
void ReadMIDIControlOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_MIDI_CONTROL_OPTIONS);
    reader.Bool(ioConsole.mMIDIRecallOutputOn);
    reader.Int32(ioConsole.mMIDIRecallOutputChannel);
    reader.Bool(ioConsole.mMIDIControlSwitch);
    reader.Int32(ioConsole.mMIDIControlChannel);
}

// S14: the names of the foot switches, the GPIs and the GPOs.
template <class TVisit> void ForEachGPIName(DM_ServerConsole& ioConsole, TVisit&& inVisit)
{
    // This walk alone fixes the order of the names in the entry, for writing and reading alike. A
    // visitor that answers false ends the whole walk, not just the group it is in.
    for (auto& name : ioConsole.mFootSwitchNames)
        if (!inVisit(name))
            return;
    for (auto& name : ioConsole.mGPIInputNames)
        if (!inVisit(name))
            return;
    for (auto& name : ioConsole.mGPIOutputNames)
        if (!inVisit(name))
            return;
}

void WriteGPIs(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    // Room for 18 names of 8 characters and a NUL, 162 bytes.
    DM_DocumentWriter writer(outOptions, kP_STORAGE_GPIS, 18 * (kGPINameLength + 1));
    ForEachGPIName(inConsole,
                   [&](DM_Property<DM_Name<kGPINameLength>>& inName)
                   {
                       writer.Text(inName.GetValue().mText, kGPINameLength);
                       // Writing must visit every name, empty ones too: they still take their NUL
                       // byte and keep the later names in place.
                       return true;
                   });
}

void ReadGPIs(DM_ServerConsole& ioConsole, const St_Storage& inOptions)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_GPIS);
    ForEachGPIName(ioConsole,
                   [&](DM_Property<DM_Name<kGPINameLength>>& outName)
                   {
                       Cmn_String text;
                       // The first name that cannot be read stops the walk. The names before it
                       // are already requested, those after it stay unchanged.
                       if (!reader.Text(text))
                           return false;
                       outName.RequestSetValue(DM_Name<kGPINameLength>(text.c_str()));
                       return true;
                   });
}

// S15.
void WriteSnapshotOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    // The fields come to 42 bytes, within the 48 reserved.
    DM_DocumentWriter writer(outOptions, kP_STORAGE_SNAPSHOT_OPTIONS4, 48);
    writer.Int32(inConsole.mDefaultXFadeTime);
    // This byte and the one after the aux scopes carry no setting; the reader consumes both as
    // reserved.
    writer.Byte(0);
    writer.Bool(inConsole.mSnapshotSystemIsDisabled);
    writer.Bool(inConsole.mMIDIRecallOutputBlocked);
    for (int32_t part = 0; part < 4; ++part)
        writer.Bool(DM_SnapshotRecallsInput(inConsole, part));
    for (int32_t aux = 0; aux < kAuxBuses; ++aux)
        writer.Bool(SnapshotAuxScope(inConsole, aux));
    writer.Byte(0);
    writer.Bool(inConsole.mPlugInRecallBlocked);
    writer.Int32(DM_SnapshotSetting(inConsole));
    writer.Bool(DM_PanFollowsSnapshots(inConsole));
}

void ReadSnapshotOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions,
                         const DM_LoadContext& inContext)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_SNAPSHOT_OPTIONS4);
    uint8_t reserved = 0;
    reader.Int32(ioConsole.mDefaultXFadeTime);
    reader.Byte(reserved);
    reader.Bool(ioConsole.mSnapshotSystemIsDisabled);
    reader.Bool(ioConsole.mMIDIRecallOutputBlocked);
    for (int32_t part = 0; part < 4; ++part)
        reader.Bool(DM_SnapshotRecallsInput(ioConsole, part));
    // The first 11 bytes are the same in all files, then come 16 or 24 scopes, which puts the
    // plug-in field at byte 28 or 36. Reading 24 from a version 1.0 file would take its later
    // fields for scopes. The auxes from 16 on keep their scope with such a file.
    const int32_t auxes =
        inContext.mFileVersion > cKestroFileVersion_1_0 ? kAuxBuses : kAuxPairsInVersion1 * 2;
    for (int32_t aux = 0; aux < auxes; ++aux)
        reader.Bool(SnapshotAuxScope(ioConsole, aux));
    reader.Byte(reserved);
    reader.Bool(ioConsole.mPlugInRecallBlocked);
    int32_t setting = 0;
    // Every stored value but -1 is brought to the other allowed one: 0 or 3 becomes 7.
    if (reader.Int32(setting))
        DM_SnapshotSetting(ioConsole).RequestSetValue(setting == -1 ? -1 : kSnapshotSettingOther);
    reader.Bool(DM_PanFollowsSnapshots(ioConsole));
}

// S16.
void WriteMADIOptions(DM_ServerConsole& inConsole, St_Storage& outOptions)
{
    DM_DocumentWriter writer(outOptions, kP_STORAGE_MADI_OPTIONS, 16);
    for (const auto& format : inConsole.mMADIChannelFormats)
        writer.Int32(format);
    for (const auto& source : inConsole.mMADIInputSources)
        writer.Int32(source);
}

// No counts are stored: the sizes of the two console arrays decide where the formats end and the
// sources begin, so they must match those used on writing.
void ReadMADIOptions(DM_ServerConsole& ioConsole, const St_Storage& inOptions)
{
    DM_DocumentReader reader(inOptions, kP_STORAGE_MADI_OPTIONS);
    for (auto& format : ioConsole.mMADIChannelFormats)
        reader.Int32(format);
    for (auto& source : ioConsole.mMADIInputSources)
        reader.Int32(source);
}
} // namespace

// Each group goes under its own key in one shared storage, so a group can be read, or be missing,
// without regard to the others.
void DM_WriteConsoleOptions(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    St_Storage& options = *outDocument.ProvideElement<St_Storage>(kP_STORAGE_CONSOLE_OPTIONS);
    WriteSystemOptions(inConsole, options);
    WriteMiscOptions(inConsole, options);
    WriteMuteGroupOptions(inConsole, options);
    WriteAuxBussesOptions(inConsole, options);
    WriteInteractionOptions(inConsole, options);
    WriteRackColumnNames(inConsole, options);
    WriteMeterOptions(inConsole, options);
    WriteMonitorOptions(inConsole, options);
    WriteSignalGeneratorOptions(inConsole, options);
    WriteTalkbackOscOptions(inConsole, options);
    WriteMatrixZKOptions(inConsole, options);
    WriteMTCOptions(inConsole, options);
    WriteMIDIControlOptions(inConsole, options);
    WriteGPIs(inConsole, options);
    WriteSnapshotOptions(inConsole, options);
    WriteMADIOptions(inConsole, options);
}

// Joins the storage the option serials are in, but as a single bool element of its own and not as
// a serial, so no field order applies to it.
void DM_WriteEventsActive(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    outDocument.ProvideElement<St_Storage>(kP_STORAGE_CONSOLE_OPTIONS)
        ->ProvideElement<St_Bool>(kP_STORAGE_EVENTS_ACTIVE)
        ->mValue = inConsole.mEventsActive.GetValue();
}

// "System Options" follow the configuration, which the file's own description carries.
void DM_ReadConsoleOptions(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                           DM_ShowLoadState& ioState)
{
    const St_Storage* options = inDocument.FindElement<St_Storage>(kP_STORAGE_CONSOLE_OPTIONS);
    // A document without the options leaves the console and the load state as they were, the
    // foot-switch functions included.
    if (options == nullptr)
        return;
    // Each reader finds its entry by key, so what matters is the order within an entry. The load
    // state goes along where values wait for the end of the load, its context where the layout
    // depends on the file version.
    ReadMiscOptions(ioConsole, *options);
    ReadMuteGroupOptions(ioConsole, *options);
    ReadAuxBussesOptions(ioConsole, *options, ioState.mContext);
    ReadInteractionOptions(ioConsole, *options, ioState);
    ReadRackColumnNames(ioConsole, *options);
    ReadMeterOptions(ioConsole, *options);
    ReadMonitorOptions(ioConsole, *options);
    ReadSignalGeneratorOptions(ioConsole, *options);
    ReadTalkbackOscOptions(ioConsole, *options);
    ReadMatrixZKOptions(ioConsole, *options);
    ReadMTCOptions(ioConsole, *options, ioState);
    ReadMIDIControlOptions(ioConsole, *options);
    ReadGPIs(ioConsole, *options);
    ReadSnapshotOptions(ioConsole, *options, ioState.mContext);
    ReadMADIOptions(ioConsole, *options);
    // Older files kept the two foot switches' functions, which now make their default events.
    DM_DocumentReader footSwitches(*options, kP_STORAGE_FOOTSWITCH_OPTIONS);
    // A missing entry leaves both functions at the value the load state began with. They are only
    // collected here; DM_ReadEvents takes them as an argument.
    for (int32_t& function : ioState.mFootswitchFunctions)
        footSwitches.Int32(function);
}
