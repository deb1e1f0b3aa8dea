// The mixers of the matrix and personal-monitor (ZK) strips: which bus feeds each of their twelve
// inputs, which input pairs are stereo-linked, and what feeds their user send.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_PatchBayWords.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripCommand.h"

namespace
{
// Script commands here edit and read the mixer inside a matrix or ZK strip. Each Execute first has
// FindMixer resolve the strip from words 1 and 2, then checks the input, pair or source words, and
// touches the strip only once all of them have passed. A refused argument therefore leaves the
// strip as it was, and Execute returns true either way. Changes go through RequestSetValue on the
// strip's own properties. Bus sources travel as one plain number that the set command composes and
// the get command returns undecoded.
constexpr int32_t cMatrixInputs = cNumberMatrixSends;
// Links are kept per pair, so a pair number runs only to half the number of inputs.
constexpr int32_t cMatrixInputPairs = cNumberMatrixSends / 2;
// Bus-source values: 0 none, then the mains, the groups and the auxes.
constexpr int32_t cFirstGroupSource = 4;
// Eight values, 4 to 11, lie between the first group and the first aux. More than eight groups
// would run into the aux values, so these constants must move if the group count grows.
constexpr int32_t cFirstAuxSource = 12;

// What the four commands open with: the matrix or ZK strip that the first two arguments name.
class SE_MatrixMixerCommand : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;

protected:
    // None after a warning (or, for a word the strip parser refused, after its own).
    DM_MatrixMasterStrip* FindMixer(const char* inNumberWarning)
    {
        // The console owns the strip returned from here; callers use the pointer at once and do
        // not keep it.
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return nullptr;
        // Zero means that the word named no strip. The type is settled before the number is
        // evaluated, because the highest valid number depends on it.
        const int32_t kind = SE_ParseStripName(Text(1).c_str());
        if (kind == 0)
            return nullptr;
        if (kind != eStripType_Output_Matrix && kind != eStripType_Output_ZK)
        {
            gSE_ScriptEngine.ScriptWarning(
                "Invalid strip type. Parameter 1 must be a Matrix or ZK strip.\n");
            return nullptr;
        }
        const int32_t number = gSE_ScriptEngine.EvalInteger(Word(2));
        const int32_t count = SE_GetNumberStrips(kind);
        if (number < 1 || number > count)
        {
            // The caller's text is a format that takes one integer, the number of strips of this
            // kind.
            gSE_ScriptEngine.ScriptWarning(inNumberWarning, count);
            return nullptr;
        }
        // Both kinds are handed out as the same strip type, so the commands need no case of their
        // own for ZK. Script numbers start at 1 and the arrays at 0.
        if (kind == eStripType_Output_ZK)
            return &console->mStrips.mZKStrips[number - 1];
        return &console->mStrips.mMatrixStrips[number - 1];
    }
    // The wording for commands with no special text for a bad strip number; the user send command
    // passes its own.
    DM_MatrixMasterStrip* FindMixer()
    {
        return FindMixer("Invalid output strip number. Must be between 1 and %d.\n");
    }
    // The 1-based input of argument #inIndex, or 0 after a warning.
    int32_t FindInput(uint32_t inIndex, int32_t inCount) const
    {
        // Zero can signal failure because valid inputs start at 1; callers must test for it before
        // subtracting 1 for the index.
        const int32_t input = gSE_ScriptEngine.EvalInteger(Word(inIndex));
        if (input >= 1 && input <= inCount)
            return input;
        gSE_ScriptEngine.ScriptWarning("Invalid input source number. Must be between 1 and %d.\n",
                                       inCount);
        return 0;
    }
};

