// The DSP commands against a console with its behaviours, without a mix engine: the difference
// report and the dump format of memory blocks, their reference copies in the registry, the DSP
// world constants, and strip meters in dB. The commands on simulated cards are in
// SE_DSPCommandsOnCards_test.cpp.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/ScriptEngine/Commands/DSP/SE_DSPMemoryBlock.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"
#include "tests/Support/Kt_TestEnv.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Most tests here build blocks by hand, call Compare or CompareWithPersisted directly, and match
// the whole trace text, so a change to the spacing or wording of a report shows up as a failure.
// The constant and meter tests go through Run with a script instead.
class SE_DSPCommands : public KtSE::ConsoleScripts
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The preference root must be set before a block is
        // persisted, because the registry test reads its values back through Cmn_Preferences. The
        // trace file is opened here since a direct Compare call runs no script.
        KtSE::ConsoleScripts::SetUp();
        ASSERT_TRUE(Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro"));
        gSE_ScriptEngine.OpenTraceFile("Script.log", false);
    }
    // A block of inCount words, word i being inFirst + i.
    static DSPMemoryBlock Block(const char* inName, uint32_t inCount, uint32_t inFirst = 0)
    {
        DSPMemoryBlock block(inName, "");
        std::vector<uint32_t> words;
        for (uint32_t i = 0; i < inCount; ++i)
            words.push_back(inFirst + i);
        // The words come after the empty block is constructed, so a test can append more of them
        // later, as the large-block test does to change its last word.
        block.AppendWords(words);
        return block;
    }
    std::string Traced()
    {
        // Flushing first brings lines still held in the engine's buffer into the file before its
        // text is read.
        gSE_ScriptEngine.FlushTraceFile();
        return TraceText();
    }
};

TEST_F(SE_DSPCommands, ASmallBlockReportsEveryRowAndMarksTheDifferingOnes)
{
    DSPMemoryBlock reference = Block("Master Mix Engine DSP", 10, 0x414200);
    DSPMemoryBlock tested = Block("Channel DSP #1", 10, 0x414200);
    // Names take no part in the comparison: two blocks with equal words match, and a match writes
    // nothing to the trace.
    EXPECT_TRUE(tested.Compare(reference, false));
    EXPECT_EQ(Traced(), "");

    DSPMemoryBlock changed("Channel DSP #2", "");
    std::vector<uint32_t> words;
    // Word 9 alone differs. It lies in the second row of eight, so row 000 is printed once, and
    // row 008 twice: first as the reference has it, then with the tested block's words and its
    // name after "<<".
    for (uint32_t i = 0; i < 10; ++i)
        words.push_back(i == 9 ? 0x2D2D2D : 0x414200 + i);
    changed.AppendWords(words);
    EXPECT_FALSE(changed.Compare(reference, false));
    // The text column shows each 24-bit word as three characters, with a dot for an unprintable
    // byte: 0x414208 gives "AB." and 0x2D2D2D gives "---".
    EXPECT_EQ(Traced(),
              "*********** 1 differences between Channel DSP #2 & Master Mix Engine DSP:\n"
              "  000 - 414200 414201 414202 414203 414204 414205 414206 414207   AB. AB. AB. "
              "AB. AB. AB. AB. AB. \n"
              "  008 - 414208 414209   AB. AB. \n"
              "  008 - 414208 2d2d2d   AB. ---  << Channel DSP #2\n"
              "\n");
}

