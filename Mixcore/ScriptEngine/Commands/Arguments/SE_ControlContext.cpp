/*
 * Decides from the console's current state whether a strip control is live and which control it
 * follows, if any. The rules by strip type and by strip object share the EQ switch and aux pair
 * helpers. For links, IntLink and BoolLink first sort a control number into an ELink; Linked then
 * answers whether this strip's control follows another, and FollowedStrip names the strip that
 * holds the control to follow. Without a console no aux pair counts as linked, no partner is found
 * and the lookups give null.
 */
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ControlContext.h"

#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"

namespace
{
bool Within(int32_t inValue, int32_t inFirst, int32_t inLast)
{
    return inValue >= inFirst && inValue <= inLast;
}

// The EQAnalog switch of the strip; none on the strips that have no analog EQ.
const DM_Property<bool>* EQAnalogOf(DM_StripType inStrip)
{
    DM_SharedConsole* console = SE_GetConsole();
    return console ? DM_GetStripBoolControl(console->mStrips, inStrip, eBoolControlType_EQAnalog)
                   : nullptr;
}
bool EQAnalogAbsentOr(DM_StripType inStrip, bool inOn)
{
    // A strip without the switch passes whichever state is asked for, so its digital and analog EQ
    // controls both count as active. The same holds when there is no console.
    const DM_Property<bool>* analog = EQAnalogOf(inStrip);
    return !analog || analog->GetValue() == inOn;
}

// The aux pair (1-12) flags of the console: linked, and the pair's pan following the channel's.
bool AuxPairFlag(int32_t inPair, int32_t inWhich)
{
    DM_SharedConsole* console = SE_GetConsole();
    // The pair is checked before it is used as an index, since it counts from 1 and the array from
    // 0; a pair out of range reads as flag off.
    return console && inPair >= 1 && inPair <= cMaxNumberAuxSendBusPairs &&
           console->mAuxBusPairLinks[inWhich][inPair - 1].GetValue();
}
bool AuxPairLinked(int32_t inPair)
{
    return AuxPairFlag(inPair, 0);
}
// The second aux of a linked pair, for a family that runs over the 24 auxes from inFirst.
bool IsSecondOfLinkedAuxPair(int32_t inControl, int32_t inFirst)
{
    // Offset 3, the fourth aux, is odd and gives 3 / 2 + 1 = pair 2. Offset 2 belongs to the same
    // pair but is even, so it is never the second.
    const int32_t offset = inControl - inFirst;
    return offset % 2 != 0 && AuxPairLinked(offset / 2 + 1);
}
bool AuxPairPanIsOwn(int32_t inControl)
{
    // The pan at offset 2 belongs to pair 3. A pan counts only while its pair is linked and does
    // not follow the channel's pan.
    const int32_t pair = inControl - eExtIntControlType_FirstAuxPairPan + 1;
    return AuxPairLinked(pair) && !AuxPairFlag(pair, 1);
}

bool TakesBuses(DM_StripType inStrip)
{
    const EStripType kind = inStrip.GetType();
    return kind == eStripType_Input_MicLine || kind == eStripType_Input_FXReturn ||
           kind == eStripType_Output_Group;
}

// The partner of a strip that is the second side of a linked pair.
bool SecondSidePartner(DM_StripType inStrip, DM_StripType& outPartner, bool& outIsFirst)
{
    DM_SharedConsole* console = SE_GetConsole();
    // Cleared first so that it is defined without a console. On the first side of a pair the
    // result is false while outIsFirst is true.
    outIsFirst = false;
    return console && console->GetLinkedPartnerStrip(inStrip, outPartner, outIsFirst) &&
           !outIsFirst;
}

bool IsBusModeZero()
{
    DM_SharedConsole* console = SE_GetConsole();
    return console && console->GetBusConfigMode() == 0;
}

// A link: 0 none, 1 to the partner, 2 to the control one below on the same strip.
enum class ELink
{
    eNone,
    ePartner,
    eInside,
};

ELink IntLink(int32_t inControl)
{
    switch (inControl)
    {
    case eExtIntControlType_HWInsertPosition:
    case eExtIntControlType_DelayTime:
    case eExtIntControlType_DirectOutLevel:
        return ELink::ePartner;
    case eExtIntControlType_FirstMatrixLevel + 1:
    case eExtIntControlType_FirstMatrixLevel + 3:
    case eExtIntControlType_FirstMatrixLevel + 5:
    case eExtIntControlType_FirstMatrixLevel + 7:
        // In bus mode 0 each of these odd offsets follows the even one below it, so offset 3
        // follows offset 2; in other modes they have no link. Offset 9 follows offset 8 in every
        // mode.
        return IsBusModeZero() ? ELink::eInside : ELink::eNone;
    case eExtIntControlType_FirstMatrixLevel + 9:
        return ELink::eInside;
    default:
        return ELink::eNone;
    }
}

ELink BoolLink(int32_t inControl, DM_StripType inStrip)
{
    switch (inControl)
    {
    case eBoolControlType_Mute:
        // The mute of an LCR strip follows no partner, even if the strip has one.
        return inStrip.GetType() == eStripType_Output_LCR ? ELink::eNone : ELink::ePartner;
    case eBoolControlType_DelayIn:
    case eBoolControlType_HWInsertIn:
    case eBoolControlType_DirectOutIn:
        return ELink::ePartner;
    // The same offsets as the matrix levels in IntLink. Change both lists together, or a source's
    // switch and level would follow different rules.
    case eBoolControlType_FirstMatrixOn + 1:
    case eBoolControlType_FirstMatrixOn + 3:
    case eBoolControlType_FirstMatrixOn + 5:
    case eBoolControlType_FirstMatrixOn + 7:
        return IsBusModeZero() ? ELink::eInside : ELink::eNone;
    case eBoolControlType_FirstMatrixOn + 9:
        return ELink::eInside;
    default:
        return ELink::eNone;
    }
}

bool Linked(ELink inLink, DM_StripType inStrip, bool& outInsideStrip, bool& outIsFirst)
{
    // A link inside the strip needs no partner, so it holds for any strip and outIsFirst stays
    // false. A partner link holds only on the second side of a pair.
    outInsideStrip = inLink == ELink::eInside;
    outIsFirst = false;
    if (inLink == ELink::eInside)
        return true;
    DM_StripType partner;
    return inLink == ELink::ePartner && SecondSidePartner(inStrip, partner, outIsFirst);
}

// The strip whose control a linked control follows: the partner of a second side, the strip
// itself for a link inside it.
bool FollowedStrip(ELink inLink, DM_StripType inStrip, DM_StripType& outStrip)
{
    // Unlike Linked, this succeeds for every control of the partner kind: on a first side or an
    // unpaired strip the answer is the strip itself, so the lookups return the strip's own
    // control.
    outStrip = inStrip;
    if (inLink == ELink::eInside)
        return true;
    bool isFirst = false;
    DM_StripType partner;
    if (inLink == ELink::ePartner && SecondSidePartner(inStrip, partner, isFirst))
        outStrip = partner;
    return inLink == ELink::ePartner;
}
} // namespace

