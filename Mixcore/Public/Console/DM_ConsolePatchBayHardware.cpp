/*
 * Answers hardware questions by reading a value from the console's image at each call and picking
 * out the field asked for, so no answer is cached between calls. The constructor publishes the
 * object through the static sHardware pointer and the destructor withdraws it. The console is held
 * by reference and must outlive the object. Most paired items are chosen by a bool, where true
 * means the second one. Stage channels arrive 0-based and are range-checked, then raised by one
 * for the console's 1-based stage calls.
 */
#include "Mixcore/Public/Console/DM_ConsolePatchBayHardware.h"

#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
// Byte 2 of the FireWire card's status word says the card is there; the whole word is its version.
bool YarrikPresentIn(uint32_t inStatus)
{
    // For example, 0x00020000 has 2 in this byte and means present, while 0x0100FFFF has 0 there
    // and means absent, although the word itself is not 0.
    return ((inStatus >> 16) & 0xFF) != 0;
}
} // namespace

DM_ConsolePatchBayHardware::DM_ConsolePatchBayHardware(const DM_SharedConsole& inConsole,
                                                       bool inStandAlone)
    : mConsole(inConsole), mStandAlone(inStandAlone)
{
    // The object built last is the one in use, replacing any earlier one.
    sHardware = this;
}

DM_ConsolePatchBayHardware::~DM_ConsolePatchBayHardware()
{
    // Cleared only while it still points here: if a second object has been installed since,
    // destroying the first must leave the second in place.
    if (sHardware == this)
        sHardware = nullptr;
}

int32_t DM_ConsolePatchBayHardware::GetInputSource(bool inSecondHalf) const
{
    const CME_ConfigDescriptor configuration = mConsole.GetImageValue(mConsole.mConfiguration);
    return inSecondHalf ? configuration.mInputSource49To96 : configuration.mInputSource1To48;
}

bool DM_ConsolePatchBayHardware::IsBrel48Present(bool inSecondHub) const
{
    const CME_HWEnvironment environment = mConsole.GetImageValue(mConsole.mCurrentHWEnvironment);
    return inSecondHub ? environment.mBrel48BPresent : environment.mBrel48APresent;
}

bool DM_ConsolePatchBayHardware::IsJessekPresent(bool inSecondCard) const
{
    const CME_HWEnvironment environment = mConsole.GetImageValue(mConsole.mCurrentHWEnvironment);
    return inSecondCard ? environment.mJessek2Present : environment.mJessek1Present;
}

bool DM_ConsolePatchBayHardware::IsLurrenPresent(bool inSecondCard) const
{
    const CME_HWEnvironment environment = mConsole.GetImageValue(mConsole.mCurrentHWEnvironment);
    return inSecondCard ? environment.mMADI2Present : environment.mMADI1Present;
}

bool DM_ConsolePatchBayHardware::IsFeatureAvailable(int32_t inFeatureRow) const
{
    // Optional and always supported features are available at once. Code 1 on any row other than
    // eFeature_FOHAE answers false, and so does that row when running stand-alone, without the
    // console being asked.
    const int32_t support = GetFeatureSupport(inFeatureRow);
    if (support == eFeatureSupport_Optional || support == eFeatureSupport_Always)
        return true;
    // Code 1: the front-of-house expansion, only while the console says it is fitted.
    return support == 1 && inFeatureRow == eFeature_FOHAE && !mStandAlone &&
           IsFOHExpansionPresent();
}

int32_t DM_ConsolePatchBayHardware::GetFeatureSupport(int32_t inFeatureRow) const
{
    return mConsole.GetImageValue(mConsole.mCurrentHWEnvironment).GetFeatureSupport(inFeatureRow);
}

int32_t DM_ConsolePatchBayHardware::GetAssignablesLabel() const
{
    // The MADI card mode numbers as the label does: none (or no MADI slot) 0, both 1, one 2.
    return mConsole.GetImageValue(mConsole.mCurrentHWEnvironment).GetMADICardMode();
}

