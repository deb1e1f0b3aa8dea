// The behaviours that tell the page on screen about the strips: every switch and every control of
// every strip by its control number (a control's new value also shows in the footer), the
// strips' names, inputs, insert patches, direct-out pick-off points and VCA membership, the output
// strips' graphic-EQ assignment and the user source of matrices and personal mixes, and the VCAs: a
// strip's membership and a VCA's fader reach the page as a change of control 0 of each strip
// concerned. Each behaviour belongs to the chain it is appended to.
#pragma once

#include "GUI/Client/GUI_ShellBehaviors.h"

#include <cstdint>
#include <set>

class DM_SharedConsole;

// A switch of a strip (its on/off control number).
class GUI_StripSwitchChanged : public GUI_StripPageHookBehavior<bool>
{
public:
    GUI_StripSwitchChanged(DM_StripType inStrip, int32_t inControl)
        : GUI_StripPageHookBehavior(inStrip), mControl(inControl)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;

private:
    int32_t mControl;
};

// A control of a strip (its control number, the control that number names on the strip); its
// value text goes to the footer.
class GUI_StripLevelChanged : public GUI_StripPageHookBehavior<int32_t>
{
public:
    GUI_StripLevelChanged(DM_StripType inStrip, int32_t inNumber, const DM_Control& inControl)
        : GUI_StripPageHookBehavior(inStrip), mNumber(inNumber), mControl(inControl)
    {
    }
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override;

private:
    int32_t mNumber;
    const DM_Control& mControl;
};

class GUI_StripNameChanged : public GUI_StripPageHookBehavior<DM_Name<16>>
{
public:
    using GUI_StripPageHookBehavior::GUI_StripPageHookBehavior;
    void OnValueChanged(DM_Property<DM_Name<16>>*, const DM_Name<16>*) override;
};

// An audio strip's VCA membership mask.
class GUI_OutputStripChanged : public GUI_StripPageHookBehavior<Cmn_SimpleBitMask<8, unsigned char>>
{
public:
    using GUI_StripPageHookBehavior::GUI_StripPageHookBehavior;
    void OnValueChanged(DM_Property<Cmn_SimpleBitMask<8, unsigned char>>*,
                        const Cmn_SimpleBitMask<8, unsigned char>*) override;
};

// An output strip's graphic-EQ assignment.
class GUI_OutputStripViewChanged : public GUI_StripPageHookBehavior<DM_31BandEQsAssigned>
{
public:
    using GUI_StripPageHookBehavior::GUI_StripPageHookBehavior;
    void OnValueChanged(DM_Property<DM_31BandEQsAssigned>*, const DM_31BandEQsAssigned*) override;
};

// A 16-bit setting of a strip with its number (a side): the input patch, or the hardware insert's
// patch.
class GUI_StripAssignmentChanged : public GUI_StripPageHookBehavior<DM_PatchBayIO>
{
public:
    GUI_StripAssignmentChanged(DM_StripType inStrip, int32_t inNumber)
        : GUI_StripPageHookBehavior(inStrip), mNumber(inNumber)
    {
    }
    void OnValueChanged(DM_Property<DM_PatchBayIO>*, const DM_PatchBayIO* inValue) override;

private:
    int32_t mNumber;
};
class GUI_StripRoutingChanged : public GUI_StripPageHookBehavior<DM_PatchBayIO>
{
public:
    GUI_StripRoutingChanged(DM_StripType inStrip, int32_t inNumber)
        : GUI_StripPageHookBehavior(inStrip), mNumber(inNumber)
    {
    }
    void OnValueChanged(DM_Property<DM_PatchBayIO>*, const DM_PatchBayIO* inValue) override;

private:
    int32_t mNumber;
};

// An audio strip's direct-out pick-off point.
class GUI_StripDirectOutChanged : public GUI_StripPageHookBehavior<int32_t>
{
public:
    using GUI_StripPageHookBehavior::GUI_StripPageHookBehavior;
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override;
};

// The user source of a matrix or personal-monitor strip.
class GUI_StripSourceChanged : public GUI_StripPageHookBehavior<DM_ExternalSource>
{
public:
    using GUI_StripPageHookBehavior::GUI_StripPageHookBehavior;
    void OnValueChanged(DM_Property<DM_ExternalSource>*, const DM_ExternalSource* inValue) override;
};

// The GUI's own record of which strips each VCA holds, kept from the strips' membership masks.
class GUI_VCAMembers
{
public:
    static constexpr int32_t cNumberVCAs = 8;
    static const std::set<uint16_t>& Get(int32_t inVCA);
    static void Clear();
    // The strip's mask: bit k, member of VCA k.
    static void Update(DM_StripType inStrip, uint8_t inMask);
};

// An audio strip's VCA membership mask. Marks the mask changed, so that the members are known once
// the GUI is in sync.
class GUI_VCAMembershipChanged
    : public GUI_StripPageHookBehavior<Cmn_SimpleBitMask<8, unsigned char>>
{
public:
    using GUI_StripPageHookBehavior::GUI_StripPageHookBehavior;
    void OnValueChanged(DM_Property<Cmn_SimpleBitMask<8, unsigned char>>*,
                        const Cmn_SimpleBitMask<8, unsigned char>* inValue) override;
};

// A VCA's fader (VCA 0 to 7): each member strip's control 0.
class GUI_VCAChanged : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit GUI_VCAChanged(int32_t inVCA) : mVCA(inVCA) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override;

private:
    int32_t mVCA;
};

// Appends the behaviours above to every strip of the console.
void GUI_InstallStripBehaviors(DM_SharedConsole& inConsole);