bool SE_IsBoolControlActive(int32_t inControl, DM_StripType inStrip)
{
    // Digital EQ controls need the analog switch off, the analog ones below need it on. These are
    // range tests, so they rely on the order of the control numbers.
    if (Within(inControl, eBoolControlType_EQDHiIn, eBoolControlType_EQDLoIn) ||
        Within(inControl, eBoolControlType_EQDHiBell, eBoolControlType_EQDLoBell))
        return EQAnalogAbsentOr(inStrip, false);
    if (Within(inControl, eBoolControlType_EQAHiIn, eBoolControlType_EQALoIn) ||
        Within(inControl, eBoolControlType_EQAHiBell, eBoolControlType_EQALoBell))
        return EQAnalogAbsentOr(inStrip, true);
    if (Within(inControl, eBoolControlType_FirstAuxPre, eBoolControlType_LastAuxPre))
        return !IsSecondOfLinkedAuxPair(inControl, eBoolControlType_FirstAuxPre);
    if (Within(inControl, eBoolControlType_FirstAuxOn, eBoolControlType_LastAuxOn))
        return !IsSecondOfLinkedAuxPair(inControl, eBoolControlType_FirstAuxOn);
    if (inControl == eBoolControlType_PhaseInvert)
        return inStrip.GetType() != eStripType_VCA;
    if (inControl == eBoolControlType_LRBus || inControl == eBoolControlType_CMonoBus)
        return TakesBuses(inStrip);
    // Numbers that no rule above names count as active.
    return true;
}

