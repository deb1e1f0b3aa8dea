// Looking into the mix-engine DSPs from a script: dumping any memory space of one or more DSPs
// into text files of the log folder, reading a strip's (or the solo bus's) peak meter in dB, and
// the consistency check of the master DSP's parameter image against the console.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_WordsCommand.h"
#include "Mixcore/ScriptEngine/Commands/DSP/SE_DSPMemoryBlock.h"
#include "Mixcore/ScriptEngine/Commands/DSP/SE_DSPWorld.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// The address at which a dump ends when the script gives no length. A start of 0x1000 (4096) then
// leaves 81920 - 4096 = 77824 words.
constexpr int32_t cDumpWords = 81920;

// The values index cDumpKindNames and form the range that "all" runs through, so they have to
// count up from 0 without gaps, with the count last.
enum EDumpKind : int32_t
{
    eDumpKind_Master,
    eDumpKind_Slave,
    eDumpKind_Channel,
    eDumpKind_FXReturn,
    eDumpKind_Output,
    eDumpKind_OutputHelper,
    eDumpKind_GraphicEQ,
    eDumpKind_Count,
};

struct DumpKindRow
{
    // Accepted spellings of one kind. Unused places are null, and FindDumpKinds skips them.
    const char* mNames[3];
    EDumpKind mKind;
};
constexpr DumpKindRow cDumpKindRows[] = {
    {{"Master"}, eDumpKind_Master},
    {{"Slave"}, eDumpKind_Slave},
    {{"Channel"}, eDumpKind_Channel},
    {{"FX Return", "FXReturn", "FX"}, eDumpKind_FXReturn},
    {{"Output"}, eDumpKind_Output},
    {{"Output Helper", "OutputHelper"}, eDumpKind_OutputHelper},
    {{"Graphic EQ", "GraphicEQ", "GEQ"}, eDumpKind_GraphicEQ},
};
// Indexed by EDumpKind, so the order must follow the enumeration. These names also become the
// names of the dump files.
constexpr const char* cDumpKindNames[eDumpKind_Count] = {
    "Master Mix Engine", "Slave Mix Engine", "Channel", "FX Return", "Output",
    "Output Helper",     "Graphic EQ"};

// The range of kinds that a name selects; false when it names none.
bool FindDumpKinds(const Cmn_String& inName, int32_t& outFirst, int32_t& outLast)
{
    if (inName.Equal("all", false))
    {
        outFirst = 0;
        outLast = eDumpKind_Count - 1;
        return true;
    }
    // A single kind is returned as a range of one, so the caller's loop serves both cases. When no
    // name matches, the two outputs are left as they were.
    for (const DumpKindRow& row : cDumpKindRows)
        for (const char* name : row.mNames)
            if (name && inName.Equal(name, false))
            {
                outFirst = outLast = row.mKind;
                return true;
            }
    return false;
}

// How many DSPs of a kind a script may number, from 1 up to this. The slave and the graphic EQs
// follow the console's configuration if there is one, channels and FX returns the actual one. A
// count of 0, as for a slave that is not enabled, makes a dump of all DSPs of that kind do
// nothing.
int32_t DumpKindCount(int32_t inKind)
{
    const DM_SharedConsole* console = SE_GetConsole();
    const CME_ConfigDescriptor config =
        console ? console->mConfiguration.GetValue() : CME_ConfigInfo::sActualConfiguration;
    const CME_ConfigDescriptor& actual = CME_ConfigInfo::sActualConfiguration;
    switch (inKind)
    {
    case eDumpKind_Slave:
        return config.mEnableStage2 ? 1 : 0;
    case eDumpKind_Channel:
        return actual.mNumChannels / cCME_ChannelsPerChannelDSP;
    case eDumpKind_FXReturn:
        return actual.mNumFXReturns / cCME_ReturnsPerEffectReturnDSP;
    case eDumpKind_GraphicEQ:
        return config.mNumGEQs / 8;
    default:
        return 1;
    }
}

// The index counts from 0, while scripts count from 1; master and slave ignore it. The result may
// be null, which Execute tests before dumping. The default case serves the graphic EQs.
CME_DSP* DumpKindDSP(const CME_Manager& inManager, int32_t inKind, int16_t inIndex)
{
    switch (inKind)
    {
    case eDumpKind_Master:
        return inManager.GetMasterDSP();
    case eDumpKind_Slave:
        return inManager.GetSlaveDSP();
    case eDumpKind_Channel:
        return inManager.GetChannelDSP(inIndex);
    case eDumpKind_FXReturn:
        return inManager.GetFXReturnDSP(inIndex);
    case eDumpKind_Output:
        return inManager.GetOutputDSP(inIndex);
    case eDumpKind_OutputHelper:
        return inManager.GetOutputHelperDSP(inIndex);
    default:
        return inManager.GetOutFilterDSP(inIndex);
    }
}

