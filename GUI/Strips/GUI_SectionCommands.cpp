/*
 * Carries out section resets as separate requests, one per control, on one strip or on each
 * selected input strip in use. The public resets choose the step for a single strip and hand it to
 * ForStripOrSelection, which alone decides how far it reaches. Copy and paste leave as one store
 * command, and the clipboard check reads nothing but the header. No state is kept between calls.
 */
#include "GUI/Strips/GUI_SectionCommands.h"

#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"

#include <functional>

namespace
{
// Packed by GUI_Tag with the first character on top, so the word is 0x48414C56. A clipboard header
// with another maker counts as holding nothing.
constexpr uint32_t cMakerTag = GUI_Tag("HALV");

void RequestDefault(DM_Control& inControl)
{
    inControl.RequestValue(inControl.mDefault);
}

// Shared by both dynamics resets. The filters are switched out as well as retuned, and key and
// listen go off along with the key source.
void RequestSideChainReset(DM_SidechainFilters& inSideChain)
{
    inSideChain.mHPFIsIn.RequestValue(false);
    RequestDefault(inSideChain.mHPFFrequency);
    inSideChain.mLPFIsIn.RequestValue(false);
    RequestDefault(inSideChain.mLPFFrequency);
    inSideChain.mKeyIsIn.RequestValue(false);
    inSideChain.mListen.RequestValue(false);
    inSideChain.mKeySource.RequestValue(DM_ExternalSource());
}

void RequestEQReset(DM_InputStrip& inStrip)
{
    // The sets lie one after the other in mEQBands, so band b of set 1 is at eEQBand_TotalNumber +
    // b.
    for (int32_t set = 0; set < cNumberEQSets; ++set)
        for (int32_t band = 0; band < eEQBand_TotalNumber; ++band)
        {
            DM_EQBand& eq = inStrip.mEQBands[set * eEQBand_TotalNumber + band];
            // Bands are switched in here, whereas the dynamics resets switch their section out.
            eq.mIsIn.RequestValue(true);
            RequestDefault(eq.mGain);
            RequestDefault(eq.mFrequency);
            RequestDefault(eq.mQ);
            // Set 1 is the analog set. Its high and low bands become shelves, so their bell
            // request is false; the same bands in set 0 get true.
            const bool analogShelf = set == 1 && (band == eEQBand_Hi || band == eEQBand_Lo);
            eq.mIsBell.RequestValue(!analogShelf);
        }
}

void RequestCompLimReset(DM_CompLimSection& inSection)
{
    inSection.mIsIn.RequestValue(false);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (DM_Control* control : {static_cast<DM_Control*>(&inSection.mThreshold),
                                static_cast<DM_Control*>(&inSection.mRatio),
                                static_cast<DM_Control*>(&inSection.mAttackTime),
                                static_cast<DM_Control*>(&inSection.mReleaseTime),
                                static_cast<DM_Control*>(&inSection.mKneeWidth),
                                static_cast<DM_Control*>(&inSection.mMakeupGain)})
        RequestDefault(*control);
    RequestSideChainReset(inSection.mSidechain);
}

// Follows the compressor's reset, with hold time and range in place of knee width and makeup gain.
void RequestExpGateReset(DM_ExpGateSection& inSection)
{
    inSection.mIsIn.RequestValue(false);
    for (DM_Control* control : {static_cast<DM_Control*>(&inSection.mThreshold),
                                static_cast<DM_Control*>(&inSection.mRatio),
                                static_cast<DM_Control*>(&inSection.mAttackTime),
                                static_cast<DM_Control*>(&inSection.mReleaseTime),
                                static_cast<DM_Control*>(&inSection.mHoldTime),
                                static_cast<DM_Control*>(&inSection.mRange)})
        RequestDefault(*control);
    RequestSideChainReset(inSection.mSidechain);
}

// The step on the strip alone, or on every selected input strip in use when the selection
// applies.
void ForStripOrSelection(DM_SharedConsole& inConsole, DM_InputStrip& inStrip,
                         const std::function<void(DM_InputStrip&)>& inStep)
{
    if (!GUI_InputSelectionApplies(inConsole, inStrip))
    {
        inStep(inStrip);
        return;
    }
    // Strips are numbered from 1 and the first null ends the walk. The given strip gets no step of
    // its own here; it is reached because it is selected.
    for (int32_t nth = 1; DM_InputStrip* strip = inConsole.mStrips.GetNthInputStrip(nth); ++nth)
        if (strip->mIsSelected.GetValue())
            inStep(*strip);
}
} // namespace

// An unselected strip is worked on alone even while others are selected. With three inputs
// selected, an operation on one of them reaches all three.
bool GUI_InputSelectionApplies(DM_SharedConsole& inConsole, const DM_Strip& inStrip)
{
    return inStrip.mIsSelected.GetValue() &&
           DM_SelectedStripCounter(inConsole, true).GetValue() != 1;
}

Cmn_String GUI_WithSelectionWords(const char* inText, const char* inSelectionWords, bool inApplies)
{
    Cmn_String text = inText;
    if (inApplies)
        text += inSelectionWords;
    return text;
}

void GUI_ResetEQSection(DM_SharedConsole& inConsole, DM_InputStrip& inStrip)
{
    ForStripOrSelection(inConsole, inStrip, RequestEQReset);
}

void GUI_ResetDynamicsSection(DM_SharedConsole& inConsole, DM_MicLineInputStrip& inChannel,
                              bool inCompressor)
{
    ForStripOrSelection(inConsole, inChannel,
                        [inCompressor](DM_InputStrip& inStrip)
                        {
                            // The selection may include FX returns, which have no such sections;
                            // the cast yields null for them and they are skipped.
                            auto* channel = dynamic_cast<DM_MicLineInputStrip*>(&inStrip);
                            if (channel == nullptr)
                                return;
                            if (inCompressor)
                                RequestCompLimReset(channel->mCompLim);
                            else
                                RequestExpGateReset(channel->mExpGate);
                        });
}

void GUI_SendStoreCommand(DM_SharedConsole& inConsole, int32_t inKind, int32_t inScope)
{
    DM_StoreCommand command;
    command.mCommand = inKind;
    command.mArguments[0] = inScope;
    inConsole.mStoreCommand.RequestValue(command);
}

bool GUI_SectionClipboardHolds(DM_SharedConsole& inConsole, EDM_SectionClipboard inSection)
{
    // Indexed directly by inSection, so the order must match the values of EDM_SectionClipboard.
    static constexpr uint32_t cSectionTags[] = {GUI_Tag("HEQ4"), GUI_Tag("LVCL"), GUI_Tag("LVEG"),
                                                GUI_Tag("LV31")};
    const FX_EffectTypeID header = DM_SectionClipboardHeader(inConsole, inSection).GetValue();
    const uint32_t tag = cSectionTags[inSection];
    // Product and type must both carry the section's tag: section 0 needs HEQ4 in both fields.
    return header.mManufacturerID == cMakerTag && header.mProductID == tag && header.mTypeID == tag;
}
