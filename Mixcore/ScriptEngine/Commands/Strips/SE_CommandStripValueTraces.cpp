// The checks of test scripts that compare strip controls with the values the script expects: one
// trace line per difference, nothing when all agree; nothing changes. A control that follows
// another is compared with the control it follows while the check covers several strips.
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ControlContext.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ControlNames.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ForceOnlineScope.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWalk.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripCommand.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripValues.h"

#include <cmath>
#include <functional>

namespace
{
// Compares strip controls with expected values and traces the differences. Both commands build a
// ValueCheck, which walks the strips and finds the control, and they hand it a function that gives
// the expected value for one strip. That function chooses between the script's own value and the
// current value of a linked control, and the choice is all that sets the two commands apart. It
// reads the control through GetControl, which Run has filled in by the time the function is
// called.
constexpr const char* cLinkedSuffix = " (linked parameter)";

// What a strip's control is expected to be: a flag, or a stored value, and the line's suffix.
struct Expected
{
    // Read for flags, while mStored is read for numeric controls; the other member keeps its
    // default.
    bool mOn = false;
    // Kept as a double because a script value times its factor need not be a whole number.
    double mStored = 0;
    // Not owned: it has to point to text that outlives the check, as the string literals used here
    // do.
    const char* mSuffix = "";
};

// The shared walk of both checks; inExpect gives the expected value of one strip's control.
class ValueCheck
{
public:
    using Expecter = std::function<Expected(const SE_WalkedStrip&, SE_StripWalk&)>;

    // The kind and number words go to the walk. The control word is only kept as a pointer and
    // evaluated in Run, so it must stay valid until then.
    ValueCheck(const char* inKindWord, const char* inNumberWord, const char* inControlWord)
        : mWalk(inKindWord, inNumberWord, true), mControlWord(inControlWord)
    {
    }
    // Takes the expected word besides the function because a strip's name is compared as text,
    // which Expected cannot hold.
    void Run(const Expecter& inExpect, const char* inExpectedWord)
    {
        if (!mWalk.HasKinds())
            return;
        gSE_ScriptEngine.EvalString(mControlWord, mName);
        // The control is settled before the walk, and the functions below rely on mControl being
        // valid.
        if (!SE_LookUpControl(mName, mControl))
            return;
        DM_SharedConsole* console = SE_GetConsole();
        mWalk.ForEachStrip(
            [&](const SE_WalkedStrip& inStrip)
            {
                // Names are compared without calling inExpect, so links play no part in them.
                if (mControl.mKind == SE_ControlRef::EKind::eName)
                    SE_TraceNameDifference(inStrip, inStrip.mStrip->mName.GetValue(),
                                           ExpectedName(inExpectedWord));
                else if (mControl.mKind == SE_ControlRef::EKind::eBool)
                    CheckBool(*console, inStrip, inExpect);
                else
                    CheckInt(*console, inStrip, inExpect);
            });
    }
    const SE_ControlRef& GetControl() const { return mControl; }

private:
    // The expected text is turned into the same 16-character name type that the strip uses, so
    // both sides are compared in the same form.
    static DM_Name<16> ExpectedName(const char* inWord)
    {
        Cmn_String text;
        return DM_Name<16>(gSE_ScriptEngine.EvalString(inWord, text));
    }
    void CheckBool(DM_SharedConsole& inConsole, const SE_WalkedStrip& inStrip,
                   const Expecter& inExpect)
    {
        const int32_t number = mControl.mNumber;
        if (!SE_IsBoolControlActive(number, inStrip.mStripType) ||
            !SE_IsBoolControlUsable(*inStrip.mStrip, number))
            return;
        const DM_Property<bool>* control =
            DM_GetStripBoolControl(inConsole.mStrips, inStrip.mStripType, number);
        if (!control)
            return;
        // The expected value is asked for after the tests above, so the script's words are not
        // evaluated for a strip that is skipped.
        const Expected expected = inExpect(inStrip, mWalk);
        if (control->GetValue() != expected.mOn)
            gSE_ScriptEngine.Trace("%s #%d '%s' is %s instead of %s.%s\n",
                                   SE_GetStripKindName(inStrip.mKind), inStrip.mNumber,
                                   mName.c_str(), SE_OnOffText(control->GetValue()),
                                   SE_OnOffText(expected.mOn), expected.mSuffix);
    }
    void CheckInt(DM_SharedConsole& inConsole, const SE_WalkedStrip& inStrip,
                  const Expecter& inExpect)
    {
        const int32_t number = mControl.mNumber;
        if (!SE_IsIntControlActive(number, inStrip.mStripType) ||
            !SE_IsIntControlUsable(*inStrip.mStrip, number))
            return;
        const DM_Control* control =
            DM_GetStripIntControl(inConsole.mStrips, inStrip.mStripType, number);
        // The lookup can give null even for a control that passed the tests above; such a strip is
        // skipped without a line.
        if (!control)
            return;
        const Expected expected = inExpect(inStrip, mWalk);
        const int32_t actual = control->GetValue();
        const double difference = actual - expected.mStored;
        // The control holds whole numbers, so half a unit either way counts as equal. For an
        // expected 12.4, an actual 12 differs by -0.4 and passes, while 13 differs by 0.6 and is
        // traced. An expected 12.5 accepts both 12 and 13.
        if (difference >= -0.5 && difference <= 0.5)
            return;
        // The text functions take whole stored values, so the line shows the rounded expectation,
        // and its bracket is taken from that same rounded number. The decision above used the
        // exact one.
        const int32_t rounded = SE_RoundStored(expected.mStored);
        gSE_ScriptEngine.Trace("%s #%d '%s': %s instead of %s (%s)%s.\n",
                               SE_GetStripKindName(inStrip.mKind), inStrip.mNumber, mName.c_str(),
                               control->GetValueText(actual).c_str(),
                               control->GetValueText(rounded).c_str(),
                               control->GetValueText(actual - rounded).c_str(), expected.mSuffix);
    }

