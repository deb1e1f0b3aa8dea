// The check of the DSPs' copies of the console's parameter image: every DSP's copy against the
// master's, the smoothed parameters against the unsmoothed ones, and (when asked) selected blocks
// against reference copies kept in the registry. A failed check is tried once more two seconds
// later, while the rest of the program goes on; after a retry the script ends with its trace
// shown. And the DSP world constants that the check takes the slave's and graphic EQs' image
// positions from.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_WordsCommand.h"
#include "Mixcore/ScriptEngine/Commands/DSP/SE_DSPMemoryBlock.h"
#include "Mixcore/ScriptEngine/Commands/DSP/SE_DSPWorld.h"
#include "Shared/LS_Startel.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr uint64_t cRetryDelay = 2000;
// AddKind stops at this many DSPs of one kind. The text of its failed verification spells out the
// 16, so the two have to change together.
constexpr int32_t cMaxDSPsOfAKind = 16;
// The output DSP's smoothing words that never count as differences, and what they read as.
constexpr uint32_t cOutputIgnoredWords[] = {3, 4};
constexpr uint32_t cIgnoredWord = 0x2D2D2D; // "---"

// Where each DSP kind publishes the positions of its parameter image and smoothing areas.
constexpr uint32_t cImageSizeField = 0x00059F28;
// Added to the image address that a DSP kind publishes, to give the X memory address that Fill
// reads from. One value serves every DSP of a run.
constexpr uint32_t cImageOffsetField = 0x00059F40;
constexpr uint32_t cMasterImageField = 0x00059F10;
constexpr uint32_t cChannelImageField = 0x10046A58;
constexpr uint32_t cOutputImageField = 0x2004BB88;
constexpr uint32_t cOutputHelperImageField = 0x5004BC00;
constexpr uint32_t cFXReturnImageField = 0x4003FBB8;
// The unsmoothed address, the smoothed address and the length follow one another.
constexpr uint32_t cChannelSmoothingFields = 0x10046A70;
constexpr uint32_t cFXReturnSmoothingFields = 0x4003FBD0;
constexpr uint32_t cOutputSmoothingFields = 0x2004BBA0;
// Both the width of a published field and the distance to the next one, so the field addresses
// count bits. The channel smoothing fields thus lie at 0x10046A70 (unsmoothed), 0x10046A88
// (smoothed) and 0x10046AA0 (length).
constexpr uint32_t cFieldBits = 24;

uint32_t ReadField(uint32_t inAddress)
{
    return CME_ImageTypes::ReadImageField(inAddress, cFieldBits, false, true);
}

// One section of a fader snapshot: its tag, then one word per strip.
struct FaderSection
{
    uint32_t mTag;
    uint32_t mFirstBit;
    // Bits from one strip's fader to the next strip's. With a first bit of 552 and a stride of
    // 960, the third strip (k = 2) is read at base + 2472.
    uint32_t mStride;
};

// Adds 1 + inStrips words to the block; a section without strips still leaves its tag.
void AppendFaderSection(DSPMemoryBlock& ioBlock, uint32_t inBase, const FaderSection& inSection,
                        int32_t inStrips)
{
    ioBlock.AppendWord(inSection.mTag);
    for (int32_t k = 0; k < inStrips; ++k)
        ioBlock.AppendWord(
            ReadField(inBase + inSection.mFirstBit + inSection.mStride * static_cast<uint32_t>(k)));
}

