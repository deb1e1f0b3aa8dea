/*
 * Fills a snapshot record from one seeded generator, which each draw advances, so adding, removing
 * or moving a draw changes the values drawn after it. Randomize sets the single members, rebuilds
 * the MIDI messages, output assignments and plug-ins from an emptied state, and passes the strip
 * block to RandomizeStrips. There the whole block is first filled with raw bytes, and the fields
 * that accept only certain values are then overwritten.
 */
#include "tests/Mixcore/Public/Snapshots/Kt_SnapshotRandom.h"

#include "Mixcore/Public/Engine/FX_EffectSetting.h"

#include <cstring>

namespace Kt
{
void Kt_SnapshotRandomizer::Bytes(void* outData, size_t inSize)
{
    auto* bytes = static_cast<uint8_t*>(outData);
    for (size_t i = 0; i < inSize; ++i)
        bytes[i] = static_cast<uint8_t>(Between(0, 255));
}

// Zeroes all N characters first, so nothing of an earlier, longer text remains behind the new one.
// The characters run from '!' to '~', without spaces. inMaxLength must not exceed N; a text of
// exactly N characters leaves no zero among them.
template <int N> void Kt_SnapshotRandomizer::Text(DM_Name<N>& outName, int32_t inMaxLength)
{
    memset(outName.mText, 0, N);
    const int32_t length = Between(0, inMaxLength);
    for (int32_t i = 0; i < length; ++i)
        outName.mText[i] = static_cast<char>(Between(' ' + 1, '~'));
}

DM_PatchBayIO Kt_SnapshotRandomizer::Point(bool inInput)
{
    DM_PatchBayIO point;
    if (inInput)
        point.SetFromNthInput(Between(1, cMaxNumberInputs));
    else
        point.SetFromNthOutput(Between(1, cMaxNumberOutputs));
    return point;
}

void Kt_SnapshotRandomizer::Randomize(DM_Snapshot& outSnapshot)
{
    Text(outSnapshot.mName, 31);
    Text(outSnapshot.mComment, 200);
    outSnapshot.mTimeCode.mValue = static_cast<uint32_t>(Between(0, INT32_MAX));
    outSnapshot.mIsTimeCodeTriggered = Between(0, 1) != 0;
    outSnapshot.mXFadeTime = Between(0, cMaxSnapshotXFadeTime);
    outSnapshot.mIsLocked = Between(0, 1) != 0;
    outSnapshot.mTempo = Between(1, 600000);
    outSnapshot.mNotifyLinkOnRecall = Between(0, 1) != 0;
    // The mask keeps just the bits that stand for a data type; a draw up to INT32_MAX would
    // otherwise set bits above them.
    outSnapshot.mDataTypeScope.mWords[0] =
        static_cast<uint32_t>(Between(0, INT32_MAX)) & DM_SnapshotDataTypeScope::cLastWordBits;
    Bytes(outSnapshot.mStripScope.mWords, sizeof(outSnapshot.mStripScope.mWords));
    outSnapshot.mStripScope.mWords[DM_SnapshotStripScope::cNumberWords - 1] &=
        DM_SnapshotStripScope::cLastWordBits;
    // Emptied first, so a record that is randomized again does not keep its earlier messages. The
    // count is drawn once, in the loop's initializer.
    outSnapshot.ClearMIDIMsgs();
    for (int32_t i = Between(0, 5); i > 0; --i)
    {
        DM_MIDIMsg msg;
        msg.Set(static_cast<EMIDIMsgKind>(Between(eMIDIMsgKind_NoteOff, eMIDIMsgKind_PitchBend)),
                Between(0, 15), Between(0, 127), Between(0, 127));
        outSnapshot.AddMIDIMsg(msg);
    }
    DM_OutputAssignments& outputs = *outSnapshot.GetOutputAssignments();
    outputs = DM_OutputAssignments();
    for (int32_t i = Between(0, 10); i > 0; --i)
    {
        DM_OutputUser user;
        user.InitAsStripOutput(DM_StripType(eStripType_Output_Aux, Between(0, 7)), eSide_Left,
                               Between(0, 1) != 0);
        // Output numbers are drawn independently, so the same one can come up more than once.
        outputs.SetNthAssignment(Between(1, cMaxNumberOutputs), user);
    }
    outSnapshot.ClearPlugIns();
    for (int32_t i = Between(0, 3); i > 0; --i)
    {
        // About half the plug-ins keep a null pointer here, so records with and without settings
        // both occur. The allocated object goes to SetPlugIn and is not deleted here.
        FX_EffectSetting* settings = nullptr;
        if (Between(0, 1) != 0)
        {
            uint8_t bytes[40];
            Bytes(bytes, sizeof(bytes));
            settings = new FX_EffectSetting;
            settings->InitFromPtr(bytes, static_cast<uint32_t>(Between(1, 40)));
        }
        outSnapshot.SetPlugIn(Between(1, cMaxNumberRackEffects), Between(0, 1) != 0,
                              DM_EffectPatch(), settings);
    }
    RandomizeStrips(outSnapshot.GetStripData());
    // Each half is a non-negative 31-bit draw, so the lower one widens without sign bits that
    // would overwrite the upper half. Bits 31 and 63 stay clear.
    outSnapshot.SetSnapshotUID((uint64_t(Between(0, INT32_MAX)) << 32) | Between(0, INT32_MAX));
}

void Kt_SnapshotRandomizer::RandomizeStrips(DM_SnapshotStripData& outData)
{
    // This must come before the loops below, as it overwrites the entire block, padding included.
    Bytes(&outData, sizeof(outData));
    for (DM_Name<16>& name : outData.mStripNameData)
        Text(name, 16);
    for (uint8_t& mute : outData.mStripMuteData)
        mute = static_cast<uint8_t>(Between(0, 1));
    for (DM_SnapshotHWInsert& insert : outData.mAudioStripHWInsertData)
    {
        insert.mLeft = Point(false);
        insert.mRight = DM_PatchBayIO();
        // Cleared because the raw fill also reached the padding, and a comparison or digest of the
        // whole record would count those bytes.
        insert.mPadding = 0;
    }
    for (DM_SnapshotInput& input : outData.mInputStripInputData)
    {
        input.mLeft = Point(true);
        input.mRight = DM_PatchBayIO();
    }
    for (DM_ExternalSource& key : outData.mMicLineStripGateSideChainData)
        key.InitFromRawInput(Point(true).Get12Bits());
    for (DM_SnapshotMatrixMix& mix : outData.mMatrixStripMixData)
        mix.mUserSource.InitFromRawInput(Point(true).Get12Bits());
    for (DM_SnapshotZKMix& mix : outData.mZKStripMixData)
    {
        mix.mMix.mUserSource.InitFromRawInput(Point(true).Get12Bits());
        mix.mPadding = 0;
    }
    // Both arrays decay to pointers so that one loop serves them; the matrix strip count bounds
    // the walk in each.
    for (DM_SnapshotMixSourceIndexes* indexes :
         {outData.mMatrixStripMixSourceIndexesData, outData.mZKStripMixSourceIndexesData})
        for (int32_t strip = 0; strip < cMaxNumberMatrixOutputStrips; ++strip)
            for (int32_t& index : indexes[strip].mIndexes)
                index = Between(1, 35);
}
} // namespace Kt
