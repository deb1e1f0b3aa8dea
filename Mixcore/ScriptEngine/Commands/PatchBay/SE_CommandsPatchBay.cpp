// Patch points set by scripts: a physical input on a channel or FX return, a physical output on an
// output strip or the monitor bus, on a strip's direct output with its pick-off point, and an FOH
// analog output on a strip's hardware insert. Outputs go through the console's output-assignment
// property, as the patchbay page sends them, so the console frees and refuses as it does there.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_PatchBayWords.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_WordsCommand.h"

namespace
{
// Lets scripts query and change the console's patch points. Each command turns its words into a
// group, point, strip and side, using the finders of a shared base class, which warn and report
// failure. The first argument that fails ends Execute, and requests are sent only after the last
// of these checks, so a refused line leaves the console as it was. Input and insert patches are
// written to the strip's own property for that side, while output and direct-output patches go as
// records to one assignment property of the console.
constexpr const char* cPatchBayCategory = "Patchbay";
// Compared with the number that SE_ParsePatchBayName returns, so the two have to change together.
constexpr int32_t cHWInsertGroup = 3;
constexpr const char* cGroupsLine =
    "S3 is \"Stage1\", \"Stage2\", \"FOH\", \"FOHMisc\" or \"Trackmill\".";
constexpr const char* cPatchLine =
    "B is true to create a patch point, false to remove a patch point.";
constexpr const char* cPatchStripLine =
    "S1 is \"channel\", \"fx\", \"aux\", \"zk\", \"matrix\", \"group\" or \"main\".";
constexpr const char* cPatchSideLine = "S2 is the side, \"l\" or \"r\", 1 or 2.";

// Base of the patch commands: it checks arguments against the console's ranges and words the
// warnings alike. Its finders take the argument's index, counted from 1 after the command word.
class SE_PatchCommand : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;

protected:
    // The 1-based point of a group that argument #inIndex names, or 0 after a warning.
    int32_t FindPoint(uint32_t inIndex, int32_t inCount) const
    {
        // The number is evaluated when the command runs, so it may come from a variable. With a
        // count of 8, 1 and 8 pass while 0 and 9 are refused; since points start at 1, 0 is free
        // to mean failure.
        const int32_t number = gSE_ScriptEngine.EvalInteger(Word(inIndex));
        if (number >= 1 && number <= inCount)
            return number;
        gSE_ScriptEngine.ScriptWarning("Patch Bay number out of range: %d [1-%d]\n", number,
                                       inCount);
        return 0;
    }
    // The 1-based strip of a kind that argument #inIndex names, or 0 after a warning that shows
    // the kind's word.
    int32_t FindStrip(uint32_t inIndex, int32_t inKind, const Cmn_String& inKindText) const
    {
        const int32_t number = gSE_ScriptEngine.EvalInteger(Word(inIndex));
        // The limit depends on the kind, so callers must have resolved the kind word, and turned
        // away 0, before they call this.
        const int32_t count = SE_GetNumberStrips(inKind);
        if (number >= 1 && number <= count)
            return number;
        gSE_ScriptEngine.ScriptWarning("Strip number out of range: %s %d [1-%d]\n",
                                       inKindText.c_str(), number, count);
        return 0;
    }
    // The side of argument #inIndex, or none after a warning.
    bool FindSide(uint32_t inIndex, ESide& outSide) const
    {
        // Held in a local because the text is needed twice, for the parse and for the warning.
        const Cmn_String text = Text(inIndex);
        const int32_t side = SE_ParseSide(text.c_str());
        if (side != 1 && side != 2)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid channel side count for '%s'.\n", text.c_str());
            return false;
        }
        // Written only on success; after a false return the caller's value is unchanged and has to
        // be left unused.
        outSide = side == 1 ? eSide_Left : eSide_Right;
        return true;
    }
    // True means the request must be dropped. The left side is accepted on mono and stereo strips
    // alike; the right one needs a strip that is stereo at the moment the command runs.
    static bool IsMonoForSide(const DM_Strip& inStrip, ESide inSide, const Cmn_String& inKindText,
                              int32_t inNumber)
    {
        if (inSide != eSide_Right || inStrip.mIsStereo.GetValue())
            return false;
        gSE_ScriptEngine.ScriptWarning("The strip '%s %d' is not stereo.\n", inKindText.c_str(),
                                       inNumber);
        return true;
    }
    // The one way out for strip outputs and direct outputs, for making and removing patches alike.
    // The record alone tells the console which of these is meant.
    static void Assign(DM_SharedConsole& inConsole, const DM_StripOutputAssignCommand& inRecord)
    {
        inConsole.mStripOutputAssignCommand.RequestSetValue(inRecord);
    }
};