// Every fader of the image that the base selects, by section.
void AppendFaderSnapshot(DSPMemoryBlock& ioBlock, uint32_t inImageBase)
{
    const CME_ConfigDescriptor& actual = CME_ConfigInfo::sActualConfiguration;
    const DM_SharedConsole* console = SE_GetConsole();
    // The count decides the length of the block, so it must not change between the master's
    // snapshot and those compared with it. Without a console it is 8.
    const int32_t buses = console ? CME_ConfigDescriptor::GetNumberAuxSendsInUse(
                                        console->mConfiguration.GetValue().mBusConfigMode)
                                  : 8;
    // A snapshot has 34 + channels + FX returns + buses words, the seven tags included. Each block
    // of a run is built by these same calls, so a position means the same fader in all of them.
    AppendFaderSection(ioBlock, inImageBase, {0x436861, 552, 960}, actual.mNumChannels);
    AppendFaderSection(ioBlock, inImageBase, {0x465872, 92712, 960}, actual.mNumFXReturns);
    // From here on the sections adjoin: 110568 + 3 * 216 = 111216, and 111216 + 8 * 264 = 113328.
    // The bus section has room for 16 strips, as 113328 + 16 * 216 = 116784 is where the next one
    // begins; a larger count would read that section's bits.
    AppendFaderSection(ioBlock, inImageBase, {0x4C4352, 110568, 216}, 3);
    AppendFaderSection(ioBlock, inImageBase, {0x477270, 111216, 264}, 8);
    AppendFaderSection(ioBlock, inImageBase, {0x417578, 113328, 216}, buses);
    AppendFaderSection(ioBlock, inImageBase, {0x4D7478, 116784, 192}, 8);
    AppendFaderSection(ioBlock, inImageBase, {0x5A4B20, 118320, 192}, 8);
}

// One run of the check: the blocks it reads and compares.
class ParamImageCheck
{
public:
    explicit ParamImageCheck(bool inEntireImage) : mEntireImage(inEntireImage) {}

    // False, after the run-log line, when no mix engine runs.
    bool Read()
    {
        // AddKind fetches the manager again without testing it, and relies on this early return.
        CME_Manager* manager = CME_Manager::GetInstanceIfMade();
        if (manager == nullptr || manager->GetMasterDSP() == nullptr)
        {
            Cmn_Trace("CheckParamImage: no mix engine runs, nothing is checked.\n");
            return false;
        }
        // Size and offset have to be known before the first Fill, which needs both to read an
        // entire image.
        mSize = ReadField(cImageSizeField);
        mOffset = ReadField(cImageOffsetField);
        const DM_SharedConsole* console = SE_GetConsole();
        // Two configurations are in use below: the console's decides on the slave and the number
        // of graphic EQs, the actual one gives the number of channels and FX returns. Without a
        // console both are the actual one.
        const CME_ConfigDescriptor config =
            console ? console->mConfiguration.GetValue() : CME_ConfigInfo::sActualConfiguration;
        const CME_ConfigDescriptor& actual = CME_ConfigInfo::sActualConfiguration;

        // The master's block is not added to mChecked: it is the reference that Compare hands to
        // each block there.
        Fill(mMaster, *manager->GetMasterDSP(), ReadField(cMasterImageField),
             CME_ImageAddress(eCME_Image_MasterMain, 0));
        // The slave has to be both enabled and present. Its address comes from the constant table,
        // so a SetDSPConstant earlier in a script changes where this reads.
        if (config.mEnableStage2 && manager->GetSlaveDSP())
            Check("Slave Mix Engine DSP", *manager->GetSlaveDSP(),
                  DSPWorldConstantTable[eDSPWorldConstant_SlaveAddress],
                  CME_ImageAddress(eCME_Image_SlaveMain, 0));
        // Eight graphic EQs to a DSP: 16 EQs give the DSPs #1 and #2. The last 0 means that this
        // kind has no smoothing areas to compare.
        AddKind("Graphic EQ DSP #%d", config.mNumGEQs / 8, &CME_Manager::GetOutFilterDSP,
                DSPWorldConstantTable[eDSPWorldConstant_GEQAddress], eCME_Image_OutputFilter, 0);
        AddKind("Channel DSP #%d", actual.mNumChannels / cCME_ChannelsPerChannelDSP,
                &CME_Manager::GetChannelDSP, ReadField(cChannelImageField), eCME_Image_Channel,
                cChannelSmoothingFields);
        AddKind("FX Return DSP #%d", actual.mNumFXReturns / cCME_ReturnsPerEffectReturnDSP,
                &CME_Manager::GetFXReturnDSP, ReadField(cFXReturnImageField),
                eCME_Image_EffectReturn, cFXReturnSmoothingFields);
        if (CME_DSP* output = manager->GetOutputDSP(0))
        {
            // The pointer stays good while mChecked grows, because the vector holds pointers to
            // the blocks and not the blocks themselves.
            mOutput = &Check("Output DSP", *output, ReadField(cOutputImageField),
                             CME_ImageAddress(eCME_Image_Output, 0));
            AddSmoothing("Output DSP", *output, cOutputSmoothingFields, true);
        }
        if (CME_DSP* helper = manager->GetOutputHelperDSP(0))
            Check("Output Helper DSP", *helper, ReadField(cOutputHelperImageField),
                  CME_ImageAddress(eCME_Image_OutputHelper, 0));
        return true;
    }

