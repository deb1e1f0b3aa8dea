// Rack effects wired into the mix and the graphic EQs driven: an effect on a strip's insert, an
// effect fed from an output strip's bus into an input strip or physical outputs, patches removed,
// graphic EQs assigned to output strips and their state and gains set. Each request goes to the
// console's properties, whose behaviours route the audio; nothing is requested before the last
// check of a command has passed.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_PatchBayWords.h"
#include "Mixcore/ScriptEngine/Commands/Rack/SE_RackCommand.h"

#include <cctype>
#include <cmath>

namespace
{
// A band argument of 0 stands for the whole EQ, which is why SetBands accepts 0 as its lower limit
// although the bands themselves count from 1.
constexpr int32_t cAllBands = 0;

// The result is compared with a plug-in's number of inputs or outputs to decide whether the two
// fit together.
int32_t ChannelsOf(const DM_Strip& inStrip)
{
    return inStrip.mIsStereo.GetValue() ? 2 : 1;
}

// Tenths of a dB, truncated toward zero.
int32_t Tenths(double inDecibels)
{
    // For example -3.27 dB becomes -32.7 and then -32, not -33; 2.5 dB becomes 25.
    return static_cast<int32_t>(std::trunc(inDecibels * 10));
}

// Holds the lookups that the patching commands share. Both return null when the lookup fails, so a
// caller only has to end its command and needs no message of its own.
class SE_EffectPatchCommand : public SE_RackCommand
{
public:
    using SE_RackCommand::SE_RackCommand;

protected:
    // The strip that arguments #inKind and #inNumber name; none after a warning (an unknown kind
    // is warned by the strip words, a number out of range with the command's own text).
    DM_Strip* FindStrip(DM_SharedConsole& inConsole, uint32_t inKind, uint32_t inNumber,
                        const char* inRangeText, DM_StripType& outType) const
    {
        const int32_t kind = SE_ParseStripName(Text(inKind).c_str());
        if (kind == 0)
            return nullptr;
        const int32_t number = Integer(inNumber);
        const int32_t count = SE_GetNumberStrips(kind);
        // Strips count from 1, and a kind with no strips refuses every number. outType is written
        // only after this check, so a caller must not use it when null is returned.
        if (number < 1 || number > count)
        {
            gSE_ScriptEngine.ScriptWarning("%s Must be between 1 and %d.\n", inRangeText, count);
            return nullptr;
        }
        outType = SE_MakeStripType(kind, number);
        return inConsole.GetStrip(outType);
    }
    // The type of the effect in the slot; none after a warning.
    static const FX_IF_EffectType* FindEffectType(const DM_SharedConsole& inConsole, int32_t inSlot)
    {
        // Slots count from 1 and the array from 0, so callers must have turned away slot 0 before
        // they come here. A type number of 0 marks an empty slot.
        const int32_t number = inConsole.mRackSlots[inSlot - 1].mEffectType.GetValue();
        if (number == 0)
        {
            gSE_ScriptEngine.ScriptWarning("Effect not available on rack slot specified. \n");
            return nullptr;
        }
        // The slot does name an effect at this point; the second message covers a missing manager
        // or a type number the manager cannot resolve.
        const FX_IF_Mgr* manager = SE_GetEffectManager();
        const FX_IF_EffectType* type = manager ? manager->GetNthEffectType(number) : nullptr;
        if (!type)
            gSE_ScriptEngine.ScriptWarning("Effect not available. \n");
        return type;
    }
};

// Builds one patch that holds both ends, the bus feeding the effect and the place its outputs go
// to. The feeding strip, the slot and the effect are checked first, then the destination, and the
// finished patch is requested in one piece.
class SE_CommandPatchBusFedEffect : public SE_EffectPatchCommand
{
public:
    using SE_EffectPatchCommand::SE_EffectPatchCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        DM_StripType feeding;
        const DM_Strip* master = FindStrip(*console, 2, 3, "Invalid output strip number.", feeding);
        if (!master)
            return true;
        // FindStrip accepts any kind of strip, so the restriction to audio outputs has to be made
        // here.
        if (!feeding.IsAnAudioMaster())
        {
            gSE_ScriptEngine.ScriptWarning(
                "Invalid output strip type. Must be an audio output strip.\n");
            return true;
        }
        const int32_t slot = Slot(1);
        if (slot == 0)
            return true;
        const FX_IF_EffectType* type = FindEffectType(*console, slot);
        if (!type)
            return true;
        // The feeding side must match exactly: a stereo master feeds only a plug-in with two
        // inputs, a mono master only one with a single input.
        if (ChannelsOf(*master) != type->GetNumberInputs())
        {
            gSE_ScriptEngine.ScriptWarning("Number of outputs of master strip must match number "
                                           "of inputs of plug-in.\n");
            return true;
        }
        DM_EffectPatch patch;
        // Argument 6 decides how arguments 4 and 5 are read: as an input strip's kind and number,
        // or as a patch bay group and a point in it. Both helpers fill the patch only when their
        // checks pass, so a refused destination never reaches the property.
        if (Flag(6) ? !ToInputStrip(*console, *type, feeding, patch)
                    : !ToOutputs(*type, feeding, patch))
            return true;
        console->mRackSlots[slot - 1].mEffectPatch.RequestSetValue(patch);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "PatchBusFedEffect N1 S N2 T N3 B",
            "For the effect located at rack position N1, patch the outputs of master strip of "
            "type S and number N2 to the inputs of the effect, and patch the outputs of the "
            "effect to either a strip of type T and number N3 or a physical output of type T and "
            "number N3. B is a flag (1 or 0) to specify if T and N3 correspond to an input strip "
            "(1) or a physical IO (0). Note that the stem format of the effect must match the "
            "stem format of the strip(s) and/or the physical IO.");
    }
    static SE_CommandRegistration sRegistration;