    SE_StripWalk mWalk;
    const char* mControlWord;
    Cmn_String mName;
    // Filled by Run, so GetControl has nothing useful to give before that.
    SE_ControlRef mControl;
};

// The followed control's current value, as expected value of a linked control.
Expected LinkedValue(const SE_ControlRef& inControl, DM_StripType inStrip)
{
    Expected expected;
    expected.mSuffix = cLinkedSuffix;
    // A followed flag and a followed number come from different lookups and fill different
    // members. If no followed control is found, the expected value stays at its default, off or 0.
    if (inControl.mKind == SE_ControlRef::EKind::eBool)
    {
        if (const DM_Property<bool>* followed = SE_GetLinkedBoolControl(inControl.mNumber, inStrip))
            expected.mOn = followed->GetValue();
    }
    else if (const DM_Control* followed = SE_GetLinkedIntControl(inControl.mNumber, inStrip))
        expected.mStored = followed->GetValue();
    return expected;
}

// The script's value F as expected value.
Expected GivenValue(const SE_ControlRef& inControl, const char* inWord, const char* inSuffix = "")
{
    Expected expected;
    expected.mSuffix = inSuffix;
    if (inControl.mKind == SE_ControlRef::EKind::eBool)
        expected.mOn = gSE_ScriptEngine.EvalBool(inWord);
    else
        expected.mStored = gSE_ScriptEngine.EvalDouble(inWord) * inControl.mFactor;
    return expected;
}

// Tells whether the control follows another one. The two output parameters describe the link and
// are meant to be read only after a true result.
bool IsLinked(const SE_ControlRef& inControl, DM_StripType inStrip, bool& outInside,
              bool& outIsFirst)
{
    return inControl.mKind == SE_ControlRef::EKind::eBool
               ? SE_GetBoolControlLink(inControl.mNumber, inStrip, outInside, outIsFirst)
               : SE_GetIntControlLink(inControl.mNumber, inStrip, outInside, outIsFirst);
}

// Compares with the script's F, or with the followed control where there is a link and the check
// covers several strips.
class SE_CommandTraceStripControlValueDiff : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        // Declared before the check, so the walk and all the readings take place inside the scope.
        const SE_ForceOnlineScope online;
        ValueCheck check(Word(1), Word(2), Word(3));
        check.Run(
            [&](const SE_WalkedStrip& inStrip, SE_StripWalk&)
            {
                const SE_ControlRef& control = check.GetControl();
                bool inside = false;
                bool isFirst = false;
                // A script that names a single strip gets the comparison with F even for a linked
                // control, because mSeveral is tested first.
                if (inStrip.mSeveral && IsLinked(control, inStrip.mStripType, inside, isFirst))
                    return LinkedValue(control, inStrip.mStripType);
                // F is evaluated again for each strip, so an expression in the script can give
                // another value from strip to strip.
                return GivenValue(control, Word(4));
            },
            Word(4));
        return true;
    }
    static void Help()
    {
        SE_StripHelp("TraceStripControlValueDiff S1 N S2 F [B]",
                     "Trace difference(s) if the value of the control S2 is not F.");
        SE_StripHelp("", "S1 is a strip type, or \"all\", or \"inputs\" or \"outputs\".");
        SE_StripHelp("", "N is a strip number, or 0 for all strips of that type.");
        SE_StripHelp("", "B tells if we should compare to the linked strip control value, if any.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandTraceStripControlValueDiff::sRegistration(
    "TraceStripControlValueDiff", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandTraceStripControlValueDiff, 4, 5, cSE_String, cSE_Number,
                           cSE_String, cSE_Number, cSE_Number>,
    &SE_CommandTraceStripControlValueDiff::Help, nullptr);

// The snapshot that scoped a strip last (N2) is evaluated for each strip but does not change what
// is compared: a control that follows its partner strip is compared with F evaluated for the
// pair's first strip.
class SE_CommandTraceStripControlValueDiffWithScoping : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        const SE_ForceOnlineScope online;
        ValueCheck check(Word(1), Word(2), Word(3));
        check.Run(
            [&](const SE_WalkedStrip& inStrip, SE_StripWalk& ioWalk)
            {
                const SE_ControlRef& control = check.GetControl();
                // The result is dropped; the call is there for the evaluation itself.
                gSE_ScriptEngine.EvalInteger(Word(4));
                bool inside = false;
                bool isFirst = false;
                // An unlinked control, or a check of a single strip, is compared with F as
                // evaluated for this very strip. The link is not looked up at all for a single
                // strip.
                if (!inStrip.mSeveral || !IsLinked(control, inStrip.mStripType, inside, isFirst))
                    return GivenValue(control, Word(5));
                // For a link of this sort the followed control's current value is the expectation,
                // and F is not evaluated.
                if (inside)
                    return LinkedValue(control, inStrip.mStripType);
                // The remaining links are between the two strips of a pair. The number variable is
                // moved to the pair's first strip: strip 3, being first, keeps 3, and strip 4 also
                // gets 3.
                ioWalk.SetNumberVariable(isFirst ? inStrip.mNumber : inStrip.mNumber - 1);
                // This has to come after the number variable is set, as does the evaluation of F
                // below, so that words which use the variable see the first strip's number.
                gSE_ScriptEngine.EvalInteger(Word(4));
                // The suffix marks a line whose F belongs to the pair's first strip and not to the
                // strip named in it.
                return GivenValue(control, Word(5), cLinkedSuffix);
            },
            Word(5));
        return true;
    }
    static void Help()
    {
        SE_StripHelp("TraceStripControlValueDiffWithScoping S1 N1 S2 N2 F",
                     "Compare value of N1th control of type S2 with F & trace if different.");
        SE_StripHelp("", "Takes Snapshot scoping into account. S2 is the control name.");
        SE_StripHelp("", "S1 is a strip type, or \"all\", or \"inputs\" or \"outputs\".");
        SE_StripHelp("", "N1 is a strip number, or 0 for all strips of that type.");
        SE_StripHelp("", "N2 indicates which snapshot was the last one to scope the strip.");
    }
    static SE_CommandRegistration sRegistration;
};
// Exactly five words, with the snapshot number fourth and F fifth, whereas the plain check has F
// fourth. The Word indexes in Execute depend on this order.
SE_CommandRegistration SE_CommandTraceStripControlValueDiffWithScoping::sRegistration(
    "TraceStripControlValueDiffWithScoping", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandTraceStripControlValueDiffWithScoping, 5, 5, cSE_String,
                           cSE_Number, cSE_String, cSE_Number, cSE_Number>,
    &SE_CommandTraceStripControlValueDiffWithScoping::Help, nullptr);
} // namespace