TEST_F(SE_DSPCommands, ALargeBlockReportsOnlyTheDifferingRowsAndSizesAreComparedFirst)
{
    DSPMemoryBlock reference = Block("Master Mix Engine DSP", 600);
    DSPMemoryBlock tested = Block("Output DSP", 600);
    // The first 600 words equal the reference, so the length is the one thing that can make this
    // comparison fail. It then reports the two sizes and no rows.
    DSPMemoryBlock longer = Block("Output DSP", 601);
    std::vector<uint32_t> last{0xFFFFFF};
    // 599 matching words and one changed word make 600 again. The change is at index 599, or
    // 0x257, the last word of the row that starts at 0x250 (592 = 74 * 8), and the other 74 rows
    // stay out of the report.
    DSPMemoryBlock differs = Block("Output DSP", 599);
    differs.AppendWords(last);
    EXPECT_FALSE(differs.Compare(reference, false));
    EXPECT_FALSE(longer.Compare(reference, false));
    EXPECT_EQ(Traced(), "*********** 1 differences between Output DSP & Master Mix Engine DSP:\n"
                        "  250 - 000250 000251 000252 000253 000254 000255 000256 000257   ..P "
                        "..Q ..R ..S ..T ..U ..V ..W \n"
                        "  250 - 000250 000251 000252 000253 000254 000255 000256 ffffff   ..P "
                        "..Q ..R ..S ..T ..U ..V ...  << Output DSP\n"
                        "\n"
                        "Checking 'Output DSP' failed: not the same size (601 vs. 600).\n");
    EXPECT_TRUE(tested.Compare(reference, true));
}

TEST_F(SE_DSPCommands, AReferenceCopyComesBackFromTheRegistryWordForWord)
{
    DSPMemoryBlock stored = Block("Unsmoothed Parameters Channel DSP #1", 5, 0xABC000);
    DSPMemoryBlock never = Block("Unsmoothed Parameters Channel DSP #9", 5);
    // A block with no stored copy under its name passes, so a first comparison is not a failure.
    EXPECT_TRUE(never.CompareWithPersisted(false));
    stored.Persist();
    EXPECT_TRUE(stored.CompareWithPersisted(false));
    // The copy is found by the block's name: this one has the name of the stored block, but each
    // word is one higher, so it is compared with that copy and fails.
    DSPMemoryBlock other = Block("Unsmoothed Parameters Channel DSP #1", 5, 0xABC001);
    EXPECT_FALSE(other.CompareWithPersisted(false));
    // The registry holds the words in their stored byte order: a tag's characters read as text.
    DSPMemoryBlock tagged("Tagged", "");
    tagged.AppendWords({0x436861});
    tagged.Persist();
    Cmn_Registry key;
    // The copies are values of the CheckParamImage key, each named after its block.
    ASSERT_TRUE(key.Open(Cmn_Preferences::Registry, "CheckParamImage", eRegistryAccess_ReadOnly));
    char bytes[4] = {};
    ASSERT_TRUE(key.ReadBinary("Tagged", bytes, 4));
    // A word takes four bytes with the highest first, so 0x436861 is stored as 00 43 68 61 and its
    // characters start at the second byte. Copying the word straight from a little-endian
    // machine's memory would reverse them.
    EXPECT_EQ(std::string(bytes + 1, 3), "Cha");
}

