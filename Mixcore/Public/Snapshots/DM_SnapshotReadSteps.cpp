/*
 * Decodes the packed words and entries of a stored snapshot and hands the results to the snapshot
 * or its output assignments. Values that cannot be used are dropped or reset one at a time, so a
 * bad MIDI message, output or patch does not end the read. Only a plug-in entry that cannot be
 * read whole gives false, because the start of the next entry is then unknown.
 */
#include "Mixcore/Public/Snapshots/DM_SnapshotReadSteps.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Storage/St_Serial.h"

void DM_AddStoredMIDIMsg(DM_Snapshot& ioSnapshot, uint32_t inWord)
{
    DM_MIDIMsg msg;
    msg.SetFromPackedData(inWord);
    if (!ioSnapshot.AddMIDIMsg(msg))
        Cmn_Assert::FailedVerify("AddMIDIMsg(DM_MIDIMsg(msg))", __FILE__, __LINE__);
}

void DM_ApplyStoredOutput(DM_OutputAssignments& ioOutputs, int32_t inNth, uint32_t inWord,
                          const DM_SnapshotReadParams& inParams)
{
    // The kind is in bits 0 to 2, the strip in bits 3 to 14 and the left-side flag in bit 15. The
    // strip is decoded here, apart from the user, because the convertor needs its index and side.
    const uint32_t kind = inWord & 7;
    if (kind != 1 && kind != 2)
        return;
    DM_StripType strip;
    if (!strip.SetFrom12Bits(static_cast<uint16_t>((inWord >> 3) & 0xFFF)))
    {
        Cmn_Assert::FailedVerify("stripType.SetFrom12Bits((Cmn_Int16)stripTypeData)", __FILE__,
                                 __LINE__);
        return;
    }
    DM_OutputUser user;
    user.SetFromRaw(inWord, false);
    int32_t index = 0;
    bool isLeft = true;
    if (inParams.mMicLineConvertor && strip.GetType() == eStripType_Input_MicLine &&
        inParams.mMicLineConvertor->OldToNewStripSide(strip.GetIndex(), (inWord & 0x8000) != 0,
                                                      index, isLeft))
        user.InitAsStripOutput(DM_StripType(eStripType_Input_MicLine, index),
                               isLeft ? eSide_Left : eSide_Right, kind == 2);
    if (!user.IsValid())
        return;
    DM_PatchBayIO output;
    output.SetFromNthOutput(inNth);
    if (Cmn_VERIFY(DM_PatchBayIO::IsValid12Bits(output.Get12Bits(), false)))
        ioOutputs.SetNthAssignment(inNth, user);
    else
        Cmn_Assert::FailedVerify("output.IsValid()", __FILE__, __LINE__);
}

bool DM_ReadStoredPlugIn(DM_Snapshot& ioSnapshot, St_Serial& inSerial, uint32_t inRemaining,
                         DM_SnapshotReadParams& ioParams, const char* inDataPtrCheck)
{
    const uint32_t start = inSerial.GetReadPosition();
    uint32_t rackPos = 0;
    uint8_t isInCircuit = 0;
    uint32_t patchWord = 0;
    uint32_t settingsSize = 0;
    if (!inSerial.Get(rackPos) || !inSerial.Get(isInCircuit) || !inSerial.Get(patchWord) ||
        !inSerial.Get(settingsSize))
        return false;
    // Settings that run past the section end the list.
    const uint32_t consumed = inSerial.GetReadPosition() - start;
    // Testing consumed first keeps the subtraction from wrapping, and subtracting instead of
    // adding keeps a huge settingsSize from wrapping a sum. If the fields took 13 bytes of 100,
    // the settings may take up to 87.
    if (consumed > inRemaining || settingsSize > inRemaining - consumed)
    {
        Cmn_Assert::FailedVerify("settingsSize <= sectionRemaining", __FILE__, __LINE__);
        return false;
    }
    const int32_t slot = static_cast<int32_t>(rackPos);
    // A position too large for int32_t turns negative in the cast and is caught here too. The
    // settings are stepped over so that the next entry is read from its own start.
    if (slot < 1 || slot > cMaxNumberRackEffects)
    {
        if (slot < 1)
            Cmn_Assert::FailedVerify("rackSlotPos >= 1", __FILE__, __LINE__);
        inSerial.ReadAt(inSerial.GetReadPosition() + settingsSize);
        return true;
    }
    DM_EffectPatch stored;
    stored.SetFromRaw(patchWord, false);
    DM_EffectPatch patch;
    if (!DM_ConvertPlugInPatch(stored, ioParams.mMicLineConvertor, slot, patch))
    {
        // The failed conversion may already have written to patch, so it is set anew; the entry
        // keeps its slot, circuit state and settings.
        patch = DM_EffectPatch();
        ioParams.mConversionNotes |= cSnapshotNote_PlugInPatchReset;
    }
    FX_EffectSetting* settings = nullptr;
    if (settingsSize >= 1)
    {
        const uint8_t* bytes = nullptr;
        // A failure here or in InitFromPtr leaves settings null, and the plug-in is still stored.
        if (!inSerial.GetDataPtr(bytes, settingsSize))
            Cmn_Assert::FailedVerify(inDataPtrCheck, __FILE__, __LINE__);
        else
        {
            settings = new FX_EffectSetting;
            if (!settings->InitFromPtr(bytes, settingsSize))
            {
                Cmn_Assert::FailedVerify("newOne->InitFromPtr((char*)data, settingsSize)", __FILE__,
                                         __LINE__);
                delete settings;
                settings = nullptr;
            }
        }
    }
    // Nothing here deletes settings after this call; the pointer is then in the snapshot's hands.
    ioSnapshot.SetPlugIn(slot, isInCircuit != 0, patch, settings);
    return true;
}