// The memory spaces that the DSPs' memory access reads. L (both X and Y of one address) is not
// among them here.
bool MemorySpace(char inLetter, uint32_t& outSpace)
{
    // Knows capital letters only, so Dump converts each letter first. For another letter outSpace
    // stays unset and must not be used.
    switch (inLetter)
    {
    case 'X':
        outSpace = cSE_XMemory;
        return true;
    case 'Y':
        outSpace = cSE_YMemory;
        return true;
    case 'P':
        outSpace = cSE_PMemory;
        return true;
    default:
        return false;
    }
}

// Each selected DSP gets a text file of its own, holding one block per memory letter. Bad input is
// warned about and ends or skips the work, but Execute still returns true, so the script goes on.
class SE_CommandDumpDSPMemory : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String name = Text(1);
        int32_t first = 0, last = 0;
        if (!FindDumpKinds(name, first, last))
        {
            gSE_ScriptEngine.ScriptWarning("Unknown DSP name '%s'.\n", name.c_str());
            return true;
        }
        // 0 stands for all DSPs of the kind and is also the default.
        const int32_t number = HasWord(2) ? static_cast<int16_t>(Integer(2)) : 0;
        const Cmn_String letters = HasWord(3) ? Text(3) : Cmn_String("xy");
        int32_t start = 0, length = 0;
        // An absent start passes as 0. An absent length is kept away from the parser, since it
        // would come back as 0 words instead of the rest of the memory.
        if (!ParseAddress(4, start) || (HasWord(5) && !ParseAddress(5, length)))
            return true;
        if (!HasWord(5))
            length = cDumpWords - start;
        Cmn_String folder;
        if (!gLSFolderFinder.FindFolder(folder, eCmn_Folder_Log, true))
        {
            Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(logFolder, eCmn_Folder_Log)",
                                     __FILE__, __LINE__);
            return true;
        }
        // The file name is simply joined to the folder, so the separator has to be there.
        if (folder.Last() != '/')
            folder += '/';
        const CME_Manager* manager = CME_Manager::GetInstanceIfMade();
        if (manager == nullptr)
        {
            Cmn_Trace("DumpDSPMemory: no mix engine runs, nothing is dumped.\n");
            return true;
        }
        // A start beyond the default end gives a negative length: 90000 leaves -8080, which is
        // raised to 0 here, as a conversion to size_t would make it huge. The buffer's size then
        // serves as the length of every read.
        mBuffer.assign(static_cast<size_t>(std::max(length, 0)), 0);
        for (int32_t kind = first; kind <= last; ++kind)
        {
            const int32_t count = DumpKindCount(kind);
            // Tested for each kind by itself. With "all" and number 3, a kind with fewer than
            // three DSPs is warned about and skipped, and the others are still dumped.
            if (number < 0 || number > count)
            {
                gSE_ScriptEngine.ScriptWarning("Invalid dsp number: %d [1-%d]\n", number, count);
                continue;
            }
            // Number 0 runs from 1 to count, any other number runs once. With a count of 4, number
            // 0 dumps indices 0 to 3, and number 3 dumps index 2 alone.
            for (int32_t n = number == 0 ? 1 : number; n <= (number == 0 ? count : number); ++n)
                if (CME_DSP* dsp = DumpKindDSP(*manager, kind, static_cast<int16_t>(n - 1)))
                    Dump(*dsp, folder, kind, n, count, letters, start);
        }
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("DumpDSPMemory S1 N S2 S3 S4",
                         "Trace the memory of type S2, of the DSP called S1, number N,");
        SE_WriteHelpLine("", "from the address S3 and over S4 24 bits words.");
        SE_WriteHelpLine("", "S1 is \"Master\", \"Slave\", \"Channel\", \"FX Return\", \"Output\", "
                             "\"Output Helper\", \"Graphic EQ\" or \"all\".");
        SE_WriteHelpLine("", "N is a DSP number, or 0 for all DSP's of that type.");
        SE_WriteHelpLine("",
                         "S3 & S4 may be integer values, or hex values if they start with 'x' or "
                         "'0x'.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // An address or a length: decimal, or hexadecimal after "x" or "0x" (a capital X prefix
    // passes the prefix test but not the scan). An absent start is 0.
    bool ParseAddress(uint32_t inIndex, int32_t& outValue) const
    {
        outValue = 0;
        if (!HasWord(inIndex))
            return true;
        const Cmn_String text = Text(inIndex);
        int converted = 0;
        unsigned int hexadecimal = 0;
        // "x1F", "0x1f" and "31" all give 31. An empty word fails both prefix tests and then the
        // decimal scan, and so ends in the warning.
        const char* c = text.c_str();
        if (std::tolower(static_cast<unsigned char>(c[0])) == 'x')
            converted = std::sscanf(c, "x%x", &hexadecimal);
        else if (c[0] == '0' && std::tolower(static_cast<unsigned char>(c[1])) == 'x')
            converted = std::sscanf(c, "0x%x", &hexadecimal);
        else
        {
            // The decimal value passes through the unsigned variable and back, which keeps its
            // sign: "-5" is returned as -5.
            int decimal = 0;
            converted = std::sscanf(c, "%d", &decimal);
            hexadecimal = static_cast<unsigned int>(decimal);
        }
        // The scans return 0 or EOF when they find no number, so only exactly one conversion
        // counts as success. outValue is still 0 in the failing case.
        if (converted != 1)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid address: '%s'\n", Word(inIndex));
            return false;
        }
        outValue = static_cast<int32_t>(hexadecimal);
        return true;
    }
    void Dump(CME_DSP& inDSP, const Cmn_String& inFolder, int32_t inKind, int32_t inNumber,
              int32_t inCount, const Cmn_String& inLetters, int32_t inStart)
    {
        Cmn_String baseName = Cmn_String(cDumpKindNames[inKind]) + " DSP";
        // Only kinds with several DSPs carry a number, as in "Channel DSP #3"; a single one is
        // plain "Output DSP". That keeps the files of one command apart.
        if (inCount > 1)
        {
            Cmn_String number;
            baseName += number.Printf(" #%d", inNumber);
        }
        const Cmn_String path = inFolder + baseName;
        // Mode "w" empties an existing file, so a new dump of the same DSP replaces the one
        // before.
        FILE* file = std::fopen(path.c_str(), "w");
        if (file == nullptr)
        {
            gSE_ScriptEngine.ScriptWarning("Could not create the file '%s'.\n", path.c_str());
            return;
        }
        // Letters are handled in the order given and share the file: "xy" writes the X block, then
        // the Y block. An unsupported letter is warned about and the next one still gets its turn.
        for (const char* c = inLetters.c_str(); *c; ++c)
        {
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF.
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
            uint32_t space = 0;
            if (!MemorySpace(letter, space))
            {
                gSE_ScriptEngine.ScriptWarning("Memory type '%c' not supported.\n", letter);
                continue;
            }
            // Overwrites the whole buffer for each memory space; the words are appended to the
            // block before the next round reads again.
            inDSP.GetMem(space, static_cast<uint32_t>(inStart),
                         static_cast<uint32_t>(mBuffer.size()), mBuffer.data());
            Cmn_String blockName;
            blockName.Printf("%s %c-Memory", baseName.c_str(), letter);
            DSPMemoryBlock block(blockName, baseName);
            block.AppendWords(mBuffer);
            block.WriteToFile(file, static_cast<uint32_t>(inStart), letter);
        }
        // Closing writes out what is still buffered, so it has to come before the document is
        // opened. A command for several DSPs opens one document for each.
        std::fclose(file);
        LS_Startel::OpenDocument(path);
    }

    std::vector<uint32_t> mBuffer;
};
// Only the DSP name is required; the other four words have defaults in Execute.
SE_CommandRegistration SE_CommandDumpDSPMemory::sRegistration(
    "DumpDSPMemory", cSE_DSPWorldCategory,
    &SE_CreateWordsCommand<SE_CommandDumpDSPMemory, 1, 5, cSE_String, cSE_Number, cSE_String,
                           cSE_String, cSE_String>,
    &SE_CommandDumpDSPMemory::Help, nullptr);

