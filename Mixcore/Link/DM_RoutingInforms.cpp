/*
 * Turns changes of a strip's inputs, inserts, graphic EQ ownership and external sources into
 * routing. Strip behaviours fetch the strip's link helper from a shared registry and have it
 * update, while the graphic EQ behaviour also keeps a table of current owners so that it can
 * release the old one. External sources are resolved to a pick-off value and a TDM code, which go
 * to the subclass's routing. Insert, direct and external source changes end by raising the shared
 * delay compensation flag.
 */
#include "Mixcore/Link/DM_RoutingInforms.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/CStripLinkHelper.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Link/DM_LinkTables.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/Public/Strips/DM_StripConsole.h"

#include <map>
#include <memory>

CStripLinkHelper& GetStripLinkHelper(DM_Strip& inStrip)
{
    static std::map<uint16_t, std::unique_ptr<CStripLinkHelper>> sHelpers;
    // The lookup adds an empty entry for a type not seen before, which the test below then fills.
    // A returned reference holds until another strip object of the same type is passed in, since
    // that replaces the helper.
    std::unique_ptr<CStripLinkHelper>& helper = sHelpers[inStrip.GetStripType().mValue];
    // A strip object other than the entry's belongs to a console made again: its helper is new.
    if (!helper || &helper->GetStrip() != &inStrip)
        helper = std::make_unique<CStripLinkHelper>(inStrip);
    return *helper;
}

void StripInputInformMixEngine::OnValueChanged(DM_Property<DM_PatchBayIO>*, const DM_PatchBayIO*)
{
    GetStripLinkHelper(mStrip).UpdateInputSources();
}

template <class T> void InsertInformMixEngineOf<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    GetStripLinkHelper(mStrip).UpdateInserts();
    gDelayCompDirty = true;
}
template class InsertInformMixEngineOf<int32_t>;
template class InsertInformMixEngineOf<DM_PatchBayIO>;
template class InsertInformMixEngineOf<bool>;

void InputDirectInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    CME_ImageTypes::WriteImageField(mAddress, 1, false, *inValue ? 1 : 0);
    GetStripLinkHelper(mStrip).UpdateInserts();
    gDelayCompDirty = true;
}

namespace
{
// The owner of each graphic EQ: a strip (0 none) and its side.
struct GEQOwner
{
    DM_StripType mStrip;
    int32_t mSide = 0;
};

GEQOwner& GEQOwnerOf(int32_t inEQIndex)
{
    // The index is not checked here; the caller has to reject anything outside 0 to
    // eMI_Max31BandEQs - 1 first.
    static GEQOwner sOwners[eMI_Max31BandEQs];
    return sOwners[inEQIndex];
}

CStripLinkHelper* HelperOf(DM_StripType inStrip)
{
    // Gives null for no strip, no console or a strip the console does not have; the caller then
    // skips that half of the move.
    DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    DM_Strip* strip =
        console != nullptr && !inStrip.IsNone() ? console->GetStrip(inStrip) : nullptr;
    return strip != nullptr ? &GetStripLinkHelper(*strip) : nullptr;
}
} // namespace

void EQ31BandOwningStripAndSideInformMixEngine::OnValueChanged(DM_Property<DM_StripTypeAndSide>*,
                                                               const DM_StripTypeAndSide* inValue)
{
    // Too large an index is reported, a negative one is ignored without a report.
    if (!Cmn_VERIFY(mEQIndex < eMI_Max31BandEQs) || mEQIndex < 0)
        return;
    GEQOwner& owner = GEQOwnerOf(mEQIndex);
    const GEQOwner next{inValue->GetStripType(), inValue->IsLeftSide() ? 0 : 1};
    // The old side is cleared before the new one is set. If the same strip and side are notified
    // again, the reverse order would leave the EQ out of the chain. Moving EQ 3 from left to right
    // on one strip gives side 0 the value -1, then side 1 the value 3.
    if (CStripLinkHelper* old = HelperOf(owner.mStrip))
        old->SetSideGEQ(owner.mSide, -1);
    if (CStripLinkHelper* helper = HelperOf(next.mStrip))
        helper->SetSideGEQ(next.mSide, mEQIndex);
    // Recorded even when no helper was found, so the next change releases the owner named last.
    owner = next;
}

