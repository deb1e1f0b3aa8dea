// The checks of test scripts that compare, while the console previews, what it plays (the online
// values) with what is being edited (the offline values): a strip control, the output routing
// and the input routing. They run with the preview on, whatever the script forced, and write one
// line per difference; with no preview both sides are the live value and nothing differs.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ControlContext.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ControlNames.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWalk.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripCommand.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripValues.h"

namespace
{
// Runs three script checks that read the same console state twice, once with GetOnlineValue and
// once with GetValue, and trace a line where the two disagree. Each Execute first opens a
// DM_ForceOfflineScope that lasts until the command returns, so both readings are made under the
// preview. The control check and the input check go from strip to strip with SE_StripWalk. The
// output check goes from output to output instead, and then asks whether the output's user is one
// of the strips named by the script. None of them sets a console value.
constexpr const char* cKindLine = "S1 is a strip type, or \"all\", or \"inputs\" or \"outputs\".";
// The walk is handed the number word in two of the commands, but the output routing check tests
// for 0 itself, so a change to this rule has to be made there too.
constexpr const char* cNumberLine = "N is a strip number, or 0 for all strips of that type.";

// The online state comes first in the line: a control that plays on while it is edited to off is
// reported as on instead of off.
void TraceBoolPreview(const SE_WalkedStrip& inStrip, const Cmn_String& inName,
                      const DM_Property<bool>& inControl)
{
    const bool online = inControl.GetOnlineValue();
    const bool offline = inControl.GetValue();
    if (online != offline)
        gSE_ScriptEngine.Trace("%s #%d '%s' is %s instead of %s.\n",
                               SE_GetStripKindName(inStrip.mKind), inStrip.mNumber, inName.c_str(),
                               SE_OnOffText(online), SE_OnOffText(offline));
}

// The control formats its own values, so the line shows them as text rather than as raw numbers.
// The bracket holds online minus offline: raw values 250 online and 200 offline give the text for
// 50, and the reverse gives the text for -50.
void TraceIntPreview(const SE_WalkedStrip& inStrip, const Cmn_String& inName,
                     const DM_Control& inControl)
{
    const int32_t online = inControl.GetOnlineValue();
    const int32_t offline = inControl.GetValue();
    if (online != offline)
        gSE_ScriptEngine.Trace("%s #%d '%s': %s instead of %s (%s).\n",
                               SE_GetStripKindName(inStrip.mKind), inStrip.mNumber, inName.c_str(),
                               inControl.GetValueText(online).c_str(),
                               inControl.GetValueText(offline).c_str(),
                               inControl.GetValueText(online - offline).c_str());
}

class SE_CommandTraceStripControlPreviewValueDiff : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        // Check takes the console by reference, so the pointer has to be tested before the walk
        // starts.
        if (!console)
            return true;
        const DM_ForceOfflineScope preview(true);
        SE_StripWalk walk(Word(1), Word(2), true);
        // A kind word that gives no kinds ends the command here, before the control name is looked
        // up.
        if (!walk.HasKinds())
            return true;
        const Cmn_String name = Text(3);
        SE_ControlRef control;
        // The name is resolved once, ahead of the walk, so an unknown name ends the command
        // instead of being met again on each strip.
        if (!SE_LookUpControl(name, control))
            return true;
        walk.ForEachStrip([&](const SE_WalkedStrip& inStrip)
                          { Check(*console, inStrip, name, control); });
        return true;
    }
    static void Help()
    {
        SE_StripHelp("TraceStripControlPreviewValueDiff S1 N S2",
                     "Trace difference(s) between the online & offline values of a control.");
        SE_StripHelp("", cKindLine);
        SE_StripHelp("", cNumberLine);
        SE_StripHelp("", "S2 is the name of the control to be checked.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // Picks the comparison by the kind of control: the strip's name, a flag or a number. A strip
    // that lacks the control, or cannot use it, is passed over without a line.
    static void Check(DM_SharedConsole& inConsole, const SE_WalkedStrip& inStrip,
                      const Cmn_String& inName, const SE_ControlRef& inControl)
    {
        const DM_StripType type = inStrip.mStripType;
        // The name is a member of the strip itself, so it needs no lookup and no test of being
        // active or usable.
        if (inControl.mKind == SE_ControlRef::EKind::eName)
        {
            SE_TraceNameDifference(inStrip, inStrip.mStrip->mName.GetOnlineValue(),
                                   inStrip.mStrip->mName.GetValue());
            return;
        }
        if (inControl.mKind == SE_ControlRef::EKind::eBool)
        {
            const DM_Property<bool>* control =
                DM_GetStripBoolControl(inConsole.mStrips, type, inControl.mNumber);
            // The pointer is tested first because the lookup can give null. Then come two
            // different questions: whether this type of strip has the control active, and whether
            // this particular strip can use it now.
            if (control && SE_IsBoolControlActive(inControl.mNumber, type) &&
                SE_IsBoolControlUsable(*inStrip.mStrip, inControl.mNumber))
                TraceBoolPreview(inStrip, inName, *control);
            return;
        }
        const DM_Control* control =
            DM_GetStripIntControl(inConsole.mStrips, type, inControl.mNumber);
        // The same three tests as for flags, with the functions for numeric controls. The two
        // kinds are numbered through separate functions, so a control number must not be passed to
        // the other family.
        if (control && SE_IsIntControlActive(inControl.mNumber, type) &&
            SE_IsIntControlUsable(*inStrip.mStrip, inControl.mNumber))
            TraceIntPreview(inStrip, inName, *control);
    }
};
// Constructing this static object registers the command. The template takes the least and the
// greatest number of words, here 3 and 3, and then the type of each word in the order that Word(1)
// to Word(3) read them.
SE_CommandRegistration SE_CommandTraceStripControlPreviewValueDiff::sRegistration(
    "TraceStripControlPreviewValueDiff", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandTraceStripControlPreviewValueDiff, 3, 3, cSE_String,
                           cSE_Number, cSE_String>,
    &SE_CommandTraceStripControlPreviewValueDiff::Help, nullptr);

// The strip of an output's user; none for a user that is not a strip's output.
bool UserStrip(const DM_OutputUser& inUser, DM_StripType& outStrip)
{
    if (!inUser.IsStripOutput())
        return false;
    // The output parameter is written even if the strip then turns out to be none, so a caller has
    // to test the result before using it.
    outStrip = inUser.GetStripType();
    return !outStrip.IsNone();
}

// Goes by output because a difference has two users, the online one and the offline one. An output
// that passes from one strip to another gives one line, whichever of the two strips the script
// asked about.
class SE_CommandTraceStripOutputRoutingPreviewDiff : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        SE_Value kinds;
        int32_t first = 0;
        int32_t last = 0;
        if (!console)
            return true;
        const DM_ForceOfflineScope preview(true);
        gSE_ScriptEngine.EvaluateWord(Word(1), kinds);
        // The kind word becomes a range of type values with both ends included, so a word for
        // several kinds relies on those kinds having neighbouring values.
        if (!SE_ParseStripKindRange(kinds, first, last))
            return true;
        const int32_t number = gSE_ScriptEngine.EvalInteger(Word(2));
        // Both sides are read once, inside the preview scope, and the loop below works on these
        // two local objects.
        const DM_OutputAssignments online = console->mOutputAssignments.GetOnlineValue();
        const DM_OutputAssignments offline = console->mOutputAssignments.GetValue();
        // True if the user is a strip within the asked kinds and number. Script numbers start at 1
        // and strip indexes at 0: number 3 matches index 2, since 2 + 1 == 3, while number 0
        // matches any index.
        const auto concerns = [&](const DM_OutputUser& inUser)
        {
            DM_StripType strip;
            return UserStrip(inUser, strip) && strip.GetType() >= first &&
                   strip.GetType() <= last && (number == 0 || strip.GetIndex() + 1 == number);
        };
        // Outputs are counted from 1, so the last one is cMaxNumberOutputs itself.
        for (int32_t n = 1; n <= cMaxNumberOutputs; ++n)
        {
            const DM_OutputUser onlineUser = online.GetNthAssignment(n);
            const DM_OutputUser offlineUser = offline.GetNthAssignment(n);
            // An output is skipped if both users are equal, or if neither concerns the asked
            // strips. For aux 2, an output that is aux 2 online and aux 3 offline is reported;
            // asking for aux 3 gives the same line, and asking for aux 4 gives none.
            if (onlineUser.GetRaw() == offlineUser.GetRaw() ||
                (!concerns(onlineUser) && !concerns(offlineUser)))
                continue;
            DM_PatchBayIO output;
            output.SetFromNthOutput(n);
            gSE_ScriptEngine.Trace(
                "Output routing for %s: '%s' instead of '%s'.\n",
                DM_PatchBayIO::FormatRangeLabel(output, output, false, false, false).c_str(),
                onlineUser.GetDescription(false, false).c_str(),
                offlineUser.GetDescription(false, false).c_str());
        }
        return true;
    }
    static void Help()
    {
        SE_StripHelp("TraceStripOutputRoutingPreviewDiff S N",
                     "Trace difference(s) between the online & offline output routing of a "
                     "strip.");
        // Written out instead of using cKindLine, which calls the word S1, while the usage line
        // here calls it S.
        SE_StripHelp("", "S is a strip type, or \"all\", or \"inputs\" or \"outputs\".");
        SE_StripHelp("", cNumberLine);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandTraceStripOutputRoutingPreviewDiff::sRegistration(
    "TraceStripOutputRoutingPreviewDiff", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandTraceStripOutputRoutingPreviewDiff, 2, 2, cSE_String,
                           cSE_Number>,
    &SE_CommandTraceStripOutputRoutingPreviewDiff::Help, nullptr);

// Compares the patched inputs of the walked strips. Strips that are not inputs are left out, so
// asking for "outputs" traces nothing.
class SE_CommandTraceStripInputRoutingPreviewDiff : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        const DM_ForceOfflineScope preview(true);
        SE_StripWalk walk(Word(1), Word(2), false);
        walk.ForEachStrip(
            [](const SE_WalkedStrip& inStrip)
            {
                // This test also guards the cast in Check, which has no test of its own.
                if (inStrip.mStripType.IsAnInput())
                    Check(inStrip);
            });
        return true;
    }
    static void Help()
    {
        SE_StripHelp("TraceStripInputRoutingPreviewDiff S N",
                     "Trace difference(s) between the online & offline input routing of a "
                     "strip.");
        SE_StripHelp("", "S is a strip type, or \"all\", or \"inputs\" or \"outputs\".");
        SE_StripHelp("", cNumberLine);
    }
    static SE_CommandRegistration sRegistration;

