/*
 * Carries changes of the console's strip properties to the page on screen. The installer appends
 * to each property a behaviour that holds the strip's type and, where needed, a control or side
 * number, and a change passes these to a hook of the page if there is one. VCA membership is the
 * one shared state: membership masks write it, and VCA faders read it to find the strips to
 * report. The installer empties it before attaching anything, so later mask notifications alone
 * fill it.
 */
#include "GUI/Client/GUI_StripBehaviors.h"

#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"

#include <array>

namespace
{
// One set of raw strip type values per VCA, indexed from 0. It is static and outlives a console,
// hence the Clear at installation.
std::array<std::set<uint16_t>, GUI_VCAMembers::cNumberVCAs> sVCAMembers;

// May return null, so callers test the result. It is asked anew at each change, because the page
// on screen can differ from one change to the next.
CGUIPage* StripPageOnScreen()
{
    return GUI_Shell::Get().GetPageOnScreen();
}

// Every switch and control of the strip, each property once under the first control number that
// names it.
void AttachStripControls(DM_Strip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    // More than one control number can name the same property. If numbers 3 and 7 led to the same
    // switch, insert() would fail for 7, so the page would hear of a change once, as number 3. The
    // null test comes first to keep absent controls out of the set.
    std::set<const DM_PropertyBase*> seen;
    for (int32_t control = 0; control < cNumberStripBoolControlTypes; ++control)
        if (DM_Property<bool>* property = DM_GetStripBoolControl(inStrip, control);
            property != nullptr && seen.insert(property).second)
            property->AddValueChangedBehavior(new GUI_StripSwitchChanged(type, control));
    for (int32_t control = 0; control < cNumberStripIntControlTypes; ++control)
        if (DM_Control* property = DM_GetStripIntControl(inStrip, control);
            property != nullptr && seen.insert(property).second)
            property->AddValueChangedBehavior(new GUI_StripLevelChanged(type, control, *property));
    inStrip.mName.AddValueChangedBehavior(new GUI_StripNameChanged(type));
}

void AttachAudioStrip(DM_AudioStrip& inStrip)
{
    AttachStripControls(inStrip);
    const DM_StripType type = inStrip.GetStripType();
    for (int32_t side = 0; side < cNumberSides; ++side)
        inStrip.mHWInsertPatch[side].AddValueChangedBehavior(
            new GUI_StripRoutingChanged(type, side));
    inStrip.mDirectOutPickOffPoint.AddValueChangedBehavior(new GUI_StripDirectOutChanged(type));
    // The mask carries two behaviours: this one keeps the VCA record and reports control 0, the
    // next reports the membership itself. Until this one has run for a strip, the record knows
    // nothing of that strip, even if its mask has bits set.
    inStrip.mVCAMembership.AddValueChangedBehavior(new GUI_VCAMembershipChanged(type), true);
    inStrip.mVCAMembership.AddValueChangedBehavior(new GUI_OutputStripChanged(type));
}

void AttachInputStrip(DM_InputStrip& inStrip)
{
    AttachAudioStrip(inStrip);
    for (int32_t side = 0; side < cNumberSides; ++side)
        inStrip.mInput[side].AddValueChangedBehavior(
            new GUI_StripAssignmentChanged(inStrip.GetStripType(), side));
}

void AttachOutputStrip(DM_AudioMasterStrip& inStrip)
{
    AttachAudioStrip(inStrip);
    const DM_StripType type = inStrip.GetStripType();
    inStrip.m31BandEQsAssigned.AddValueChangedBehavior(new GUI_OutputStripViewChanged(type));
}

template <class Strips> void AttachInputStrips(Strips& inStrips)
{
    for (auto& strip : inStrips)
        AttachInputStrip(strip);
}

template <class Strips> void AttachOutputStrips(Strips& inStrips)
{
    for (auto& strip : inStrips)
        AttachOutputStrip(strip);
}

template <class Strips> void AttachUserSources(Strips& inStrips)
{
    for (auto& strip : inStrips)
        strip.mUserSource.AddValueChangedBehavior(new GUI_StripSourceChanged(strip.GetStripType()));
}
} // namespace

void GUI_StripSwitchChanged::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    if (CGUIPage* page = StripPageOnScreen())
        page->OnStripSwitchChanged(mStrip, mControl, *inValue ? 1 : 0);
}

void GUI_StripLevelChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    // Without a page the footer is left alone too, so one early return covers both steps.
    CGUIPage* page = StripPageOnScreen();
    if (page == nullptr)
        return;
    page->OnStripLevelChanged(mStrip, mNumber);
    GUI_ShowControlFeedback(mControl);
}

void GUI_StripNameChanged::OnValueChanged(DM_Property<DM_Name<16>>*, const DM_Name<16>*)
{
    if (CGUIPage* page = StripPageOnScreen())
        page->OnStripNameChanged(mStrip);
}

