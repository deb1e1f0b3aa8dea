/*
 * Holds the values of one catalogue entry and turns them into a flat record and back. Save and
 * Restore share one layout with no tags or version in it: two zero-terminated texts, nine 32-bit
 * numbers, then four bytes. An item added, dropped or moved in one must change the same way in the
 * other, or later items are read into the wrong fields. The host reference and page counts are
 * left out of the record, as they hold only for a running host.
 */
#include "Mixcore/FXMgr/FX_EffectType.h"

#include "Storage/St_Serial.h"

FX_EffectType::FX_EffectType(const FX_IF_EffectType& inOther)
    : mName(inOther.GetName(cShownNameLength)), mProductName(inOther.GetProductName()),
      mID(inOther.GetTypeID()), mNumberInputs(inOther.GetNumberInputs()),
      mNumberOutputs(inOther.GetNumberOutputs()), mDelay(inOther.GetDelay()),
      mCategories(inOther.GetCategories()), mInputStemFormat(inOther.GetInputStemFormat()),
      mOutputStemFormat(inOther.GetOutputStemFormat()),
      mSupportsSideChain(inOther.SupportsSideChain()), mEQ(inOther.GetEQ()),
      mComp(inOther.GetComp()), mGate(inOther.GetGate())
{
}

// A negative length asks for the whole name; a name no longer than the limit also comes back
// whole.
Cmn_String FX_EffectType::GetName(int32_t inMaxLength) const
{
    if (inMaxLength < 0 || mName.GetLength() <= inMaxLength)
        return mName;
    return mName.SubString(0, inMaxLength);
}

void FX_EffectType::SetChannels(int32_t inInputs, int32_t inOutputs, int32_t inInputStem,
                                int32_t inOutputStem)
{
    mNumberInputs = inInputs;
    mNumberOutputs = inOutputs;
    mInputStemFormat = inInputStem;
    mOutputStemFormat = inOutputStem;
}

void FX_EffectType::SetExtraInfo(uint8_t inEQ, uint8_t inComp, uint8_t inGate)
{
    mEQ = inEQ;
    mComp = inComp;
    mGate = inGate;
}

void FX_EffectType::SetPaliskReference(int32_t inReference)
{
    // A negative reference makes the type unavailable but leaves the removed mark as it was.
    mPaliskReference = inReference;
    if (inReference >= 0)
        mRemoved = false;
}

int32_t FX_EffectType::GetPageCount(int32_t inObserverIndex) const
{
    if (inObserverIndex < 0 || inObserverIndex >= GetNumberPageCounts())
        return -1;
    return mPageCounts[static_cast<size_t>(inObserverIndex)];
}

namespace
{
void PutText(St_Serial& outSerial, const Cmn_String& inText)
{
    // The added 1 writes the terminating zero as well, so an empty text still takes one byte and
    // the next item has a clear start.
    outSerial.Write(inText.c_str(), static_cast<uint32_t>(inText.GetLength()) + 1);
}

} // namespace

void FX_EffectType::Save(St_Serial& outSerial) const
{
    // The show document is kept from one save to the next: the record replaces what the element
    // held, in a buffer reserved for it whole.
    constexpr uint32_t cNumbersAndFlags = 9 * sizeof(int32_t) + 4;
    outSerial = St_Serial();
    // Names of 4 and 5 characters need 5 + 6 bytes, plus 9 * 4 + 4 = 40 for the rest: 51 bytes.
    outSerial.Reserve(static_cast<uint32_t>(mName.GetLength() + 1 + mProductName.GetLength() + 1) +
                      cNumbersAndFlags);
    PutText(outSerial, mName);
    PutText(outSerial, mProductName);
    for (int32_t value :
         {int32_t(mID.mManufacturerID), int32_t(mID.mProductID), int32_t(mID.mTypeID),
          mNumberInputs, mNumberOutputs, mInputStemFormat, mOutputStemFormat, mDelay, mCategories})
        outSerial.Put(value);
    const uint8_t flags[4] = {uint8_t(mSupportsSideChain ? 1 : 0), mEQ, mComp, mGate};
    outSerial.Write(flags, 4);
}

// Items are read in the order Save wrote them. After a false result the names may already be
// replaced while the ID and numbers keep their former values, so the object should then be
// dropped, as FX_Mgr::Restore does.
bool FX_EffectType::Restore(St_Serial& inSerial)
{
    mPaliskReference = -1;
    int32_t words[9] = {};
    uint8_t flags[4] = {};
    if (!inSerial.Get(mName) || !inSerial.Get(mProductName))
        return false;
    for (int32_t& word : words)
        if (!inSerial.Get(word))
            return false;
    if (!inSerial.Read(flags, 4))
        return false;
    // Words 0 to 2 are the ID, 3 to 6 the channels and stem formats, 7 the delay and 8 the
    // categories.
    mID = {uint32_t(words[0]), uint32_t(words[1]), uint32_t(words[2])};
    SetChannels(words[3], words[4], words[5], words[6]);
    mDelay = words[7];
    mCategories = words[8];
    mSupportsSideChain = flags[0] != 0;
    SetExtraInfo(flags[1], flags[2], flags[3]);
    return true;
}