    // Each comparison stands to the left of the &&, so it runs even when an earlier one has
    // failed, and one pass covers all differing blocks. With the operands swapped, the first
    // failure would skip the rest.
    bool Compare(bool inWarn, bool inWithPersisted)
    {
        bool passed = true;
        for (const std::unique_ptr<DSPMemoryBlock>& block : mChecked)
            passed = block->Compare(mMaster, inWarn) && passed;
        for (const std::unique_ptr<SmoothingDSP>& dsp : mSmoothing)
        {
            // Both smoothed copies are held against the one unsmoothed block of the same DSP; the
            // master plays no part here.
            passed = dsp->mSmoothedX.Compare(dsp->mUnsmoothed, inWarn) && passed;
            passed = dsp->mSmoothedY.Compare(dsp->mUnsmoothed, inWarn) && passed;
        }
        if (inWithPersisted)
        {
            // Only the output DSP's image and the unsmoothed parameters have reference copies.
            // Persist must store the same set that is compared here.
            if (mOutput)
                passed = mOutput->CompareWithPersisted(inWarn) && passed;
            for (const std::unique_ptr<SmoothingDSP>& dsp : mSmoothing)
                passed = dsp->mUnsmoothed.CompareWithPersisted(inWarn) && passed;
        }
        return passed;
    }

    // Execute calls this after Compare, so a run that does both compares with the earlier
    // reference copies before it replaces them.
    void Persist() const
    {
        if (mOutput)
            mOutput->Persist();
        for (const std::unique_ptr<SmoothingDSP>& dsp : mSmoothing)
            dsp->mUnsmoothed.Persist();
    }

private:
    using DSPAccessor = CME_DSP* (CME_Manager::*)(int16_t) const;