// The solo bus's meters in the master image, refreshed from the DSP before a reading.
constexpr uint32_t cSoloMeterArea = 0x00051A20;
// The refreshed range has to cover both sides' meter fields. Side 1 starts 7764 bits into the area
// and side 2 at 7788, both well within 10632.
constexpr uint32_t cSoloMeterAreaBits = 10632;
constexpr uint32_t cSoloMeterField = 0x0005385C;
constexpr uint32_t cMeterFieldBits = 12;
// Brings the 12-bit field to the scale that MeterWordToDB expects, the same as that of a strip's
// peak: a field of 32 becomes 131072, one doubling.
constexpr int32_t cMeterFieldShift = 12;

// A meter word is a base-2 logarithm of 2^23 / 64 units a doubling.
double MeterWordToDB(int32_t inWord)
{
    // 8388608 / 64 = 131072 units make one doubling, about 6.02 dB, and a word of 0 reads as 20
    // dB. A word of 1048576 is 8 doublings: 48.16 + 20 = 68.16 dB. At -15 doublings the sum is
    // about -70.3, which the clamp raises to -70.
    const double dB = 20.0 * std::log10(std::pow(2.0, 64.0 * inWord / 8388608.0)) + 20.0;
    return std::clamp(dB, -70.0, 80.0);
}