namespace
{
struct PickOff
{
    // The defaults mean no code, no value and no field to follow, so a pick-off returned untouched
    // routes no source.
    int32_t mCode = -1;
    int32_t mValue = -1;
    uint32_t mDependency = 0;
};

int32_t SelectorWord(uint32_t inAddress)
{
    return static_cast<int32_t>(CME_ImageTypes::ReadImageField(inAddress, 12, true, true));
}

// A selector's word, followed; a missing address is reported and followed as none.
void DependOn(PickOff& ioPickOff, uint32_t inAddress)
{
    const uint32_t imageValueWeDependOn = inAddress;
    Cmn_VERIFY(imageValueWeDependOn != 0);
    ioPickOff.mDependency = imageValueWeDependOn;
    ioPickOff.mCode = imageValueWeDependOn != 0 ? SelectorWord(imageValueWeDependOn) : -1;
}

// Where the named strip side is picked off.
PickOff StripPickOff(DM_StripType inStrip, int32_t inSide, int32_t inPoint)
{
    // Selector words fill the code and set a dependency; fixed taps and master outputs fill only
    // the value and leave nothing to follow.
    PickOff pickOff;
    DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    DM_Strip* strip = console != nullptr ? console->GetStrip(inStrip) : nullptr;
    if (!Cmn_VERIFY(strip != nullptr))
        return pickOff;
    const EStripType type = inStrip.GetType();
    if (type == eStripType_Input_MicLine || type == eStripType_Input_FXReturn)
    {
        const CME_InputPoints taps = GetStripLinkHelper(*strip).GetInputPoints();
        if (inPoint == eExternalSourcePickOffPoint_FirstChoice)
            DependOn(pickOff, taps.mInputSelector[inSide]);
        else if (inPoint == eExternalSourcePickOffPoint_InsertReturn &&
                 type == eStripType_Input_MicLine)
        {
            // The return selector stays the dependency even when the fallback below is taken, so
            // patching a return later routes the source again. A word of 400 lies within 372 to
            // 422 and gives the insert send as value with code -1; a word of 423 is kept as the
            // code.
            DependOn(pickOff, taps.mReturnSelector[inSide]);
            // No return patched (or a bus's default return): the signal before the insert.
            if (pickOff.mCode == -1 || (pickOff.mCode >= 372 && pickOff.mCode <= 422))
            {
                pickOff.mValue = taps.mInsertSend[inSide];
                pickOff.mCode = -1;
            }
        }
        else if (inPoint == eExternalSourcePickOffPoint_ByConsoleSetting)
            pickOff.mValue = taps.mInsertReturn[inSide];
        else
            Cmn_VERIFY(false);
    }
    else if (inStrip.IsAnAudioMaster() && inPoint == eExternalSourcePickOffPoint_LastChoice)
        pickOff.mValue = GetMasterOutputCode(inStrip, inSide);
    else
        Cmn_VERIFY(false);
    return pickOff;
}
} // namespace

void ExternalSourceInformMixEngine::OnValueChanged(DM_Property<DM_ExternalSource>*,
                                                   const DM_ExternalSource* inValue)
{
    // A source that is neither a raw input nor a strip leaves the defaults, so the routing below
    // is called with -1 for both and the old source is dropped.
    PickOff pickOff;
    if (inValue->IsRawInputNotStrip())
        pickOff.mCode = GetPatchBaySourceCode(inValue->GetRawInput(), -1, false);
    else if (!inValue->GetStripType().IsNone())
        pickOff = StripPickOff(inValue->GetStripType(), inValue->IsLeftSide() ? 0 : 1,
                               inValue->GetPickOffPoint());
    RouteSource(pickOff.mValue, pickOff.mCode);
    gDelayCompDirty = true;
    // Set only on a difference, so a repeated notification leaves the followed field alone. A raw
    // input or a fixed tap has dependency 0, which ends the following of an earlier selector.
    if (pickOff.mDependency != mPickOff.GetImageVal())
        mPickOff.SetImageVal(pickOff.mDependency);
}