private:
    bool ToInputStrip(DM_SharedConsole& inConsole, const FX_IF_EffectType& inType,
                      DM_StripType inFeeding, DM_EffectPatch& outPatch) const
    {
        DM_StripType fed;
        const DM_Strip* input = FindStrip(inConsole, 4, 5, "Invalid input strip number.", fed);
        if (!input)
            return false;
        if (!fed.IsAnInput())
        {
            gSE_ScriptEngine.ScriptWarning(
                "Invalid input strip type. Must be an audio input strip.\n");
            return false;
        }
        // Looser than the feeding side: a stereo input strip takes one or two plug-in outputs,
        // while a mono strip refuses a plug-in with two.
        if (ChannelsOf(*input) < inType.GetNumberOutputs())
        {
            gSE_ScriptEngine.ScriptWarning("Number of outputs of plug-in must be greater than "
                                           "input strip's input number.\n");
            return false;
        }
        outPatch.InitAsStripOutput(inFeeding, fed, false);
        return true;
    }
    bool ToOutputs(const FX_IF_EffectType& inType, DM_StripType inFeeding,
                   DM_EffectPatch& outPatch) const
    {
        // The same word that names a strip kind in ToInputStrip is read here as a patch bay group;
        // 0 means that it names none.
        const int32_t group = SE_ParsePatchBayName(Text(4).c_str());
        if (group == 0)
            return false;
        const int32_t number = Integer(5);
        const int32_t count = DM_PatchBayIO::GetNumberOutputsInGroup(group);
        // Points are numbered from 1 within their group, so the limit depends on the group named
        // and not on the patch bay as a whole.
        if (number < 1 || number > count)
        {
            gSE_ScriptEngine.ScriptWarning(
                "Invalid patch bay IO number. Must be between 1 and %d.\n", count);
            return false;
        }
        // The plug-in's output count goes into the patch with the point, since the point alone
        // does not tell how many channels are to be routed.
        outPatch.InitAsAToDOutput(inFeeding,
                                  DM_PatchBayIO::FromRaw(SE_PatchBayPoint(group, number, false)),
                                  inType.GetNumberOutputs(), false);
        return true;
    }
};
SE_CommandRegistration SE_CommandPatchBusFedEffect::sRegistration(
    "PatchBusFedEffect", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandPatchBusFedEffect, 6, 6, cSE_Number, cSE_String, cSE_Number,
                           cSE_String, cSE_Number, cSE_Number>,
    &SE_CommandPatchBusFedEffect::Help, nullptr);

