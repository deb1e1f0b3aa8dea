// The scripts' control words of a strip: the two word tables, and the rules by which a control is
// usable, follows a partner strip, and is kept from recalls.
#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Strip.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/Public/Strips/DM_StripControlNames.h"

#include <map>

namespace
{
using ControlTable = std::map<Cmn_String, int32_t>;

// Expands the rows into single names and maps each to its control number. If two rows expand to
// the same name, the later number replaces the earlier one.
ControlTable MakeTable(std::span<const DM_StripControlNameRow> inRows)
{
    ControlTable table;
    for (const DM_StripControlName& name : DM_ExpandStripControlNames(inRows))
        table[name.mName.c_str()] = name.mNumber;
    return table;
}

const ControlTable& BoolTable()
{
    // Built on the first call and kept for the life of the program, so the rows are expanded once
    // and the returned reference stays valid. IntTable works the same way.
    static const ControlTable sTable = MakeTable(DM_JSBoolControlNames());
    return sTable;
}

const ControlTable& IntTable()
{
    static const ControlTable sTable = MakeTable(DM_JSIntControlNames());
    return sTable;
}

// Looks a script's word up after normalising it, so a table name is reachable only if it matches
// its normalised form. An unknown word gives -1, which callers tell apart from a control by
// testing for 0 or more.
int32_t Find(const ControlTable& inTable, const Cmn_String& inName)
{
    const auto found = inTable.find(JS_NormaliseKeyword(inName, false));
    return found != inTable.end() ? found->second : -1;
}

std::vector<Cmn_String> NamesOf(const ControlTable& inTable)
{
    // The names come out in the map's key order, not in the order of the rows, and two names for
    // one control number are both listed.
    std::vector<Cmn_String> names;
    for (const auto& [name, number] : inTable)
        names.push_back(name);
    return names;
}

// Both ends belong to the range, so a First/Last pair of control numbers can be passed as it is.
bool InRange(int32_t inValue, int32_t inFirst, int32_t inLast)
{
    return inValue >= inFirst && inValue <= inLast;
}

bool IsBusMode24(const DM_SharedConsole& inConsole)
{
    return inConsole.GetBusConfigMode() == eBusConfigMode_24AuxSends_VariableGroups;
}

// A digital-EQ control is usable while the digital EQ is selected, an analog one while the
// analog EQ is; a strip without the choice has only one EQ.
bool EQSetSelected(DM_SharedConsole& inConsole, DM_StripType inStrip, bool inAnalog)
{
    const DM_Property<bool>* analog =
        DM_GetStripBoolControl(inConsole.mStrips, inStrip, eBoolControlType_EQAnalog);
    return analog == nullptr || analog->GetValue() == inAnalog;
}

// The second aux of a linked aux pair follows the first.
bool AuxSendUsable(const DM_SharedConsole& inConsole, int32_t inAuxIndex)
{
    // Indexes count from 0, so the second of a pair is odd. Index 3 is the second of pair 1 (3 /
    // 2) and is unusable while that pair is linked; index 2 stays usable either way.
    const bool second = inAuxIndex % 2 == 1;
    return !second || !inConsole.mAuxBusPairLinks[0][inAuxIndex / 2].GetValue();
}

// Picks the rule by the range the control number falls in; a number that matches no rule is
// usable. Whether the strip has the control at all is not tested here: Describe settles that
// first.
bool BoolUsable(DM_SharedConsole& inConsole, DM_StripType inStrip, int32_t inControl)
{
    if (InRange(inControl, eBoolControlType_EQDHiIn, eBoolControlType_EQDLoIn) ||
        inControl == eBoolControlType_EQDHiBell || inControl == eBoolControlType_EQDLoBell)
        return EQSetSelected(inConsole, inStrip, false);
    if (InRange(inControl, eBoolControlType_EQAHiIn, eBoolControlType_EQALoIn))
        return EQSetSelected(inConsole, inStrip, true);
    // Subtracting the first number of the range gives the aux index from 0: the control three past
    // FirstAuxPre belongs to aux index 3, the second of pair 1.
    if (InRange(inControl, eBoolControlType_FirstAuxPre, eBoolControlType_LastAuxPre))
        return AuxSendUsable(inConsole, inControl - eBoolControlType_FirstAuxPre);
    if (InRange(inControl, eBoolControlType_FirstAuxOn, eBoolControlType_LastAuxOn))
        return AuxSendUsable(inConsole, inControl - eBoolControlType_FirstAuxOn);
    // Only a group strip loses its LR switch in this bus mode; other strips fall through and keep
    // it.
    if (inControl == eBoolControlType_LRBus && inStrip.GetType() == eStripType_Output_Group)
        return !IsBusMode24(inConsole);
    return true;
}

// The counterpart of BoolUsable for integer controls. The two enumerations number their controls
// separately, so a number must be passed to the function of its own kind.
bool IntUsable(DM_SharedConsole& inConsole, DM_StripType inStrip, int32_t inControl)
{
    if (InRange(inControl, eExtIntControlType_EQDHiGain, eExtIntControlType_EQDLoQ))
        return EQSetSelected(inConsole, inStrip, false);
    if (InRange(inControl, eExtIntControlType_EQAHiGain, eExtIntControlType_EQALoQ))
        return EQSetSelected(inConsole, inStrip, true);
    if (InRange(inControl, eExtIntControlType_FirstAuxLevel, eExtIntControlType_LastAuxLevel))
        return AuxSendUsable(inConsole, inControl - eExtIntControlType_FirstAuxLevel);
    if (InRange(inControl, eExtIntControlType_FirstAuxPairPan, eExtIntControlType_LastAuxPairPan))
    {
        // A pair's own pan counts only while the pair is linked and its pan does not follow the
        // channel's.
        const int32_t pair = inControl - eExtIntControlType_FirstAuxPairPan;
        return inConsole.mAuxBusPairLinks[0][pair].GetValue() &&
               !inConsole.mAuxBusPairLinks[1][pair].GetValue();
    }
    // The width has a meaning only for a stereo strip, so it follows the present value of the
    // strip's Stereo switch.
    if (inControl == eExtIntControlType_MainPanWidth)
        return DM_GetStripBoolControlValue(inConsole.mStrips, inStrip, eBoolControlType_Stereo);
    if (inControl == eExtIntControlType_DelayTime)
        return inStrip.GetType() != eStripType_Output_Group &&
               inStrip.GetType() != eStripType_Output_ZK;
    return true;
}

// Controls that follow the same control of the strip's linked partner.
bool FollowsPartner(bool inBool, int32_t inControl)
{
    // The same number can mean different controls in the two enumerations, so the flag has to
    // choose the list before the number is compared.
    if (inBool)
        return inControl == eBoolControlType_Mute || inControl == eBoolControlType_DelayIn ||
               inControl == eBoolControlType_HWInsertIn ||
               inControl == eBoolControlType_DirectOutIn;
    return inControl == eExtIntControlType_HWInsertPosition ||
           inControl == eExtIntControlType_DelayTime ||
           inControl == eExtIntControlType_DirectOutLevel;
}

// Matrix sources 2, 4, 6 and 8 pair with the source before them in bus mode 0 (the stereo
// groups), source 10 always.
bool MatrixSourceLinked(const DM_SharedConsole& inConsole, int32_t inSource)
{
    if (inSource == 10)
        return true;
    // In that bus mode source 4 is linked, being even and not above 8, while source 3 is not;
    // source 12 is even but too high, so it is not linked in any mode.
    return inSource % 2 == 0 && inSource <= 8 &&
           inConsole.GetBusConfigMode() == eBusConfigMode_8AuxSends_StereoGroups;
}

// Fills in mLinked and, for a partner strip, mIsLeft. It leaves both as they were when no link
// applies, so the caller must pass an info that starts from its defaults.
void Link(DM_SharedConsole& inConsole, DM_StripType inStrip, bool inBool, int32_t inControl,
          JS_StripControlInfo& ioInfo)
{
    // The casts give the two branches one common type, since the constants come from different
    // enumerations.
    const int32_t firstMatrix = inBool ? int32_t{eBoolControlType_FirstMatrixOn}
                                       : int32_t{eExtIntControlType_FirstMatrixLevel};
    if (InRange(inControl, firstMatrix, firstMatrix + 11))
    {
        // The range covers twelve matrix sources, counted from 1 here: the control three past the
        // first is source 4. A matrix control never reaches the partner test below, and mIsLeft
        // keeps its default.
        ioInfo.mLinked = MatrixSourceLinked(inConsole, inControl - firstMatrix + 1);
        return;
    }
    if (!FollowsPartner(inBool, inControl))
        return;
    // The Mains mute their sides apart.
    if (inBool && inControl == eBoolControlType_Mute && inStrip.GetType() == eStripType_Output_LCR)
        return;
    DM_StripType partner;
    bool isFirstSide = true;
    // A strip without a linked partner leaves the info unlinked, even though the control is one
    // that would follow.
    if (inConsole.GetLinkedPartnerStrip(inStrip, partner, isFirstSide))
    {
        ioInfo.mLinked = true;
        ioInfo.mIsLeft = isFirstSide;
    }
}

// The aux (0-based) whose send the control is; -1 for another control.
int32_t AuxIndexOf(bool inBool, int32_t inControl)
{
    if (inBool)
    {
        if (InRange(inControl, eBoolControlType_FirstAuxPre, eBoolControlType_LastAuxPre))
            return inControl - eBoolControlType_FirstAuxPre;
        if (InRange(inControl, eBoolControlType_FirstAuxOn, eBoolControlType_LastAuxOn))
            return inControl - eBoolControlType_FirstAuxOn;
        return -1;
    }
    if (InRange(inControl, eExtIntControlType_FirstAuxLevel, eExtIntControlType_LastAuxLevel))
        return inControl - eExtIntControlType_FirstAuxLevel;
    // One pan serves two auxes, so the pair's first aux stands for it: pair 3 gives aux index 6.
    if (InRange(inControl, eExtIntControlType_FirstAuxPairPan, eExtIntControlType_LastAuxPairPan))
        return 2 * (inControl - eExtIntControlType_FirstAuxPairPan);
    return -1;
}

// An input strip's send to an aux is kept by the strip's monitor-aux or effects-aux bit, as the
// aux is declared, or by the aux's own bit for the sends it takes.
bool IsSendSafe(DM_SharedConsole& inConsole, DM_StripType inStrip, int32_t inAux)
{
    // The number of auxes depends on the bus mode. An index past it, or the -1 of AuxIndexOf, has
    // no send to keep and gives false before the aux is looked up.
    const int32_t auxCount =
        CME_ConfigDescriptor::GetNumberAuxSendsInUse(inConsole.GetBusConfigMode());
    if (inAux < 0 || inAux >= auxCount)
        return false;
    const int32_t kind = DM_AuxIsMonitorNotFX(inConsole, inAux).GetValue()
                             ? eRecallSafeDataScope_AuxMon
                             : eRecallSafeDataScope_AuxFX;
    if (inConsole.IsStripRecallSafe(kind, inStrip))
        return true;
    // Auxes beyond the aux output strips run on the group strips, counted again from 0: index
    // cMaxNumberAuxOutputStrips + 2 is group 2.
    const DM_StripType bus =
        inAux < cMaxNumberAuxOutputStrips
            ? DM_StripType(eStripType_Output_Aux, inAux)
            : DM_StripType(eStripType_Output_Group, inAux - cMaxNumberAuxOutputStrips);
    return inConsole.IsStripRecallSafe(eRecallSafeDataScope_ChSends, bus);
}
} // namespace

