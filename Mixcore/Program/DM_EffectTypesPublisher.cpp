/*
 * Copies the effect-type catalogue into the shared block that clients read. A catalogue change
 * finds the block, takes its lock, and rewrites the records from the first one on, with the count
 * after them. Nothing is carried over from the previous list by comparison: each published type is
 * written again in full.
 */
#include "Mixcore/Program/DM_EffectTypesPublisher.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleBlocks.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <algorithm>
#include <cstring>

namespace
{
// The block's small numbers: stem formats above 10 (or below 0) are not told.
int32_t SmallValue(int32_t inValue)
{
    // For example 10 stays 10, while 11 and -3 both become -1.
    return inValue >= 0 && inValue <= 10 ? inValue : -1;
}

// Zeroing first clears the tail of a longer earlier name. A text of 31 bytes or more fills the
// field and leaves no terminating zero, so a reader must stop at the field's size.
void CopyText(char (&outField)[31], const Cmn_String& inText)
{
    std::memset(outField, 0, sizeof(outField));
    std::memcpy(outField, inText.c_str(),
                std::min<size_t>(sizeof(outField), static_cast<size_t>(inText.GetLength())));
}

void FillRecord(DM_SharedEffectType& outRecord, const FX_IF_EffectType* inType)
{
    if (!inType)
    {
        // A missing type: everything zero but the word at byte 12; the stem formats stay.
        outRecord.mTypeID = {};
        outRecord.mAvailable = 1;
        outRecord.mNumberInputs = 0;
        outRecord.mNumberOutputs = 0;
        outRecord.mCategories = 0;
        outRecord.mDelay = 0;
        std::memset(outRecord.mName, 0, sizeof(outRecord.mName));
        std::memset(outRecord.mSecondName, 0, sizeof(outRecord.mSecondName));
        std::memset(outRecord.mFlags, 0, sizeof(outRecord.mFlags));
        return;
    }
    outRecord.mTypeID = inType->GetTypeID();
    // The word at byte 12 is the type's availability.
    outRecord.mAvailable = inType->IsAvailable() ? 1 : 0;
    outRecord.mNumberInputs = inType->GetNumberInputs();
    outRecord.mNumberOutputs = inType->GetNumberOutputs();
    outRecord.mInputStemFormat = SmallValue(inType->GetInputStemFormat());
    outRecord.mOutputStemFormat = SmallValue(inType->GetOutputStemFormat());
    outRecord.mCategories = static_cast<uint32_t>(inType->GetCategories());
    outRecord.mDelay = static_cast<uint32_t>(inType->GetDelay());
    CopyText(outRecord.mName, inType->GetName(31));
    CopyText(outRecord.mSecondName, inType->GetProductName());
    // Readers find these flags by position, so the order is fixed: side chain, EQ, comp, gate,
    // removed.
    const uint8_t flags[5] = {uint8_t(inType->SupportsSideChain() ? 1 : 0), inType->GetEQ(),
                              inType->GetComp(), inType->GetGate(),
                              uint8_t(inType->IsRemoved() ? 1 : 0)};
    std::memcpy(outRecord.mFlags, flags, sizeof(flags));
}
} // namespace

void DM_FillEffectTypesBlock(DM_EffectTypesBlock& outBlock, const FX_IF_Mgr& inManager)
{
    const int32_t numberEffects = inManager.GetNumberEffectTypes();
    Cmn_VERIFY(numberEffects <= cDM_MaxNumberEffectTypes);
    // The limit keeps the loop inside the records: of 1,200 types the first 1,000 are published,
    // and the count says 1,000.
    const int32_t count = std::min(numberEffects, cDM_MaxNumberEffectTypes);
    for (int32_t i = 1; i <= count; ++i)
    {
        // The catalogue counts from 1 and the records from 0, so type 1 lands in record 0. A null
        // type still takes its record, which keeps the later types at their numbers.
        const FX_IF_EffectType* type = inManager.GetNthEffectType(i);
        Cmn_VERIFY(type != 0);
        FillRecord(outBlock.mRecords[i - 1], type);
    }
    // A negative count would turn into a huge unsigned one, hence the floor of 0. Records beyond
    // the count are not cleared, so readers must go by the count.
    outBlock.mCount = static_cast<uint32_t>(std::max(count, 0));
}

void DM_EffectTypesPublisher::EffectTypesChanged()
{
    Cmn_Trace("EffectTypes list has changed\n");
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_EffectTypesBlock* block = console ? console->GetEffectTypesBlock() : nullptr;
    if (!gFXMgr || !block)
        return (void)Cmn_Assert::FailedVerify("gFXMgr != 0 && mEffectTypesSharedMem != 0", __FILE__,
                                              __LINE__);
    // Held until the function returns, so a client that takes the same lock sees neither
    // half-written records nor a count that does not match them.
    const DM_EffectTypesLock lock;
    DM_FillEffectTypesBlock(*block, *gFXMgr);
}