int32_t DM_ConsolePatchBayHardware::GetYarrikChannelCount() const
{
    // The stand-alone flag goes along with the card's status word, because the channel count
    // depends on both.
    return DM_OptionCardChannelCount(mStandAlone,
                                     mConsole.GetImageValue(mConsole.mDaskelStatus).mValue);
}

bool DM_ConsolePatchBayHardware::IsYarrikPresent() const
{
    return YarrikPresentIn(mConsole.GetImageValue(mConsole.mDaskelStatus).mValue);
}

int32_t DM_ConsolePatchBayHardware::GetLurrenChannelFormat(bool inSecondCard) const
{
    return mConsole.GetImageValue(mConsole.mMADIChannelFormats[inSecondCard ? 1 : 0]);
}

bool DM_ConsolePatchBayHardware::IsStage2Enabled() const
{
    return mConsole.GetImageValue(mConsole.mConfiguration).mEnableStage2;
}

bool DM_ConsolePatchBayHardware::IsSecondCardEnabled() const
{
    return mConsole.GetImageValue(mConsole.mConfiguration).mEnableOrvend2;
}

bool DM_ConsolePatchBayHardware::IsStageRackPresent(bool inSecondRack) const
{
    // A rack counts as present when its first module entry is not 0; the other entries are not
    // looked at.
    return mConsole.GetImageValue(mConsole.mStageUnits[inSecondRack ? 1 : 0]).mModules[0] != 0;
}

bool DM_ConsolePatchBayHardware::IsFOHExpansionPresent() const
{
    return mConsole.GetImageValue(mConsole.mFOHAEPresent);
}

int32_t DM_ConsolePatchBayHardware::GetStageSourceMode(bool inSecondStage) const
{
    // The location is read as its enum type and returned as a plain number.
    return mConsole.GetImageValue<EStageIOCardLocation>(
        mConsole.mStageIOCardLocations[inSecondStage ? 1 : 0]);
}

bool DM_ConsolePatchBayHardware::GetStageCardOfChannel(bool inInput, int32_t inChannel,
                                                       DM_StageCardOfChannel& outCard) const
{
    // The same limit serves inputs and outputs. A channel outside it answers false and leaves
    // outCard untouched, as does a channel without a card.
    if (inChannel < 0 || inChannel >= cMaxNumberStageInputs)
        return false;
    SStageIOCardLocation location;
    // Channel 0 here is stage channel 1 to the console. A negative type means no card was found,
    // and the location is then not used.
    const int32_t type = mConsole.GetStageIOCardTypeAndLocation(inInput, inChannel + 1, location);
    if (type < 0)
        return false;
    outCard.mCardType = type;
    outCard.mRack = location.mRack;
    outCard.mSlot = location.mSlot;
    return true;
}

int32_t DM_ConsolePatchBayHardware::GetStageCardSlotPosition(bool inInput,
                                                             int32_t inCardIndex) const
{
    // An index outside the card table is handed back unchanged, without a look-up.
    if (inCardIndex < 0 || inCardIndex >= cMaxNumberStageInputCards)
        return inCardIndex;
    // Bound by reference, so only the one location needed is read from the image.
    const auto& locations =
        inInput ? mConsole.mStageInputCardLocations : mConsole.mStageOutputCardLocations;
    return mConsole.GetImageValue(locations[inCardIndex]).mSlot;
}

bool DM_ConsolePatchBayHardware::StageChannelHasCapabilities(bool inInput, int32_t inChannel,
                                                             uint32_t inMask) const
{
    // Checked before the add, so the console is asked only about channels from 1 to
    // cMaxNumberStageInputs.
    if (inChannel < 0 || inChannel >= cMaxNumberStageInputs)
        return false;
    return inInput ? mConsole.StageInputHasCapabilities(inChannel + 1, inMask, 0)
                   : mConsole.StageOutputHasCapabilities(inChannel + 1, inMask, 0);
}