// Needs no loaded effect, only a valid rack position, so it can also clear the patch of a slot
// that is empty.
class SE_CommandUnpatchEffect : public SE_RackCommand
{
public:
    using SE_RackCommand::SE_RackCommand;
    bool Execute() override
    {
        const int32_t number = Integer(1);
        int32_t slot = number;
        // SE_RackNumberToSlot converts its argument in place, so a copy is passed and the number
        // as typed remains for the warning. 0 skips the check because it means all positions.
        if (number != 0 && !SE_RackNumberToSlot(slot))
        {
            SE_WarnRackNumber(eSE_RackNumberWarning_Setter, number);
            return true;
        }
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        // The loop runs over rack numbers, not slots: 5 gives 5 to 5, while 0 gives 1 up to the
        // number of rack slots.
        const int32_t first = number == 0 ? 1 : number;
        const int32_t last = number == 0 ? SE_GetNumberRackSlots() : number;
        for (int32_t n = first; n <= last; ++n)
        {
            slot = n;
            // A number that has no slot is passed over, so it does not keep the remaining effects
            // from being unpatched.
            if (!SE_RackNumberToSlot(slot))
                continue;
            DM_Property<DM_EffectPatch>& patch = console->mRackSlots[slot - 1].mEffectPatch;
            // A default-constructed patch is the unpatched state.
            patch.RequestSetValue(DM_EffectPatch());
            // The routing is refreshed even where the patch was empty already.
            patch.NotifyBehaviors();
        }
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("UnpatchEffect N", "Un-patch the inputs and outputs of the effect at rack "
                                            "position N. If N is 0, un-patch all rack effects.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandUnpatchEffect::sRegistration(
    "UnpatchEffect", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandUnpatchEffect, 1, 1, cSE_Number>,
    &SE_CommandUnpatchEffect::Help, nullptr);

// Puts the effect into a strip's own signal path, so one patch with one strip describes both its
// input and its output. The strip, the slot and the effect are looked up before the channel counts
// are compared.
class SE_CommandInsertEffectOnStrip : public SE_EffectPatchCommand
{
public:
    using SE_EffectPatchCommand::SE_EffectPatchCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        DM_StripType stripType;
        const DM_Strip* strip = FindStrip(*console, 1, 2, "Invalid strip number.", stripType);
        if (!strip)
            return true;
        const int32_t slot = Slot(4);
        if (slot == 0)
            return true;
        const FX_IF_EffectType* type = FindEffectType(*console, slot);
        if (!type)
            return true;
        const int32_t position = Integer(3);
        // An insert returns its signal to the strip it was taken from, so it must give back as
        // many channels as it takes.
        if (type->GetNumberInputs() != type->GetNumberOutputs())
        {
            gSE_ScriptEngine.ScriptWarning("Effect must be symmetric in inputs and outputs to be "
                                           "placed as an insert. \n");
            return true;
        }
        // With inputs and outputs known to be equal, this one comparison covers both directions.
        if (ChannelsOf(*strip) != type->GetNumberInputs())
        {
            gSE_ScriptEngine.ScriptWarning(
                "The number of inputs of the strip and the plug-in don't match. \n");
            return true;
        }
        DM_EffectPatch patch;
        // Scripts count insert positions from 1 and the patch from 0, so position 1 is passed as
        // 0.
        patch.InitAsInsert(stripType, position - 1);
        console->mRackSlots[slot - 1].mEffectPatch.RequestSetValue(patch);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "InsertEffectOnStrip S N1 N2 N3",
            "Insert the rack effect N3 at the insert position N2 of the strip number N1 "
            "of type S.");
        SE_WriteHelpLine("",
                         "Note that the stem format of the effect must match the stem format of "
                         "the strip.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandInsertEffectOnStrip::sRegistration(
    "InsertEffectOnStrip", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandInsertEffectOnStrip, 4, 4, cSE_String, cSE_Number, cSE_Number,
                           cSE_Number>,
    &SE_CommandInsertEffectOnStrip::Help, nullptr);

// Assigns graphic EQs to an output strip, treating a stereo strip or a linked pair as one unit
// that takes two neighbouring EQs. The assignment is held by the strips and the in-circuit state
// by the EQ, so both are requested.
class SE_CommandInsertGEQOnStrip : public SE_EffectPatchCommand
{
public:
    using SE_EffectPatchCommand::SE_EffectPatchCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        DM_StripType stripType;
        if (!FindStrip(*console, 1, 2, "Invalid strip number.", stripType))
            return true;
        const int32_t geq = Integer(3);
        const int32_t count = console->GetNumberGEQsInUse();
        // Only the upper limit is tested here; 0 and below go on to the branch that removes the
        // assignment.
        if (geq > count)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid GEQ index: %d (%d max).\n", geq, count);
            return true;
        }
        // The strip is looked up again in its own collection because the general DM_Strip has no
        // EQ assignment. The type is tested first, so other kinds of strip give null and end in
        // the warning.
        DM_AudioMasterStrip* master =
            stripType.IsAnAudioMaster() ? console->mStrips.GetAudioMasterStrip(stripType) : nullptr;
        if (!master)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid strip type. Must be an audio output strip.\n");
            return true;
        }
        DM_StripType partnerType;
        bool isFirstSide = false;
        // Fills in the partner's type and tells which side of the link the named strip is on; the
        // assignment below needs the side to keep the order of the two EQs.
        const bool linked = console->GetLinkedPartnerStrip(stripType, partnerType, isFirstSide);
        DM_AudioMasterStrip* partner =
            linked ? console->mStrips.GetAudioMasterStrip(partnerType) : nullptr;
        const bool stereo = master->mIsStereo.GetValue();
        // EQs are used in pairs of an odd number and the next even one: 3 takes 3 and 4, while 4
        // is refused because it would straddle two pairs. An unlinked mono strip may use either.
        if (geq > 0 && (linked || stereo) && geq % 2 == 0)
        {
            gSE_ScriptEngine.ScriptWarning(
                "GEQ index must be an odd number for a linked stereo strip.\n");
            return true;
        }
        if (geq < 1)
        {
            // Both sides of a link are cleared, so no EQ stays behind on the partner. The
            // in-circuit states are left as they are.
            master->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(0, 0));
            if (partner)
                partner->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(0, 0));
            return true;
        }
        // A stereo strip holds both EQs itself, so this case comes before the linked one and the
        // partner is left alone.
        if (stereo)
            master->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(geq, geq + 1));
        else if (partner)
        {
            // The first side gets the odd EQ whichever side the script names. With EQ 5 and the
            // second side named, this strip gets 6 and its partner 5.
            master->m31BandEQsAssigned.RequestSetValue(
                DM_31BandEQsAssigned(isFirstSide ? geq : geq + 1, 0));
            partner->m31BandEQsAssigned.RequestSetValue(
                DM_31BandEQsAssigned(isFirstSide ? geq + 1 : geq, 0));
        }
        else
            master->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(geq, 0));
        // Only the first EQ is switched, also when its neighbour is assigned.
        console->m31BandEQs[geq - 1].mInCircuit.RequestSetValue(HasWord(4) ? Flag(4) : true);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("InsertGEQOnStrip S N1 N2 [B]",
                         "Insert a graphic EQ on the specified output strip.");
        SE_WriteHelpLine("", "S is the output strip type. N1 is the output strip number.");
        SE_WriteHelpLine("", "N2 is the index of the GEQ to be used. 0 for none.");
        SE_WriteHelpLine("", "B is the in-circuit state of the GEQ. Enable by default.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandInsertGEQOnStrip::sRegistration(
    "InsertGEQOnStrip", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandInsertGEQOnStrip, 3, 4, cSE_String, cSE_Number, cSE_Number,
                           cSE_Number>,
    &SE_CommandInsertGEQOnStrip::Help, nullptr);