// Resolves mixer, input and source in that order and sends a single request at the end, so a bad
// bus number cannot leave a half-made assignment.
class SE_CommandSetMatrixZKBusSource : public SE_MatrixMixerCommand
{
public:
    using SE_MatrixMixerCommand::SE_MatrixMixerCommand;
    bool Execute() override
    {
        DM_MatrixMasterStrip* mixer = FindMixer();
        if (!mixer)
            return true;
        const int32_t input = FindInput(3, cMatrixInputs);
        if (input == 0)
            return true;
        int32_t source = 0;
        // False means a warning was given and the present source stays; a source of 0 with true is
        // a real request to clear it.
        if (!FindSource(source))
            return true;
        mixer->mSends[input - 1].mSource.RequestSetValue(source);
        return true;
    }
    static void Help()
    {
        SE_StripHelp("SetMatrixZKBusSource S1 N1 N2 S2 N3",
                     "For the strip of type S1 and number N1 (matrix or ZK only), assign its input "
                     "source number N2 to be the bus source strip of type S2 and number N3.  ");
    }
    static SE_CommandRegistration sRegistration;

private:
    // The bus-source value that S2 and N3 name; a word for none (or one the parser refused)
    // gives none without evaluating N3.
    bool FindSource(int32_t& outSource) const
    {
        const int32_t kind = SE_ParseStripName(Text(4).c_str());
        int32_t first = 0;
        switch (kind)
        {
        // An unrecognized word also lands here, so a misspelled bus name clears the input's source
        // instead of keeping it.
        case 0:
            outSource = 0;
            return true;
        // The mains take the values from 1 up to the one before cFirstGroupSource, which leaves
        // room for three.
        case eStripType_Output_LCR:
            first = 1;
            break;
        case eStripType_Output_Group:
            first = cFirstGroupSource;
            break;
        case eStripType_Output_Aux:
            first = cFirstAuxSource;
            break;
        // These words are valid strips that cannot feed a mixer input. Unlike an unknown word they
        // fail, and the source is kept.
        default:
            gSE_ScriptEngine.ScriptWarning("Invalid strip type. Bus source strip type cannot be "
                                           "channel, fxreturn, matrix, zk or vca.\n");
            gSE_ScriptEngine.ScriptWarning(
                "Must be LCR, group, aux; any other value will be interpreted as None.\n");
            return false;
        }
        const int32_t number = gSE_ScriptEngine.EvalInteger(Word(5));
        const int32_t count = SE_GetNumberStrips(kind);
        if (number < 1 || number > count)
        {
            gSE_ScriptEngine.ScriptWarning(
                "Invalid bus source strip number. Must be between 1 and %d.\n", count);
            return false;
        }
        // The first strip of a kind sits at the kind's first value: group 3 gives 4 + 3 - 1 = 6,
        // and aux 3 gives 12 + 3 - 1 = 14.
        outSource = first + number - 1;
        return true;
    }
};
SE_CommandRegistration SE_CommandSetMatrixZKBusSource::sRegistration(
    "SetMatrixZKBusSource", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandSetMatrixZKBusSource, 5, 5, cSE_String, cSE_Number, cSE_Number,
                           cSE_String, cSE_Number>,
    &SE_CommandSetMatrixZKBusSource::Help, nullptr);