    // Appends one DSP's words in the form chosen for the whole run. For faders only inBase
    // matters, as the snapshot is read by image address; for an entire image only the DSP and
    // inKindAddress matter.
    void Fill(DSPMemoryBlock& ioBlock, CME_DSP& inDSP, uint32_t inKindAddress, uint32_t inBase)
    {
        if (!mEntireImage)
        {
            AppendFaderSnapshot(ioBlock, inBase);
            return;
        }
        // GetMem writes mSize words to the buffer, so it has to be sized first.
        mBuffer.assign(mSize, 0);
        inDSP.GetMem(cSE_XMemory, mOffset + inKindAddress, mSize, mBuffer.data());
        ioBlock.AppendWords(mBuffer);
    }
    // Reads a DSP's block and keeps it for Compare. The returned reference is valid as long as
    // this object lives.
    DSPMemoryBlock& Check(const char* inName, CME_DSP& inDSP, uint32_t inKindAddress,
                          uint32_t inBase)
    {
        mChecked.push_back(std::make_unique<DSPMemoryBlock>(inName, ""));
        Fill(*mChecked.back(), inDSP, inKindAddress, inBase);
        return *mChecked.back();
    }
    // inSmoothingFields: where the kind publishes its smoothing areas; 0 for none.
    void AddKind(const char* inFormat, int32_t inCount, DSPAccessor inAccessor,
                 uint32_t inKindAddress, uint32_t inFirstImage, uint32_t inSmoothingFields)
    {
        CME_Manager& manager = *CME_Manager::GetInstanceIfMade();
        for (int32_t index = 0; index < inCount; ++index)
        {
            // The loop ends here, so DSPs past the sixteenth are not checked, while the blocks
            // already read stay in the comparison.
            if (index >= cMaxDSPsOfAKind)
            {
                Cmn_Assert::FailedVerify("index < 16", __FILE__, __LINE__);
                return;
            }
            // A missing DSP is passed over without failing the check. The others keep their
            // numbers, since the name is made from the index and not from a running count.
            CME_DSP* dsp = (manager.*inAccessor)(static_cast<int16_t>(index));
            if (dsp == nullptr)
                continue;
            Cmn_String name;
            name.Printf(inFormat, index + 1);
            // The images of a kind are numbered in sequence: index 2 is named #3 and uses image
            // inFirstImage + 2.
            Check(name.c_str(), *dsp, inKindAddress,
                  CME_ImageAddress(inFirstImage + static_cast<uint32_t>(index), 0));
            if (inSmoothingFields != 0)
                AddSmoothing(name, *dsp, inSmoothingFields, false);
        }
    }
    // The unsmoothed parameters in Y memory, the smoothed ones in X and Y.
    void AddSmoothing(const Cmn_String& inDSPName, CME_DSP& inDSP, uint32_t inFields, bool inOutput)
    {
        const uint32_t unsmoothed = ReadField(inFields);
        const uint32_t smoothed = ReadField(inFields + cFieldBits);
        const uint32_t length = ReadField(inFields + 2 * cFieldBits);
        mSmoothing.push_back(std::make_unique<SmoothingDSP>());
        SmoothingDSP& dsp = *mSmoothing.back();
        dsp.SetDSPName(inDSPName);
        // Reads one area and, for the output DSP, overwrites words 3 and 4 with the same value in
        // all three blocks, so they compare equal. The length test guards short areas: with a
        // length of 4 only word 3 is replaced. The unsmoothed block is persisted in this masked
        // form too.
        const auto read = [&](DSPMemoryBlock& outBlock, uint32_t inSpace, uint32_t inAddress)
        {
            mBuffer.assign(length, 0);
            inDSP.GetMem(inSpace, inAddress, length, mBuffer.data());
            if (inOutput)
                for (uint32_t word : cOutputIgnoredWords)
                    if (word < length)
                        mBuffer[word] = cIgnoredWord;
            outBlock.AppendWords(mBuffer);
        };
        read(dsp.mUnsmoothed, cSE_YMemory, unsmoothed);
        // The smoothed parameters lie at one address in both memories; only the space differs
        // between these two reads.
        read(dsp.mSmoothedX, cSE_XMemory, smoothed);
        read(dsp.mSmoothedY, cSE_YMemory, smoothed);
    }

    // Fixed for the run, because a fader snapshot and an entire image cannot be compared word by
    // word.
    const bool mEntireImage;
    uint32_t mSize = 0;
    uint32_t mOffset = 0;
    // Scratch space that each read resizes and overwrites; its words are appended to a block
    // before the next read.
    std::vector<uint32_t> mBuffer;
    DSPMemoryBlock mMaster{"Master Mix Engine DSP", ""};
    std::vector<std::unique_ptr<DSPMemoryBlock>> mChecked;
    // Points into mChecked and owns nothing; null when there is no output DSP, which Compare and
    // Persist test for.
    DSPMemoryBlock* mOutput = nullptr;
    std::vector<std::unique_ptr<SmoothingDSP>> mSmoothing;
};

