// Reading, describing and setting a strip control by its script name. A control is set by a
// request on its own property, so its set-value behaviour decides as for any request; the
// console's strip-control requests, which would carry the change to the selected strips as well,
// are not used.
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ControlContext.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ControlNames.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ForceOnlineScope.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_NumberArgument.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWalk.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripCommand.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripValues.h"

#include <algorithm>
#include <cmath>

namespace
{
// The strip N of kind S for the commands that name exactly one strip; none (after the warning)
// for a number outside 1 to the count.
DM_Strip* FindOneStrip(int32_t inKind, int32_t inNumber)
{
    // A kind with no strips has a count of 0, so each number is refused, as 1 is already above it.
    const int32_t count = SE_GetNumberStrips(inKind);
    if (inNumber < 1 || inNumber > count)
    {
        gSE_ScriptEngine.ScriptWarning("Strip number out of range: %d [1-%d]\n", inNumber, count);
        return nullptr;
    }
    // The result can still be null after a valid number, so the callers must test it. A strip that
    // is not null also proves that there is a console, on which they rely later.
    DM_SharedConsole* console = SE_GetConsole();
    return console ? console->GetStrip(SE_MakeStripType(inKind, inNumber)) : nullptr;
}

// Answers through its own arguments: word 4 is required and takes the "exists" flag, while words 5
// to 8 are optional and are written only when the script supplies them.
class SE_CommandGetStripControlInfo : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        const int32_t kind = SE_ParseStripName(Text(1));
        if (kind == eStripType_None)
            return true;
        DM_Strip* strip = FindOneStrip(kind, gSE_ScriptEngine.EvalInteger(Word(2)));
        if (!strip)
            return true;
        SE_ControlRef control;
        if (!SE_LookUpControl(Text(3), control))
            return true;
        // A name has no range or step, so those three variables get empty text instead of numbers.
        // It counts as existing on any strip that was found, and never as linked.
        if (control.mKind == SE_ControlRef::EKind::eName)
        {
            Result(4).SetNumber(1);
            for (uint32_t word = 5; word <= 7; ++word)
                if (HasWord(word))
                    Result(word).SetText("");
            if (HasWord(8))
                Result(8).SetNumber(0);
            return true;
        }
        Describe(*strip, control);
        return true;
    }
    static void Help()
    {
        SE_StripHelp("GetStripControlInfo S1 N S2 V1 [V2 [V3 [V4 [V5]]]]",
                     "Get spec for the control S2 of the Nth strip of type S1.");
        SE_StripHelp("", "V1 tells if the control exists for that strip and is usable in the "
                         "context.");
        SE_StripHelp("", "For example: Digital EQ parameters exist only when digital EQ is "
                         "selected.");
        SE_StripHelp("", "V2 is the min value, V3 the max value, V4 the minimum value increment.");
        SE_StripHelp("", "V5 is 1 or 0, to tell if the control is linked to that of a previous "
                         "strip.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // Call it only with a strip from FindOneStrip, since the console is dereferenced untested. A
    // control that the strip does not carry keeps the initial values: not existing, range 0 to 0,
    // not linked.
    void Describe(DM_Strip& inStrip, const SE_ControlRef& inControl) const
    {
        DM_SharedConsole& console = *SE_GetConsole();
        const DM_StripType type = inStrip.GetStripType();
        bool exists = false;
        bool linked = false;
        double minimum = 0;
        double maximum = 0;
        // The lookup is part of the condition, so a missing boolean control falls through to the
        // next test, which its kind fails, and the initial values are reported.
        if (inControl.mKind == SE_ControlRef::EKind::eBool &&
            DM_GetStripBoolControl(console.mStrips, type, inControl.mNumber))
        {
            exists = SE_IsBoolControlUsable(inStrip, inControl.mNumber);
            maximum = 1;
            linked = SE_IsBoolControlLinked(inControl.mNumber, type);
        }
        else if (inControl.mKind == SE_ControlRef::EKind::eInt)
        {
            // The range is filled in as soon as the control is found, even when it is not usable
            // at the moment; only the flag in word 4 tells the two cases apart.
            if (const DM_Control* control =
                    DM_GetStripIntControl(console.mStrips, type, inControl.mNumber))
            {
                exists = SE_IsIntControlUsable(inStrip, inControl.mNumber);
                // The control stores scaled integers, and dividing by the factor gives the
                // script's unit. With a factor of 10, a stored minimum of -600 is reported as -60
                // and the step as 0.1.
                minimum = control->mMinimum / inControl.mFactor;
                maximum = control->mMaximum / inControl.mFactor;
                linked = SE_IsIntControlLinked(inControl.mNumber, type);
            }
        }
        Result(4).SetBool(exists);
        // The order must match the words: values[0] goes to word 5, values[3] to word 8.
        const double values[] = {minimum, maximum, 1.0 / inControl.mFactor, linked ? 1.0 : 0.0};
        for (uint32_t word = 5; word <= 8; ++word)
            if (HasWord(word))
                Result(word).SetNumber(values[word - 5]);
    }
};
SE_CommandRegistration SE_CommandGetStripControlInfo::sRegistration(
    "GetStripControlInfo", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandGetStripControlInfo, 4, 8, cSE_String, cSE_Number, cSE_String,
                           cSE_Variable, cSE_Variable, cSE_Variable, cSE_Variable, cSE_Variable>,
    &SE_CommandGetStripControlInfo::Help, nullptr);

// Looks the control up once, then lets the walk call SetOn for each strip. The value and the
// optional fade time are shared by all those calls.
class SE_CommandSetStripControl : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        // Both guards last until Execute returns, so the walk and its requests fall within them.
        // They end in reverse order, the bulk change first, so keep them declared before the walk.
        const SE_ForceOnlineScope online;
        const DM_ScopedBoolRequest bulk(DM_BulkChange(*console), true);
        SE_StripWalk walk(Word(1), Word(2), true);
        if (!walk.HasKinds())
            return true;
        const Cmn_String name = Text(3);
        SE_ControlRef control;
        if (!SE_LookUpControl(name, control))
            return true;
        // Solo is a boolean control like others in the lookup, but it is set through a different
        // property, so the name is remembered for SetOn.
        const bool isSolo = name.Equal("solo", false);
        // The arguments are built once, outside the walk, and passed by reference, so the same two
        // objects serve every strip. Word 5 may be absent; SetOn reads its object only after
        // checking for the word.
        SE_NumberArgument value(Word(4));
        SE_NumberArgument seconds(Word(5));
        walk.ForEachStrip([&](const SE_WalkedStrip& inStrip)
                          { SetOn(inStrip, control, isSolo, value, seconds); });
        return true;
    }
    static void Help()
    {
        SE_StripHelp("SetStripControl S1 N S2 F",
                     "Set the value of the control S2 of the Nth strip of type S1 to F.");
        SE_StripHelp("", "S1 is a strip type, or \"all\", or \"inputs\" or \"outputs\".");
        SE_StripHelp("", "N is a strip number, or 0 for all strips of that type.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // Handles a single strip. One that fails a test is left as it is without a warning, and the
    // walk goes on, so a line aimed at many strips sets those that can take the value.
    void SetOn(const SE_WalkedStrip& inStrip, const SE_ControlRef& inControl, bool inIsSolo,
               SE_NumberArgument& ioValue, SE_NumberArgument& ioSeconds) const
    {
        const DM_StripType type = inStrip.mStripType;
        switch (inControl.mKind)
        {
        case SE_ControlRef::EKind::eName:
        {
            // The text is fetched here for each strip, not once before the walk, and none of the
            // tests for active, usable or linked controls applies to a name.
            inStrip.mStrip->mName.RequestSetValue(DM_Name<16>(Text(4)));
            return;
        }
        case SE_ControlRef::EKind::eBool:
        {
            const int32_t number = inControl.mNumber;
            // Three tests come before the value is read: the control must be active for the
            // strip's type, usable on this strip, and not linked when mSeveral is set. A linked
            // control can therefore still be set when that flag is off.
            if (!SE_IsBoolControlActive(number, type) ||
                !SE_IsBoolControlUsable(*inStrip.mStrip, number) ||
                (inStrip.mSeveral && SE_IsBoolControlLinked(number, type)))
                return;
            DM_Property<bool>* property = DM_GetStripBoolControl(*inStrip.mStrip, number);
            if (!property)
                return;
            const bool on = ioValue.GetBool();
            // Solo goes out as a request record holding 1 or 0 and not to the property found
            // above, though that property must exist for the code to get here.
            if (inIsSolo)
                inStrip.mStrip->mSoloRequest.RequestSetValue(
                    DM_SoloRequest{static_cast<uint16_t>(on ? 1 : 0)});
            else
                property->RequestSetValue(on);
            return;
        }
        case SE_ControlRef::EKind::eInt:
        {
            const int32_t number = inControl.mNumber;
            if (!SE_IsIntControlActive(number, type) ||
                !SE_IsIntControlUsable(*inStrip.mStrip, number) ||
                (inStrip.mSeveral && SE_IsIntControlLinked(number, type)))
                return;
            DM_Control* control = DM_GetStripIntControl(*inStrip.mStrip, number);
            if (!control)
                return;
            // Turns the script's unit into the stored integer, the reverse of the division used
            // for reading: -12.5 with a factor of 10 is stored as -125.
            const int32_t value = SE_RoundStored(ioValue.GetNumber() * inControl.mFactor);
            const double seconds = HasWord(5) ? ioSeconds.GetNumber() : 0;
            // An absent, zero, negative or NaN time fails this test, and so does a control that
            // cannot fade; the value is then requested at once.
            if (seconds > 0 && control->IsCrossFadeable())
            {
                // The time is read once, so that start and end share the same base and the fade
                // lasts exactly the length asked for.
                const uint64_t now = Cmn_Time::GetInMilliseconds();
                // Seconds become milliseconds, 2.5 giving 2500. The cap of 1e12, over thirty
                // years, keeps even an infinite time within what the cast and the sum can hold.
                const double length = std::fmin(seconds * 1000, 1e12);
                // The fade is given a target already held within the control's limits, whereas the
                // plain request below passes the value unclamped. A target of 150 on a control
                // that ends at 100 fades to 100.
                control->StartXFade(type, number,
                                    std::clamp(value, control->mMinimum, control->mMaximum), now,
                                    now + static_cast<uint64_t>(length));
            }
            else
                control->RequestSetValue(value);
            return;
        }
        }
    }
};
SE_CommandRegistration SE_CommandSetStripControl::sRegistration(
    "SetStripControl", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandSetStripControl, 4, 5, cSE_String, cSE_Number, cSE_String,
                           cSE_Number, cSE_Number>,
    &SE_CommandSetStripControl::Help, nullptr);

// No context rule applies: a control the strip carries is read whether it is live or not.
class SE_CommandGetStripControl : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        const SE_ForceOnlineScope online;
        const int32_t kind = SE_ParseStripName(Text(1));
        if (kind == eStripType_None)
            return true;
        const int32_t number = gSE_ScriptEngine.EvalInteger(Word(2));
        SE_ControlRef control;
        if (!SE_LookUpControl(Text(3), control))
            return true;
        // The control name has been looked up by now, so a strip number out of range is reported
        // only when that name is known.
        DM_Strip* strip = FindOneStrip(kind, number);
        if (!strip)
            return true;
        // Dereferenced untested because FindOneStrip returns a strip only when there is a console.
        DM_SharedConsole& console = *SE_GetConsole();
        const DM_StripType type = strip->GetStripType();
        if (control.mKind == SE_ControlRef::EKind::eName)
            Result(4).SetText(strip->GetDisplayName());
        else if (control.mKind == SE_ControlRef::EKind::eInt)
        {
            // The stored integer is divided by the same factor that SetStripControl multiplies by,
            // so -120 with a factor of 10 reads as -12. If the strip lacks the control, here or in
            // the boolean case below, the script's variable is not written.
            if (const DM_Control* value =
                    DM_GetStripIntControl(console.mStrips, type, control.mNumber))
                Result(4).SetNumber(value->GetValue() / control.mFactor);
        }
        else if (const DM_Property<bool>* value =
                     DM_GetStripBoolControl(console.mStrips, type, control.mNumber))
            Result(4).SetBool(value->GetValue());
        return true;
    }
    static void Help()
    {
        SE_StripHelp("GetStripControl S1 N S2 V",
                     "Get the value of the control S2 of the Nth strip of type S1 in variable V.");
        SE_StripHelp("", "S1 is a strip type. N is a strip number.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetStripControl::sRegistration(
    "GetStripControl", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandGetStripControl, 4, 4, cSE_String, cSE_Number, cSE_String,
                           cSE_Variable>,
    &SE_CommandGetStripControl::Help, nullptr);
} // namespace