// A block shows where its DSP sits on the cards: the entry of its client's name, or of a numbered
// name the entry that many DSPs of that client in (counted over the used DSPs of all cards).
TEST_F(SE_DSPCommands, ABlocksDisplayNameSaysWhereItsDSPSitsOnTheCards)
{
    DM_FXCards cards;
    cards.mCount = 2;
    const auto put = [&](int32_t inCard, int32_t inDSP, const char* inClient, bool inUsed)
    {
        DM_FXCardEntry& entry = cards.mCards[inCard].mEntries[inDSP];
        entry.mSlot = 1;
        entry.mState = inUsed ? 1 : 0;
        std::snprintf(entry.mPreset, sizeof entry.mPreset, "%s", inClient);
        // The card's mType is raised to one more than the highest DSP index filled, whatever order
        // the entries are put in: 4 for the first card and 1 for the second.
        cards.mCards[inCard].mType = std::max(cards.mCards[inCard].mType, inDSP + 1);
    };
    put(0, 0, "Master Mix Engine DSP", true);
    put(0, 1, "Channel DSP", true);
    // This entry is not in use and must not be counted. Channel DSP #2 is therefore the entry at
    // index 3, shown as 1-4, and the count goes on to the second card for #3, shown as 2-1.
    put(0, 2, "Channel DSP", false);
    put(0, 3, "Channel DSP", true);
    put(1, 0, "Channel DSP", true);
    mConsole->mFXCards.SetValue(cards);
    struct Case
    {
        const char* mName;
        const char* mDescription;
        const char* mShown;
    };
    // Card and DSP are both shown counted from 1. The third case gets no position although a third
    // used Channel DSP exists: its name begins with other words and its description differs in
    // case. Output DSP is on no card and keeps its plain name.
    const Case cases[] = {
        {"Master Mix Engine DSP", "", "Master Mix Engine DSP @ 1-1"},
        {"Channel DSP #2", "Channel DSP #2", "Channel DSP #2 @ 1-4"},
        {"Unsmoothed Parameters Channel DSP #3", "channel dsp #3",
         "Unsmoothed Parameters Channel DSP #3"},
        {"Channel DSP #3", "", "Channel DSP #3 @ 2-1"},
        {"Output DSP", "", "Output DSP"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mName);
        DSPMemoryBlock block(test.mName, test.mDescription);
        EXPECT_STREQ(block.GetDisplayName().c_str(), test.mShown);
    }
}