class SE_CommandGetNumberPatchPoints : public SE_PatchCommand
{
public:
    using SE_PatchCommand::SE_PatchCommand;
    bool Execute() override
    {
        const int32_t group = SE_ParsePatchBayName(Text(1).c_str());
        if (group == 0)
            return true;
        // Counts the inputs of the group; the commands that patch outputs check their points
        // against GetNumberOutputsInGroup instead. An unknown group has returned above, leaving V
        // untouched.
        Result(2).SetNumber(DM_PatchBayIO::GetNumberInputsInGroup(group));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetNumberPatchPoints S V",
                         "Get number of patch points available of type S in variable V.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetNumberPatchPoints::sRegistration(
    "GetNumberPatchPoints", cPatchBayCategory,
    &SE_CreateWordsCommand<SE_CommandGetNumberPatchPoints, 2, 2, cSE_String, cSE_Variable>,
    &SE_CommandGetNumberPatchPoints::Help, nullptr);

class SE_CommandPatchInput : public SE_PatchCommand
{
public:
    using SE_PatchCommand::SE_PatchCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const int32_t group = SE_ParsePatchBayName(Text(1).c_str());
        if (group == 0)
            return true;
        // The group has to be known first, since it sets the upper limit of the point.
        const int32_t point = FindPoint(2, DM_PatchBayIO::GetNumberInputsInGroup(group));
        if (point == 0)
            return true;
        const Cmn_String kindText = Text(3);
        const int32_t kind = SE_ParseStripName(kindText.c_str());
        if (kind == 0)
            return true;
        const int32_t number = FindStrip(4, kind, kindText);
        if (number == 0)
            return true;
        // Strip kinds that are not inputs get this far when their number is in range. Past this
        // test a kind that isn't mic/line can only be an FX return, which the choice of strip
        // below relies on.
        if (kind != eStripType_Input_MicLine && kind != eStripType_Input_FXReturn)
        {
            gSE_ScriptEngine.ScriptWarning("'%s' is not an input.\n", kindText.c_str());
            return true;
        }
        ESide side = eSide_Left;
        if (!FindSide(5, side))
            return true;
        const bool patch = gSE_ScriptEngine.EvalBool(Word(6));
        // Strip numbers count from 1 and the arrays from 0, so channel 1 is element 0. The cast
        // gives both arms the type DM_InputStrip, so that one reference can stand for either.
        DM_InputStrip& strip =
            kind == eStripType_Input_MicLine
                ? static_cast<DM_InputStrip&>(console->mStrips.mMicLineStrips[number - 1])
                : console->mStrips.mFXReturnStrips[number - 1];
        if (IsMonoForSide(strip, side, kindText, number))
            return true;
        // Removing writes 0, which clears the side whatever point it held. The group and point of
        // the line are then unused, yet they still have to be valid to get here. The true marks a
        // point among the inputs; the output commands pass false.
        const uint16_t value = patch ? SE_PatchBayPoint(group, point, true) : 0;
        strip.mInput[side].RequestSetValue(DM_PatchBayIO::FromRaw(value));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("PatchInput S1 N1 S2 N2 S3 B", "Add or remove patch point for an input.");
        SE_WriteHelpLine("",
                         "S1 is \"Stage1\", \"Stage2\", \"FOH\", \"FOHMisc\" or \"Trackmill\".");
        SE_WriteHelpLine("", "N1 is the input number.");
        SE_WriteHelpLine("", "S2 is \"channel\" or \"fx\".");
        SE_WriteHelpLine("", "N2 is the channel or fx number.");
        SE_WriteHelpLine("", "S3 is the side, \"l\" or \"r\", 1 or 2.");
        SE_WriteHelpLine("", cPatchLine);
    }
    static SE_CommandRegistration sRegistration;
};
// The two 6s are the least and most arguments, and the types follow in the order in which Execute
// reads them by index. B is declared as a number and read as a truth, so a change in the order has
// to be made in both places.
SE_CommandRegistration SE_CommandPatchInput::sRegistration(
    "PatchInput", cPatchBayCategory,
    &SE_CreateWordsCommand<SE_CommandPatchInput, 6, 6, cSE_String, cSE_Number, cSE_String,
                           cSE_Number, cSE_String, cSE_Number>,
    &SE_CommandPatchInput::Help, nullptr);