private:
    static void Check(const SE_WalkedStrip& inStrip)
    {
        // A static_cast does not verify the type: a caller must have made sure that the strip is
        // an input.
        const auto& input = static_cast<const DM_InputStrip&>(*inStrip.mStrip);
        const bool stereo = inStrip.mStrip->mIsStereo.GetValue();
        const DM_PatchBayIO online[] = {input.mInput[0].GetOnlineValue(),
                                        input.mInput[1].GetOnlineValue()};
        const DM_PatchBayIO offline[] = {input.mInput[0].GetValue(), input.mInput[1].GetValue()};
        // The second side counts only for a stereo strip. With sides 3 and 4 online against 3 and
        // 7 offline, a stereo strip is reported and a mono one is not.
        if (online[0] == offline[0] && (!stereo || online[1] == offline[1]))
            return;
        // Builds the text for either pair, so both halves of the line have the same form. A mono
        // strip passes its first side as both ends of the range, which keeps the second side out
        // of the label.
        const auto label = [&](const DM_PatchBayIO* inSides)
        {
            return stereo
                       ? DM_PatchBayIO::FormatRangeLabel(inSides[0], inSides[1], true, false, false)
                       : DM_PatchBayIO::FormatRangeLabel(inSides[0], inSides[0], false, false,
                                                         false);
        };
        // The label texts are temporaries that live until the end of this statement, so their
        // c_str pointers must not be kept beyond the call.
        gSE_ScriptEngine.Trace("%s #%d input routing is '%s' instead of '%s'.\n",
                               SE_GetStripKindName(inStrip.mKind), inStrip.mNumber,
                               label(online).c_str(), label(offline).c_str());
    }
};
SE_CommandRegistration SE_CommandTraceStripInputRoutingPreviewDiff::sRegistration(
    "TraceStripInputRoutingPreviewDiff", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandTraceStripInputRoutingPreviewDiff, 2, 2, cSE_String,
                           cSE_Number>,
    &SE_CommandTraceStripInputRoutingPreviewDiff::Help, nullptr);
} // namespace