TEST_F(SE_DSPCommands, ADumpWritesRowsOfEightWordsFromAddressesThatAreMultiplesOfEight)
{
    DSPMemoryBlock block = Block("Master Mix Engine DSP P-Memory", 12, 0x10);
    const std::string path = Kt::HomeFolder() + "/dump";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // Starting at 0x105, the first row holds the 3 words up to 0x107, the next a full 8 from
    // 0x108, and the last the 1 word left at 0x110, which makes the 12.
    block.WriteToFile(file, 0x105, 'P');
    // Closing the file writes out what is buffered, so the read below sees the whole dump.
    std::fclose(file);
    std::string text;
    FILE* in = std::fopen(path.c_str(), "r");
    for (int c; (c = std::fgetc(in)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(in);
    EXPECT_EQ(text, "Memory: Master Mix Engine DSP P-Memory\n"
                    "  P:00105 - 000010 000011 000012 \n"
                    "  P:00108 - 000013 000014 000015 000016 000017 000018 000019 00001a \n"
                    "  P:00110 - 00001b \n"
                    "\n\n");
}

TEST_F(SE_DSPCommands, TheDSPConstantsAreSetByNameInHexadecimalOrDecimalAndListedSorted)
{
    // Names match without regard to case or spaces, and an unknown one warns without stopping the
    // script. A name without a value lists the whole table. That happens on the fourth line, so
    // the listing shows 0x40 for both changed constants (64 is 0x40) and not the 0x20 and 0x29 set
    // after it.
    const std::string trace = Run("SetDSPConstant \"Slave Address\" \"0x40\"\n"
                                  "SetDSPConstant \"GEQADDRESS\" 64\n"
                                  "SetDSPConstant \"nothing\" 1\n"
                                  "SetDSPConstant \"paramimagesize\"\n"
                                  "SetDSPConstant \"slaveaddress\" \"0x20\"\n"
                                  "SetDSPConstant \"geqaddress\" \"0x29\"\n");
    EXPECT_EQ(trace, "WARNING!\n"
                     "    run.txt [  3] SetDSPConstant \"nothing\" 1\n"
                     "    Invalid DSP constant name 'nothing'.\n"
                     "\n"
                     "Current DSP Constants values:\n"
                     "  0x00D8 <- channeladdress\n"
                     "  0x3800 <- channelsmoothedaddress\n"
                     "  0x0168 <- channelsmoothinglength\n"
                     "  0x3ED0 <- channelunsmoothedaddress\n"
                     "  0x00E2 <- fxreturnaddress\n"
                     "  0x3800 <- fxreturnsmoothedaddress\n"
                     "  0x0213 <- fxreturnsmoothinglength\n"
                     "  0x4426 <- fxreturnunsmoothedaddress\n"
                     "  0x0040 <- geqaddress\n"
                     "  0x00A5 <- masteraddress\n"
                     "  0x075B <- outputaddress\n"
                     "  0x0239 <- outputhelperaddress\n"
                     "  0x0177 <- outputsmoothedaddress\n"
                     "  0x019D <- outputsmoothinglength\n"
                     "  0x0939 <- outputunsmoothedaddress\n"
                     "  0x0014 <- paramimageoffset\n"
                     "  0x1774 <- paramimagesize\n"
                     "  0x0040 <- slaveaddress\n");
}

// A meter word is a base-2 logarithm, 2^23 / 64 units a doubling, read from 20 dB up.
TEST_F(SE_DSPCommands, AStripsPeakMeterIsReadInDecibelsWithinItsRange)
{
    struct Case
    {
        int32_t mPeak;
        double mDB;
    };
    // One doubling is 2^23 / 64 = 131072 units and adds 20 * log10(2), about 6.02 dB, so 131072
    // reads 26.02. The second and third cases lie 64 doublings below and 32 above zero, far
    // outside the range, and are held at -70 and 80 dB.
    const Case cases[] = {{0, 20}, {-(1 << 23), -70}, {1 << 22, 80}, {131072, 26.020599913279625}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mPeak);
        // Scripts count strips from 1, so strip 3 is Channel(2), and side "r" is the meter at
        // index 1.
        Channel(2).mSignalMeters[1].mPeak = test.mPeak;
        Run("GetMeterValue \"ch\" 3 \"r\" v\n");
        EXPECT_NEAR(Variable("v").GetNumber(), test.mDB, 1e-9);
    }
    const std::string trace =
        Run("Set v \"kept\"\nGetMeterValue \"PFL\" 1 \"l\" v\nGetMeterValue \"ch\" 49 \"l\" v\n"
            "GetMeterValue \"ch\" 1 \"x\" v\nTrace v \\n\n");
    EXPECT_EQ(trace, "WARNING!\n"
                     "    run.txt [  2] GetMeterValue \"PFL\" 1 \"l\" v(=\"kept\")\n"
                     "    Invalid strip name: 'PFL'\n"
                     "\n"
                     "WARNING!\n"
                     "    run.txt [  3] GetMeterValue \"ch\" 49 \"l\" v(=\"kept\")\n"
                     "    Strip number out of range: 49 [1-48]\n"
                     "\n"
                     "WARNING!\n"
                     "    run.txt [  4] GetMeterValue \"ch\" 1 \"x\" v(=\"kept\")\n"
                     "    Invalid side: 'x'\n"
                     "\n"
                     "WARNING!\n"
                     "    run.txt [  4] GetMeterValue \"ch\" 1 \"x\" v(=\"kept\")\n"
                     "    Invalid channel side count for 'x'.\n"
                     "\n"
                     "kept\n");
}
} // namespace

namespace
{
TEST(SE_DSPCommandsRegistry, EveryCommandIsRegisteredInItsCategory)
{
    // This test has no fixture to register the commands, so it does so itself before looking them
    // up.
    KtSE::RegisterCommands();
    const std::pair<const char*, const char*> commands[] = {
        {"CheckParamImage", "DSP World"},
        {"SetDSPConstant", "DSP World"},
        {"DumpDSPMemory", "DSP World"},
        {"GetMeterValue", "Strip & Strip Control"},
        {"CheckLumoAndDSPParamValues", "DSP World"},
    };
    for (const auto& [keyword, category] : commands)
    {
        SCOPED_TRACE(keyword);
        const SE_CommandRegistration* registration = SE_FindCommand(keyword);
        // The assertion ends the test here, before the category is read through a null pointer.
        ASSERT_NE(registration, nullptr);
        EXPECT_STREQ(registration->mCategory, category);
    }
}
} // namespace