// The mains' number 4 is the monitor bus. Removing a patch sends no strip: the console frees the
// output whatever strip held it.
class SE_CommandPatchOutput : public SE_PatchCommand
{
public:
    using SE_PatchCommand::SE_PatchCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const Cmn_String kindText = Text(1);
        const int32_t kind = SE_ParseStripName(kindText.c_str());
        if (kind == 0)
            return true;
        const int32_t number = gSE_ScriptEngine.EvalInteger(Word(2));
        // Settled before the checks below, because number 4 of the mains stands for a bus and is
        // excused from both the strip range and the kind test.
        const bool monitor = kind == eStripType_Output_LCR && number == 4;
        if (!monitor)
        {
            // The range is tested before the kind, so a strip that is no output and has a bad
            // number is reported for its number.
            const int32_t count = SE_GetNumberStrips(kind);
            if (number < 1 || number > count)
            {
                gSE_ScriptEngine.ScriptWarning("Strip number out of range: %s %d [1-%d]\n",
                                               kindText.c_str(), number, count);
                return true;
            }
            // Relies on the output kinds lying side by side in the enumeration, from Aux to LCR. A
            // kind inserted between them would be accepted here.
            if (kind < eStripType_Output_Aux || kind > eStripType_Output_LCR)
            {
                gSE_ScriptEngine.ScriptWarning("'%s' is not a valid output strip.\n",
                                               kindText.c_str());
                return true;
            }
        }
        ESide side = eSide_Left;
        if (!FindSide(3, side))
            return true;
        const int32_t group = SE_ParsePatchBayName(Text(4).c_str());
        if (group == 0)
            return true;
        const int32_t point = FindPoint(5, DM_PatchBayIO::GetNumberOutputsInGroup(group));
        if (point == 0)
            return true;
        const bool patch = gSE_ScriptEngine.EvalBool(Word(6));
        // Left blank for the monitor bus, which the record marks by its last flag, and for a
        // removal, which names no holder.
        const DM_StripType strip =
            patch && !monitor ? SE_MakeStripType(kind, number) : DM_StripType();
        if (patch)
        {
            // The owner reports itself when it cannot be formed; the record goes on regardless.
            DM_OutputUser owner;
            // The bus has no strip to hand over, so it is set up from the side alone. The false
            // says that this is the strip's main output, where PatchDirect passes true.
            if (monitor)
                owner.InitAsMonitorBus(side);
            else
                owner.InitAsStripOutput(strip, side, false);
        }
        // Needed for a removal too: the record has to name the output to be freed, unlike
        // PatchInput, where writing 0 to the strip is enough.
        const DM_PatchBayIO output = DM_PatchBayIO::FromRaw(SE_PatchBayPoint(group, point, false));
        // For main 4 with B true the record has a blank strip and a last flag of true; with B
        // false that flag is false as well, so the record is the same as for removing any other
        // strip from that output and side.
        Assign(*console, DM_StripOutputAssignCommand(strip, side, false, output, monitor && patch));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("PatchOutput S1 N1 S2 S3 N2 B",
                         "Add or remove patch point for an output.");
        SE_WriteHelpLine("", "S1 is \"aux\", \"zk\", \"matrix\", \"group\" or \"main\".");
        SE_WriteHelpLine("", "For monitors, use S1 = \"main\" and strip number N1 = 4.");
        SE_WriteHelpLine("", "N1 is the output strip number.");
        SE_WriteHelpLine("", cPatchSideLine);
        SE_WriteHelpLine("", cGroupsLine);
        SE_WriteHelpLine("", "N2 is the output number.");
        SE_WriteHelpLine("", cPatchLine);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandPatchOutput::sRegistration(
    "PatchOutput", cPatchBayCategory,
    &SE_CreateWordsCommand<SE_CommandPatchOutput, 6, 6, cSE_String, cSE_Number, cSE_String,
                           cSE_String, cSE_Number, cSE_Number>,
    &SE_CommandPatchOutput::Help, nullptr);

// The pick-off point is set whether the patch is made or removed.
class SE_CommandPatchDirect : public SE_PatchCommand
{
public:
    using SE_PatchCommand::SE_PatchCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const Cmn_String kindText = Text(1);
        const int32_t kind = SE_ParseStripName(kindText.c_str());
        if (kind == 0)
            return true;
        const int32_t number = FindStrip(2, kind, kindText);
        if (number == 0)
            return true;
        // A VCA has a valid strip number, so FindStrip lets it pass; it has to be stopped here,
        // before the strip is looked up as an audio strip.
        if (kind == eStripType_VCA)
        {
            gSE_ScriptEngine.ScriptWarning("'%s' is not a valid direct output.\n",
                                           kindText.c_str());
            return true;
        }
        ESide side = eSide_Left;
        if (!FindSide(3, side))
            return true;
        const int32_t pickOff = SE_ParsePickOffPoint(Text(4).c_str());
        if (pickOff == 6)
            return true;
        // Parsed after the pick-off word, so when both are bad the line ends at the pick-off and
        // the group is not looked at.
        const int32_t group = SE_ParsePatchBayName(Text(5).c_str());
        if (group == 0)
            return true;
        const int32_t point = FindPoint(6, DM_PatchBayIO::GetNumberOutputsInGroup(group));
        if (point == 0)
            return true;
        const bool patch = gSE_ScriptEngine.EvalBool(Word(7));
        const DM_StripType strip = SE_MakeStripType(kind, number);
        // The pointer is used without a test, so it depends on the checks above: a known kind, a
        // number in range and no VCA. Standing after the last of them, this request isn't sent for
        // a line that is refused.
        console->mStrips.GetAudioStrip(strip)->mDirectOutPickOffPoint.RequestSetValue(pickOff);
        DM_OutputUser owner;
        if (patch)
            owner.InitAsStripOutput(strip, side, true); // reports itself when it fails
        const DM_PatchBayIO output = DM_PatchBayIO::FromRaw(SE_PatchBayPoint(group, point, false));
        // When patching, the strip is read back from the owner, so the record carries what the
        // owner holds after its set-up. When removing, it is blank and the output alone tells what
        // to free. The true marks a direct output, and the monitor flag is always false.
        Assign(*console, DM_StripOutputAssignCommand(patch ? owner.GetStripType() : DM_StripType(),
                                                     side, true, output, false));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("PatchDirect S1 N1 S2 S3 S4 N2 B",
                         "Add or remove patch point for an input.");
        SE_WriteHelpLine("", cPatchStripLine);
        SE_WriteHelpLine("", "N1 is the output strip number.");
        SE_WriteHelpLine("", cPatchSideLine);
        SE_WriteHelpLine("", "S3 is the position, \"top\", \"pre\" or \"post\".");
        SE_WriteHelpLine("",
                         "S4 is \"Stage1\", \"Stage2\", \"FOH\", \"FOHMisc\" or \"Trackmill\".");
        SE_WriteHelpLine("", "N2 is the output number.");
        SE_WriteHelpLine("", cPatchLine);
    }
    static SE_CommandRegistration sRegistration;
};
// Seven arguments, one more than PatchOutput, because the pick-off word stands fourth and moves
// the group, point and B one place on.
SE_CommandRegistration SE_CommandPatchDirect::sRegistration(
    "PatchDirect", cPatchBayCategory,
    &SE_CreateWordsCommand<SE_CommandPatchDirect, 7, 7, cSE_String, cSE_Number, cSE_String,
                           cSE_String, cSE_String, cSE_Number, cSE_Number>,
    &SE_CommandPatchDirect::Help, nullptr);