// Sets the in-circuit state in every valid call, and the output trim and band gains only when
// their arguments are present. It works on the EQ itself, whether or not a strip uses it.
class SE_CommandSetGEQ : public SE_RackCommand
{
public:
    using SE_RackCommand::SE_RackCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const int32_t geq = Integer(1);
        const int32_t count = console->GetNumberGEQsInUse();
        // No EQ below 1 either: the command touches none then.
        if (geq < 1 || geq > count)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid GEQ index: %d (%d max).\n", geq, count);
            return true;
        }
        DM_31BandEQ& eq = console->m31BandEQs[geq - 1];
        eq.mInCircuit.RequestSetValue(Flag(2));
        // The word is evaluated as a double because Integer would drop the fraction: 1.5 dB has to
        // arrive as 15 tenths.
        if (HasWord(3))
            eq.mOutputTrim.RequestSetValue(Tenths(gSE_ScriptEngine.EvalDouble(Word(3))));
        if (HasWord(4))
            SetBands(eq);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetGEQ N1 B [N2 [N3 N4]]]", "Set the state of the N1-th graphic EQ.");
        SE_WriteHelpLine("", "N1 is the index of the GEQ to be used.");
        SE_WriteHelpLine("", "B is the in-circuit state of the GEQ.");
        SE_WriteHelpLine("", "N2 is the output GEQ gain.");
        SE_WriteHelpLine("", "N3 is the band index of the GEQ to be set. 0 for all bands.");
        SE_WriteHelpLine("", "N4 is the gain of the band to be set. 0 by default.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // The band argument may name a variable, which then runs over the bands set, so that the
    // gain may be an expression of it; it holds its own value again afterwards.
    void SetBands(DM_31BandEQ& ioEQ) const
    {
        // Copied before the loop starts, since the loop overwrites the variable; the copy supplies
        // both the band number and the value to restore.
        const SE_Value original = Value(4);
        const char* word = Word(4);
        // A word that begins with a letter or an underscore is taken as a variable; a plain number
        // has nothing to write to, so the pointer stays null. The cast is needed because isalpha
        // is undefined for negative char values.
        SE_Value* loop = std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_'
                             ? &Result(4)
                             : nullptr;
        const int32_t band = original.AsInteger();
        // Refused before the variable is touched, so this early return has nothing to restore.
        if (band < cAllBands || band > cNumberBandsIn31BandEQ)
        {
            gSE_ScriptEngine.ScriptWarning(
                "Invalid GEQ band. Must be between 0 (for all bands) and 31.\n");
            return;
        }
        // Band 7 gives a single pass, 7 to 7; band 0 gives 1 to cNumberBandsIn31BandEQ.
        const int32_t first = band == cAllBands ? 1 : band;
        const int32_t last = band == cAllBands ? cNumberBandsIn31BandEQ : band;
        for (int32_t i = first; i <= last; ++i)
        {
            // Must come before the gain is evaluated. If the gain is half the variable, band 3
            // evaluates to 1.5 dB and is stored as 15.
            if (loop)
                loop->SetNumber(i);
            // Evaluated anew on each pass, because the result may depend on the variable just set.
            // Without a gain argument the band is set to 0, which makes the short form a way to
            // flatten it.
            const int32_t gain = HasWord(5) ? Tenths(gSE_ScriptEngine.EvalDouble(Word(5))) : 0;
            ioEQ.mBandGains[i - 1].RequestSetValue(gain);
        }
        // Without this, a variable that held 0 for all bands would be left at the last band, and
        // running the command again would set only that one.
        if (loop)
            *loop = original;
    }
};
SE_CommandRegistration SE_CommandSetGEQ::sRegistration(
    "SetGEQ", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandSetGEQ, 2, 5, cSE_Number, cSE_Number, cSE_Number, cSE_Number,
                           cSE_Number>,
    &SE_CommandSetGEQ::Help, nullptr);
} // namespace