// An input outside 1..12 has no source property: it is warned as the set command warns.
class SE_CommandGetMatrixZKBusSourceIndex : public SE_MatrixMixerCommand
{
public:
    using SE_MatrixMixerCommand::SE_MatrixMixerCommand;
    bool Execute() override
    {
        DM_MatrixMasterStrip* mixer = FindMixer();
        if (!mixer)
            return true;
        const int32_t input = FindInput(3, cMatrixInputs);
        if (input == 0)
            return true;
        // The script gets the stored number as it is, in the coding FindSource writes: 0 for none,
        // 4 for group 1, 12 for aux 1. On any earlier return the variable is not written.
        Result(4).SetNumber(mixer->mSends[input - 1].mSource.GetValue());
        return true;
    }
    static void Help()
    {
        SE_StripHelp("GetMatrixZKBusSourceIndex S1 N1 N2 V ",
                     "For the strip of type S1 and number N1 (matrix or ZK only), return the input "
                     "source index assigned to input N2 in V. ");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetMatrixZKBusSourceIndex::sRegistration(
    "GetMatrixZKBusSourceIndex", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandGetMatrixZKBusSourceIndex, 4, 4, cSE_String, cSE_Number,
                           cSE_Number, cSE_Variable>,
    &SE_CommandGetMatrixZKBusSourceIndex::Help, nullptr);

// Works on pairs rather than inputs: argument 3 is checked against half the input count and
// indexes the flags from 0, so pair 1 is mSourceFlags[0].
class SE_CommandStereoLinkMatrixZKInputSourcePair : public SE_MatrixMixerCommand
{
public:
    using SE_MatrixMixerCommand::SE_MatrixMixerCommand;
    bool Execute() override
    {
        DM_MatrixMasterStrip* mixer = FindMixer();
        if (!mixer)
            return true;
        const int32_t pair = FindInput(3, cMatrixInputPairs);
        if (pair == 0)
            return true;
        // The flag word is evaluated only after strip and pair have been accepted.
        mixer->mSourceFlags[pair - 1].RequestSetValue(gSE_ScriptEngine.EvalBool(Word(4)));
        return true;
    }
    static void Help()
    {
        SE_StripHelp("StereoLinkMatrixZKInputSourcePair S1 N1 N2 N3",
                     "For the strip of type S1 and number N1 (matrix or ZK only), stereo-links "
                     "(N3=1) or unlinks (N3=0) a given pair N2 of inputs to any Matrix/ZK mixer. ");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandStereoLinkMatrixZKInputSourcePair::sRegistration(
    "StereoLinkMatrixZKInputSourcePair", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandStereoLinkMatrixZKInputSourcePair, 4, 4, cSE_String,
                           cSE_Number, cSE_Number, cSE_Number>,
    &SE_CommandStereoLinkMatrixZKInputSourcePair::Help, nullptr);

// The source words are compared exactly: "ch" in lower case is no strip word and is looked up as
// a patch-bay group.
class SE_CommandAssignMatrixZKUserSend : public SE_MatrixMixerCommand
{
public:
    using SE_MatrixMixerCommand::SE_MatrixMixerCommand;
    // Sorts the source word into three cases: none, a strip, or otherwise a patch-bay group. The
    // helpers fill a local source, and a false from either returns before the request, so the
    // strip keeps its present user send.
    bool Execute() override
    {
        DM_MatrixMasterStrip* mixer =
            FindMixer("Invalid user send number. Must be between 1 and %d.\n");
        if (!mixer)
            return true;
        const Cmn_String text = Text(3);
        DM_ExternalSource source;
        // Clearing needs no further words, and any that follow are not looked at.
        if (text == "None" || text == "0")
            source = DM_ExternalSource();
        else if (text == "Channel" || text == "CH" || text == "FXReturn" || text == "FX")
        {
            if (!FromStrip(text, source))
                return true;
        }
        else if (!FromPatchBay(text, source))
            return true;
        // The only write to the strip, shared by all three cases.
        mixer->mUserSource.RequestSetValue(source);
        return true;
    }
    static void Help()
    {
        SE_StripHelp("AssignMatrixZKUserSend S1 N1 S2 N2 S3 S4",
                     "For the strip of type S1 (matrix or ZK only), assign the user send input "
                     "source number N1to be the strip or patch bay IO of type S2 and number N2, "
                     "side S3 and pickoff point (for channel or FX return only) S4.");
        SE_StripHelp("", "If S2=None, the rest of parameters are ignored and source is set to "
                         "None.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // A source other than none needs the arguments that name it.
    bool Needs(uint32_t inLast) const
    {
        for (uint32_t index = 4; index <= inLast; ++index)
            if (!HasWord(index))
            {
                gSE_ScriptEngine.ScriptWarning("Missing argument #%u for the user send source.\n",
                                               index);
                return false;
            }
        return true;
    }
    // Needs number, side and pick-off, words 4 to 6, and writes outSource only after all three are
    // accepted.
    bool FromStrip(const Cmn_String& inText, DM_ExternalSource& outSource) const
    {
        const int32_t kind = SE_ParseStripName(inText.c_str());
        // The order matters: a refused strip word ends here without a second warning about missing
        // arguments.
        if (kind == 0 || !Needs(6))
            return false;
        const int32_t number = gSE_ScriptEngine.EvalInteger(Word(4));
        const int32_t count = SE_GetNumberStrips(kind);
        if (number < 1 || number > count)
        {
            gSE_ScriptEngine.ScriptWarning("Strip number out of range: %s %d [1-%d]\n",
                                           inText.c_str(), number, count);
            return false;
        }
        const Cmn_String sideText = Text(5);
        const int32_t side = SE_ParseSide(sideText.c_str());
        // Only a single side can feed the send, so any other result of the side parser is refused.
        if (side != 1 && side != 2)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid channel side count for '%s'.\n",
                                           sideText.c_str());
            return false;
        }
        const int32_t pickOff = SE_ParsePickOffPoint(Text(6).c_str());
        // A result of 6 ends the assignment, with no warning added at this point.
        if (pickOff == 6)
            return false;
        // The two accepted sides become a flag: side 1 passes true and side 2 passes false.
        outSource.InitFromStrip(SE_MakeStripType(kind, number).mValue, side == 1, pickOff);
        return true;
    }
    // Needs only the number in word 4; side and pick-off words are ignored for a patch-bay source,
    // even when given.
    bool FromPatchBay(const Cmn_String& inText, DM_ExternalSource& outSource) const
    {
        const int32_t group = SE_ParsePatchBayName(inText.c_str());
        if (group == 0 || !Needs(4))
            return false;
        const int32_t number = gSE_ScriptEngine.EvalInteger(Word(4));
        // A user send takes what the group sends on, so its outputs are counted.
        const int32_t count = DM_PatchBayIO::GetNumberOutputsInGroup(group);
        if (number < 1 || number > count)
        {
            gSE_ScriptEngine.ScriptWarning("Patch Bay number out of range: %d [1-%d]\n", number,
                                           count);
            return false;
        }
        outSource.InitFromRawInput(SE_PatchBayPoint(group, number, true));
        return true;
    }
};
// Three words are enough for a source of none, and six are the most a strip source uses. This
// lower limit is what makes the checks in Needs necessary.
SE_CommandRegistration SE_CommandAssignMatrixZKUserSend::sRegistration(
    "AssignMatrixZKUserSend", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandAssignMatrixZKUserSend, 3, 6, cSE_String, cSE_Number,
                           cSE_String, cSE_Number, cSE_String, cSE_String>,
    &SE_CommandAssignMatrixZKUserSend::Help, nullptr);
} // namespace