int32_t JS_Strip::GetBoolControlID(const Cmn_String& inName)
{
    return Find(BoolTable(), inName);
}

int32_t JS_Strip::GetIntControlID(const Cmn_String& inName)
{
    return Find(IntTable(), inName);
}

std::vector<Cmn_String> JS_Strip::GetBoolControlNames()
{
    return NamesOf(BoolTable());
}

std::vector<Cmn_String> JS_Strip::GetIntControlNames()
{
    return NamesOf(IntTable());
}

// Tries the word as the name, then as an integer control, then as a switch. An unknown word is
// traced and gives the default info; a known control that this strip lacks gives the same info
// without a trace.
JS_StripControlInfo JS_StripControls::Describe(DM_SharedConsole& inConsole, DM_StripType inStrip,
                                               const Cmn_String& inName)
{
    JS_StripControlInfo info;
    // The name is text, not a numbered control, so it is answered before the tables and keeps the
    // default range, increment and link.
    if (inName.Equal("name", false))
    {
        info.mUsable = true;
        return info;
    }
    // The integer table is asked first, so a word in both tables would mean the integer control.
    // IsRecallSafe resolves words in the same order and must stay in step.
    if (const int32_t control = JS_Strip::GetIntControlID(inName); control >= 0)
    {
        const DM_Control* property = DM_GetStripIntControl(inConsole.mStrips, inStrip, control);
        if (property == nullptr)
            return info;
        info.mUsable = IntUsable(inConsole, inStrip, control);
        info.mMin = property->mMinimum;
        info.mMax = property->mMaximum;
        // A control moves in units of the value it stores.
        info.mIncrement = 1;
        Link(inConsole, inStrip, false, control, info);
        return info;
    }
    if (const int32_t control = JS_Strip::GetBoolControlID(inName); control >= 0)
    {
        if (DM_GetStripBoolControl(inConsole.mStrips, inStrip, control) == nullptr)
            return info;
        info.mUsable = BoolUsable(inConsole, inStrip, control);
        // A switch runs from the default minimum to 1 in a single step; it has no limits of its
        // own to copy as an integer control does.
        info.mMax = 1;
        info.mIncrement = 1;
        Link(inConsole, inStrip, true, control, info);
        return info;
    }
    JS_Trace("Invalid control name: '%s'", inName.c_str());
    return info;
}