// Only the FOH analog group carries hardware inserts.
class SE_CommandPatchInsert : public SE_PatchCommand
{
public:
    using SE_PatchCommand::SE_PatchCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const Cmn_String kindText = Text(1);
        const int32_t kind = SE_ParseStripName(kindText.c_str());
        if (kind == 0)
            return true;
        const int32_t number = FindStrip(2, kind, kindText);
        if (number == 0)
            return true;
        // Keeps a VCA away from the lookup below, whose result is dereferenced at once.
        if (kind == eStripType_VCA)
        {
            gSE_ScriptEngine.ScriptWarning("Strip '%s' is not a valid output.\n", kindText.c_str());
            return true;
        }
        ESide side = eSide_Left;
        if (!FindSide(3, side))
            return true;
        const int32_t group = SE_ParsePatchBayName(Text(4).c_str());
        if (group == 0)
            return true;
        // A name that isn't a group has already returned, so this catches the real groups that
        // have no inserts. It comes before the point is checked, so the user is told of the wrong
        // group rather than of a range that doesn't matter.
        if (group != cHWInsertGroup)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid HW insert '%s'.\n", Word(4));
            return true;
        }
        const int32_t point = FindPoint(5, DM_PatchBayIO::GetNumberOutputsInGroup(group));
        if (point == 0)
            return true;
        const bool patch = gSE_ScriptEngine.EvalBool(Word(6));
        DM_AudioStrip& strip = *console->mStrips.GetAudioStrip(SE_MakeStripType(kind, number));
        // Tested here because the request goes straight to the strip's property for that side,
        // without an assignment record. The strip must be looked up first, as its stereo state
        // decides.
        if (IsMonoForSide(strip, side, kindText, number))
            return true;
        // As for inputs, 0 clears the side's insert without regard to the point given. The point
        // is numbered among the group's outputs, hence the false.
        const uint16_t value = patch ? SE_PatchBayPoint(group, point, false) : 0;
        strip.mHWInsertPatch[side].RequestSetValue(DM_PatchBayIO::FromRaw(value));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("PatchInsert S1 N1 S2 S3 N2 B", "Add or remove patch point for an input.");
        SE_WriteHelpLine("", cPatchStripLine);
        SE_WriteHelpLine("", "N1 is the output strip number.");
        SE_WriteHelpLine("", cPatchSideLine);
        SE_WriteHelpLine("", cGroupsLine);
        SE_WriteHelpLine("", "N2 is the output number.");
        SE_WriteHelpLine("", cPatchLine);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandPatchInsert::sRegistration(
    "PatchInsert", cPatchBayCategory,
    &SE_CreateWordsCommand<SE_CommandPatchInsert, 6, 6, cSE_String, cSE_Number, cSE_String,
                           cSE_String, cSE_Number, cSE_Number>,
    &SE_CommandPatchInsert::Help, nullptr);
} // namespace