// Execute returns false while the command is unfinished and is then called again. The deadline and
// the retry count carry the state from one call to the next; the blocks are read anew for each
// attempt.
class SE_CommandCheckParamImage : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    void Reset() override
    {
        mDeadline = 0;
        mRetries = 0;
    }
    bool Execute() override
    {
        if (LS_Startel::IsStandAlone())
            return true;
        // A deadline of 0 means that no retry is pending. After a failure at 10000 ms, calls
        // return here until the clock reaches 12000.
        if (mDeadline != 0 && Cmn_Time::GetInMilliseconds() < mDeadline)
            return false;
        // Nothing may be left in the register when an attempt starts. The smoothing blocks belong
        // to the local check below and go with it when the call ends.
        Cmn_VERIFY(SmoothingDSP::sSmoothingRegister.size() == 0);
        const bool compare = Flag(1);
        const bool persist = Flag(2);
        // The third argument works in reverse: absent or 0 selects the entire image, any other
        // number the faders only.
        const bool entireImage = !HasWord(3) || !Flag(3);
        ParamImageCheck check(entireImage);
        if (!check.Read())
            return true;
        // Warnings are asked for on the first attempt only; a retry reports its outcome through
        // the trace lines below.
        const bool passed = check.Compare(mRetries == 0, compare);
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        if (!passed && mRetries == 0)
        {
            mRetries = 1;
            mDeadline = Cmn_Time::GetInMilliseconds() + cRetryDelay;
            engine.Trace("Retry #%d\n", mRetries);
            return false;
        }
        // Only a run that needed a retry ends the script, whether the retry passed or not. A pass
        // at the first attempt goes on to the next command.
        if (mRetries != 0)
        {
            if (passed)
                engine.Trace("All tests passed after %d attempts...\n", mRetries);
            else
                engine.Trace("Stopping to test after %d failed attempts...\n", mRetries);
            engine.ShowTrace();
            engine.JumpToEnd();
        }
        // Must come after the messages, which print mRetries. It lets a later run of the same line
        // have its own retry.
        Reset();
        // Reached after a pass and after a failed retry alike, but not after a first failure,
        // which has already returned.
        if (persist)
            check.Persist();
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("CheckParamImage N1 N2 [B]",
                         "Load the different param image values, and...");
        SE_WriteHelpLine("", " - Compare them to the persisted values if N1 is not null,");
        SE_WriteHelpLine("", " - Persist them if N2 is not null,");
        SE_WriteHelpLine("", " - if B is false or absent, test the entire image,");
        SE_WriteHelpLine("", "   otherwise test only fader values.");
    }
    static SE_CommandRegistration sRegistration;

private:
    uint64_t mDeadline = 0;
    int32_t mRetries = 0;
};
SE_CommandRegistration SE_CommandCheckParamImage::sRegistration(
    "CheckParamImage", cSE_DSPWorldCategory,
    &SE_CreateWordsCommand<SE_CommandCheckParamImage, 2, 3, cSE_Number, cSE_Number, cSE_Number>,
    &SE_CommandCheckParamImage::Help, nullptr);

// Called for each constant by the sorted listing. %04X pads to four digits but does not cut:
// 0x12345 is shown in full, and a negative value as eight digits.
void TraceConstant(const char* inName, int32_t inValue)
{
    gSE_ScriptEngine.Trace("  0x%04X <- %s\n", static_cast<uint32_t>(inValue), inName);
}

class SE_CommandSetDSPConstant : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // A name without a value also gives the listing and sets nothing.
        if (!HasWord(1) || !HasWord(2))
        {
            gSE_ScriptEngine.Trace("Current DSP Constants values:\n");
            ForEachDSPWorldConstantSorted(&TraceConstant);
            return true;
        }
        const Cmn_String name = Text(1);
        const int32_t index = FindDSPWorldConstant(name);
        // The count is the "not found" result and lies past the table's last entry, so it has to
        // be caught before the index is used.
        if (index == eDSPWorldConstant_Count)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid DSP constant name '%s'.\n", name.c_str());
            return true;
        }
        // Lower case lets one prefix test and one scan pattern cover "0X1F" as well as "0x1f";
        // both store 31. Text without the prefix, or with no hexadecimal digit after it, goes to
        // Integer instead.
        Cmn_String text = Text(2);
        text.ToLower();
        unsigned int hexadecimal = 0;
        if (std::strncmp(text.c_str(), "0x", 2) == 0 &&
            std::sscanf(text.c_str(), "0x%x", &hexadecimal) == 1)
            DSPWorldConstantTable[index] = static_cast<int32_t>(hexadecimal);
        else
            DSPWorldConstantTable[index] = Integer(2);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetDSPConstant [S1 S2]",
                         "Set the value of the DSP world constant S1 to S2 (hex or dec).");
        SE_WriteHelpLine("", "If no parameter is passed, list the current name/value pairs.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetDSPConstant::sRegistration(
    "SetDSPConstant", cSE_DSPWorldCategory,
    &SE_CreateWordsCommand<SE_CommandSetDSPConstant, 0, 2, cSE_String, cSE_String>,
    &SE_CommandSetDSPConstant::Help, nullptr);
} // namespace