bool SE_IsIntControlActive(int32_t inControl, DM_StripType inStrip)
{
    if (Within(inControl, eExtIntControlType_EQDHiGain, eExtIntControlType_EQDLoQ))
        return EQAnalogAbsentOr(inStrip, false);
    if (Within(inControl, eExtIntControlType_EQAHiGain, eExtIntControlType_EQALoQ))
        return EQAnalogAbsentOr(inStrip, true);
    if (Within(inControl, eExtIntControlType_FirstAuxLevel, eExtIntControlType_LastAuxLevel))
        return !IsSecondOfLinkedAuxPair(inControl, eExtIntControlType_FirstAuxLevel);
    if (Within(inControl, eExtIntControlType_FirstAuxPairPan, eExtIntControlType_LastAuxPairPan))
        return AuxPairPanIsOwn(inControl);
    return true;
}

bool SE_IsIntControlUsable(const DM_Strip& inStrip, int32_t inControl)
{
    const DM_StripType strip = inStrip.GetStripType();
    // Stricter than EQAnalogAbsentOr: without the switch, or on a strip that is not an input, the
    // answer is false for both states.
    const auto analogIs = [&](bool inOn)
    {
        const DM_Property<bool>* analog = EQAnalogOf(strip);
        return strip.IsAnInput() && analog && analog->GetValue() == inOn;
    };
    if (inControl == eExtIntControlType_MainPanWidth)
        return inStrip.mIsStereo.GetValue();
    if (Within(inControl, eExtIntControlType_EQDHiGain, eExtIntControlType_EQDLoQ))
        return analogIs(false);
    if (Within(inControl, eExtIntControlType_EQAHiGain, eExtIntControlType_EQALoFrequency) ||
        inControl == eExtIntControlType_EQAHiMidQ || inControl == eExtIntControlType_EQALoMidQ)
        return analogIs(true);
    if (inControl == eExtIntControlType_DelayTime)
        return strip.GetType() != eStripType_Output_Group &&
               strip.GetType() != eStripType_Output_ZK;
    if (Within(inControl, eExtIntControlType_FirstAuxLevel, eExtIntControlType_LastAuxLevel))
        return !IsSecondOfLinkedAuxPair(inControl, eExtIntControlType_FirstAuxLevel);
    if (Within(inControl, eExtIntControlType_FirstAuxPairPan, eExtIntControlType_LastAuxPairPan))
        return AuxPairPanIsOwn(inControl);
    return true;
}

bool SE_IsBoolControlUsable(const DM_Strip& inStrip, int32_t inControl)
{
    // Only the LR bus depends on the strip here; the mono bus, which the rule by strip type also
    // tests, is reported usable everywhere.
    return inControl != eBoolControlType_LRBus || TakesBuses(inStrip.GetStripType());
}

bool SE_GetIntControlLink(int32_t inControl, DM_StripType inStrip, bool& outInsideStrip,
                          bool& outIsFirst)
{
    return Linked(IntLink(inControl), inStrip, outInsideStrip, outIsFirst);
}

bool SE_GetBoolControlLink(int32_t inControl, DM_StripType inStrip, bool& outInsideStrip,
                           bool& outIsFirst)
{
    return Linked(BoolLink(inControl, inStrip), inStrip, outInsideStrip, outIsFirst);
}

bool SE_IsIntControlLinked(int32_t inControl, DM_StripType inStrip)
{
    bool inside = false;
    bool isFirst = false;
    return SE_GetIntControlLink(inControl, inStrip, inside, isFirst);
}

bool SE_IsBoolControlLinked(int32_t inControl, DM_StripType inStrip)
{
    bool inside = false;
    bool isFirst = false;
    return SE_GetBoolControlLink(inControl, inStrip, inside, isFirst);
}

DM_Control* SE_GetLinkedIntControl(int32_t inControl, DM_StripType inStrip)
{
    const ELink link = IntLink(inControl);
    DM_StripType followed;
    DM_SharedConsole* console = SE_GetConsole();
    if (!console || !FollowedStrip(link, inStrip, followed))
        return nullptr;
    // An inside link points one number down on the same strip; a partner link keeps the number and
    // may change the strip.
    const int32_t number = link == ELink::eInside ? inControl - 1 : inControl;
    return DM_GetStripIntControl(console->mStrips, followed, number);
}

DM_Property<bool>* SE_GetLinkedBoolControl(int32_t inControl, DM_StripType inStrip)
{
    const ELink link = BoolLink(inControl, inStrip);
    DM_StripType followed;
    DM_SharedConsole* console = SE_GetConsole();
    if (!console || !FollowedStrip(link, inStrip, followed))
        return nullptr;
    const int32_t number = link == ELink::eInside ? inControl - 1 : inControl;
    return DM_GetStripBoolControl(console->mStrips, followed, number);
}