// Turns the word into a recall scope, then asks whether that scope is kept for the strip. A word
// that is unknown or has no scope is traced and gives false before the strip's own Safe switch is
// considered.
bool JS_StripControls::IsRecallSafe(DM_SharedConsole& inConsole, DM_StripType inStrip,
                                    const Cmn_String& inName)
{
    int32_t scope = eRecallSafeDataScope_Name;
    int32_t auxIndex = -1;
    if (!inName.Equal("name", false))
    {
        const int32_t intControl = JS_Strip::GetIntControlID(inName);
        const int32_t boolControl = intControl < 0 ? JS_Strip::GetBoolControlID(inName) : -1;
        if (intControl < 0 && boolControl < 0)
        {
            JS_Trace("Invalid control name: '%s'", inName.c_str());
            return false;
        }
        scope = intControl >= 0 ? DM_IntControlRecallScope(intControl)
                                : DM_BoolControlRecallScope(boolControl);
        // The count of scopes doubles as the mark for a control that belongs to none, so it must
        // not be passed on as a scope.
        if (scope == eRecallSafeDataScope_TotalNumber)
        {
            JS_Trace("No recall type associated with: '%s'", inName.c_str());
            return false;
        }
        // Stays -1 for a control that is not an aux send, and for the name.
        auxIndex = intControl >= 0 ? AuxIndexOf(false, intControl) : AuxIndexOf(true, boolControl);
    }
    bool safe = false;
    // An input's sends are judged per aux, because the bit to ask depends on the aux. Other strips
    // ask for the scope directly, provided it applies to their type.
    if (scope == eRecallSafeDataScope_ChSends && inStrip.IsAnInput())
        safe = IsSendSafe(inConsole, inStrip, auxIndex);
    else if (DM_SnapshotDataTypeAppliesToStrip(scope, inStrip.GetType()))
        safe = inConsole.IsStripRecallSafe(scope, inStrip);
    // The strip's Safe switch keeps the control even where its scope is not kept or does not
    // apply. The test for no strip comes first, so that no control is read from a strip that does
    // not exist.
    return safe || (!inStrip.IsNone() &&
                    DM_GetStripBoolControlValue(inConsole.mStrips, inStrip, eBoolControlType_Safe));
}