void GUI_OutputStripChanged::OnValueChanged(DM_Property<Cmn_SimpleBitMask<8, unsigned char>>*,
                                            const Cmn_SimpleBitMask<8, unsigned char>*)
{
    if (CGUIPage* page = StripPageOnScreen())
        page->OnOutputStripChanged(mStrip);
}

void GUI_OutputStripViewChanged::OnValueChanged(DM_Property<DM_31BandEQsAssigned>*,
                                                const DM_31BandEQsAssigned*)
{
    if (CGUIPage* page = StripPageOnScreen())
        page->OnOutputStripViewChanged(mStrip);
}

void GUI_StripAssignmentChanged::OnValueChanged(DM_Property<DM_PatchBayIO>*,
                                                const DM_PatchBayIO* inValue)
{
    if (CGUIPage* page = StripPageOnScreen())
        page->OnStripAssignmentChanged(mStrip, mNumber, inValue->GetRaw());
}

void GUI_StripRoutingChanged::OnValueChanged(DM_Property<DM_PatchBayIO>*,
                                             const DM_PatchBayIO* inValue)
{
    if (CGUIPage* page = StripPageOnScreen())
        page->OnStripRoutingChanged(mStrip, mNumber, inValue->GetRaw());
}

void GUI_StripDirectOutChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    if (CGUIPage* page = StripPageOnScreen())
        page->OnStripDirectOutChanged(mStrip);
}

void GUI_StripSourceChanged::OnValueChanged(DM_Property<DM_ExternalSource>*,
                                            const DM_ExternalSource* inValue)
{
    // Matrices and personal mixes share this hook, so the index goes with a flag that tells which
    // of the two it counts.
    if (CGUIPage* page = StripPageOnScreen())
        page->OnStripSourceChanged(mStrip.GetType() == eStripType_Output_Matrix, mStrip.GetIndex(),
                                   *inValue);
}

// The index is not checked and must be 0 to 7. The reference is to the live set, which a later
// Update or Clear alters.
const std::set<uint16_t>& GUI_VCAMembers::Get(int32_t inVCA)
{
    return sVCAMembers[static_cast<size_t>(inVCA)];
}

void GUI_VCAMembers::Clear()
{
    for (std::set<uint16_t>& members : sVCAMembers)
        members.clear();
}

// The mask states the whole membership, so clear bits remove just as set bits add. Mask 0x05 puts
// the strip in VCAs 0 and 2 and takes it out of the other six; repeating a mask changes nothing.
void GUI_VCAMembers::Update(DM_StripType inStrip, uint8_t inMask)
{
    for (int32_t vca = 0; vca < cNumberVCAs; ++vca)
        if ((inMask >> vca) & 1)
            sVCAMembers[static_cast<size_t>(vca)].insert(inStrip.mValue);
        else
            sVCAMembers[static_cast<size_t>(vca)].erase(inStrip.mValue);
}

void GUI_VCAMembershipChanged::OnValueChanged(DM_Property<Cmn_SimpleBitMask<8, unsigned char>>*,
                                              const Cmn_SimpleBitMask<8, unsigned char>* inValue)
{
    // The record is updated before the page is looked up, since it must stay right with no page on
    // screen, and before the hook, so that a page reading the members finds the new ones.
    GUI_VCAMembers::Update(mStrip, inValue->mBits);
    if (CGUIPage* page = StripPageOnScreen())
        page->OnStripLevelChanged(mStrip, 0);
}

void GUI_VCAChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    CGUIPage* page = StripPageOnScreen();
    if (page == nullptr)
        return;
    // A copy: a hook may move a strip in or out of the VCA.
    const std::set<uint16_t> members = GUI_VCAMembers::Get(mVCA);
    for (uint16_t member : members)
    {
        DM_StripType strip;
        strip.mValue = member;
        page->OnStripLevelChanged(strip, 0);
    }
}

void GUI_InstallStripBehaviors(DM_SharedConsole& inConsole)
{
    GUI_FollowChangeMessageSuppression(inConsole);
    GUI_VCAMembers::Clear();
    DM_ConsoleStrips& strips = inConsole.mStrips;
    AttachInputStrips(strips.mMicLineStrips);
    AttachInputStrips(strips.mFXReturnStrips);
    AttachOutputStrips(strips.mAuxStrips);
    AttachOutputStrips(strips.mGroupStrips);
    AttachOutputStrips(strips.mMatrixStrips);
    AttachOutputStrips(strips.mZKStrips);
    AttachOutputStrips(strips.mLCRStrips);
    // These strips already have the output strips' behaviours; this adds the user source, which
    // that common path does not cover.
    AttachUserSources(strips.mMatrixStrips);
    AttachUserSources(strips.mZKStrips);
    for (int32_t vca = 0; vca < cMaxNumberVCAStrips; ++vca)
    {
        // A VCA strip gets its controls and name but no membership or patch behaviours. The loop
        // index is also the VCA's index in the member record.
        DM_VCAStrip& strip = strips.mVCAStrips[vca];
        AttachStripControls(strip);
        strip.mFader.AddValueChangedBehavior(new GUI_VCAChanged(vca));
    }
}