// Finds a raw peak word either in the master image (solo bus) or in the console's strip, then
// converts both in the same way. Each early return leaves the script's variable untouched and lets
// the script go on.
class SE_CommandGetMeterValue : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String kind = Text(1);
        int32_t value = 0;
        if (kind == "solo" || kind == "pfl")
        {
            // Tested before the block is read, since the solo meters are taken from the master
            // image and not from the console.
            if (!CME_ImageTypes::IsImageReachable(CME_ImageAddress(eCME_Image_MasterMain, 0)))
            {
                Cmn_Trace("GetMeterValue: no mix engine runs, the solo bus is not metered.\n");
                return true;
            }
            CME_ImageTypes::ReadImageBlock(cSoloMeterArea, cSoloMeterAreaBits);
            const int32_t side = Side();
            if (side == 0)
                return true;
            // The sides count from 1, so side 1 is read 24 bits past the base address and side 2
            // at 48 bits. Side 0 has returned above.
            value = static_cast<int32_t>(CME_ImageTypes::ReadImageField(
                        cSoloMeterField + 24 * static_cast<uint32_t>(side), cMeterFieldBits, true,
                        true))
                    << cMeterFieldShift;
        }
        else
        {
            const int32_t strip = SE_ParseStripName(kind.c_str());
            if (strip == 0)
                return true;
            const int32_t number = Integer(2);
            const int32_t count = SE_GetNumberStrips(strip);
            // The count comes from the strip type, and a type with no strips refuses every number.
            if (number < 1 || number > count)
            {
                gSE_ScriptEngine.ScriptWarning("Strip number out of range: %d [1-%d]\n", number,
                                               count);
                return true;
            }
            // Parsed before the console is looked up, so a wrong side is warned about even when
            // there is no strip to read.
            const int32_t side = Side();
            DM_SharedConsole* console = SE_GetConsole();
            // VCA strips carry no meters.
            DM_AudioStrip* audio =
                console ? console->mStrips.GetAudioStrip(SE_MakeStripType(strip, number)) : nullptr;
            if (side == 0 || audio == nullptr)
                return true;
            // Sides 1 and 2 become the indices 0 and 1; the test above keeps 0 from turning into
            // -1.
            value = audio->mSignalMeters[side - 1].mPeak;
        }
        Result(4).SetNumber(MeterWordToDB(value));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetMeterValue S1 N S2 V", "Get the peak meter value for side S2 of strip "
                                                    "number N of type S1 in variable V.");
        SE_WriteHelpLine("", "S1 is \"channel\", \"fx\", \"aux\", \"zk\", \"matrix\", \"group\", "
                             "\"main\", \"pfl\" or \"solo\".");
        SE_WriteHelpLine("", "\"pfl\" and \"solo\" are equivalent.");
        SE_WriteHelpLine("", "N is a strip number. For PFL, this is ignored.");
        SE_WriteHelpLine("", "S2 is the side, \"l\" or \"r\", 1 or 2.");
        SE_WriteHelpLine("", "V is the variable the result will be stored in.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // 1 or 2; 0 after the warnings.
    int32_t Side() const
    {
        const Cmn_String text = Text(3);
        const int32_t side = SE_ParseSide(text.c_str());
        // Both branches of Execute use 0 as the sign to stop, so any other result of the parser is
        // turned into it here.
        if (side != 1 && side != 2)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid channel side count for '%s'.\n", text.c_str());
            return 0;
        }
        return side;
    }
};
// All four words are required, even for the solo bus, which ignores the strip number: the side and
// the variable are found by their position.
SE_CommandRegistration SE_CommandGetMeterValue::sRegistration(
    "GetMeterValue", "Strip & Strip Control",
    &SE_CreateWordsCommand<SE_CommandGetMeterValue, 4, 4, cSE_String, cSE_Number, cSE_String,
                           cSE_Variable>,
    &SE_CommandGetMeterValue::Help, nullptr);

// The comparison itself is done by CME_CheckMasterImage; the command only passes on the number of
// differences.
class SE_CommandCheckLumoAndDSPParamValues : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // Every differing field is written to the DSP again and warned about.
        const int32_t differences = CME_CheckMasterImage();
        // The variable is optional, and the check with its rewriting has already run whether or
        // not one is named.
        if (HasWord(1))
            Result(1).SetNumber(differences);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("CheckLumoAndDSPParamValues [V]",
                         "Load & compare param values between Lumo & Master DSP representation.");
        SE_WriteHelpLine("", "V is the number of differences.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandCheckLumoAndDSPParamValues::sRegistration(
    "CheckLumoAndDSPParamValues", cSE_DSPWorldCategory,
    &SE_CreateWordsCommand<SE_CommandCheckLumoAndDSPParamValues, 0, 1, cSE_Variable>,
    &SE_CommandCheckLumoAndDSPParamValues::Help, nullptr);
} // namespace
