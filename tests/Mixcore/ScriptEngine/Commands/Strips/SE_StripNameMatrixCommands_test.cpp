// Strip names read and set by scripts, with the per-strip name and its shortening to the 16 bytes
// of a name; the matrix and ZK mixers' bus sources, input pair links and user sends.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>

namespace
{
using testing::HasSubstr;
using testing::Not;

// Strip names and mixer sources are set by script text and read back from the console's
// properties. Run returns the trace, so an empty string means that nothing was reported. Two
// fixtures share the work: this one reads names by kind and number, and the later one reaches the
// matrix and ZK strips and adds stage racks for the user sends. The scripts count strips and
// sources from 1 while the arrays count from 0, and the helpers make up the difference for strip
// numbers.
class SE_StripNameCommands : public KtSE::ConsoleScripts
{
protected:
    DM_Strip& Strip(int32_t inKind, int32_t inNumber)
    {
        // The strip is used without a null check, so the kind and number must name an existing
        // strip, with the number counted from 1.
        return *mConsole->GetStrip(SE_MakeStripType(inKind, inNumber));
    }
    std::string Name(int32_t inKind, int32_t inNumber)
    {
        // The length is passed explicitly because a 16-byte name fills its buffer and has no
        // terminating zero to stop at.
        const DM_Name<16> name = Strip(inKind, inNumber).mName.GetValue();
        return std::string(name.mText, name.GetLength());
    }
};

TEST_F(SE_StripNameCommands, OneLineNamesEveryStripFromTheLoopVariables)
{
    // "all" and 0 make the command walk all kinds and numbers, and the quoted expression is
    // evaluated again for each strip. Channels are kind 1, so channel 5 becomes 1 * 100 + 5 = 105;
    // the mains are kind 7, so main 3 becomes 703.
    EXPECT_EQ(Run("Set k \"all\"\nSet n 0\nSetStripName k n 'k * 100 + n'\n"), "");
    EXPECT_EQ(Name(eStripType_Input_MicLine, 5), "105");
    EXPECT_EQ(Name(eStripType_Input_FXReturn, 8), "208");
    EXPECT_EQ(Name(eStripType_Output_LCR, 3), "703");
    EXPECT_EQ(Name(eStripType_VCA, 2), "802");
    // Both loop variables end with the values the script gave them, not those of the last strip.
    EXPECT_EQ(Variable("k").AsString(), "all");
    EXPECT_EQ(Variable("n").AsInteger(), 0);
    EXPECT_FALSE(DM_BulkChange(*mConsole).GetValue());
}

TEST_F(SE_StripNameCommands, NamesAreShortenedToSixteenBytes)
{
    // 26 bytes, so it has to be shortened; the second name below has exactly 16 and the third fits
    // easily.
    const char* longName = "Lead Vocal Microphone Left";
    Run(std::string("SetStripName \"ch\" 1 \"") + longName + "\"\n" +
        "SetStripName \"ch\" 2 \"Sixteen letters!\"\nSetStripName \"ch\" 3 \"Kick\"\n");
    // The expected text comes from the string class's own shortening, so the test does not spell
    // out how letters are dropped.
    Cmn_String shrunk(longName);
    shrunk.Shrink(16);
    EXPECT_EQ(Name(eStripType_Input_MicLine, 1), shrunk.c_str());
    EXPECT_LE(Name(eStripType_Input_MicLine, 1).size(), 16u);
    // A plain cut would give "Lead Vocal Micro", so this shows that the name was really shortened.
    EXPECT_NE(Name(eStripType_Input_MicLine, 1), std::string(longName, 16));
    // A name that fills the buffer is kept whole, without a terminating zero.
    EXPECT_EQ(Name(eStripType_Input_MicLine, 2), "Sixteen letters!");
    // All 16 bytes are compared by count, since no zero ends them. Kind 1 is the channels.
    EXPECT_EQ(std::memcmp(Strip(1, 2).mName.GetValue().mText, "Sixteen letters!", 16), 0);
    Run("GetStripName \"ch\" 3 kick\nGetStripName \"ch\" 4 plain\nGetStripName \"ch\" 2 full\n");
    EXPECT_EQ(Variable("kick").AsString(), "Kick");
    // A channel without a name of its own reads as its display name. The check after it rules out
    // both sides being empty.
    EXPECT_EQ(Variable("plain").AsString(), Strip(1, 4).GetDisplayName().c_str());
    EXPECT_FALSE(Variable("plain").AsString().IsEmpty());
    EXPECT_EQ(Variable("full").AsString(), "Sixteen letters!");
}

TEST_F(SE_StripNameCommands, OutOfRangeNumbersAreRefused)
{
    // The first two commands fail for different reasons, number and kind, and both must leave kept
    // as it was.
    const std::string trace = Run("Set kept \"x\"\nGetStripName \"ch\" 49 kept\n"
                                  "GetStripName \"bogus\" 1 kept\n"
                                  "SetStripName \"all\" 20 \"twenty\"\n");
    EXPECT_EQ(Variable("kept").AsString(), "x");
    EXPECT_THAT(trace, HasSubstr("Strip number out of range: 49 [1-48]\n"));
    EXPECT_THAT(trace, HasSubstr("Invalid strip name: 'bogus'\n"));
    // The kinds with 20 strips are named; the others are warned and skipped.
    EXPECT_THAT(trace, HasSubstr("Strip number out of range: 20 [0-8]\n"));
    // The range starts at 0 here because SetStripName takes 0 for all strips; reading needs a
    // single strip, so its range starts at 1.
    EXPECT_THAT(trace, HasSubstr("Strip number out of range: 20 [0-3]\n"));
    EXPECT_EQ(Name(eStripType_Input_MicLine, 20), "twenty");
}

class SE_MatrixSourceCommands : public KtSE::ConsoleScripts
{
protected:
    // The stage racks whose inputs a user send can take.
    Kt::Kt_FakePatchBayHardware mHardware;

    DM_MatrixMasterStrip& Matrix(int32_t inNumber)
    {
        // Turns the script's number into an array index without checking it, so it must lie
        // between 1 and 8.
        return mConsole->mStrips.mMatrixStrips[inNumber - 1];
    }
    DM_MatrixMasterStrip& ZK(int32_t inNumber) { return mConsole->mStrips.mZKStrips[inNumber - 1]; }
};

TEST_F(SE_MatrixSourceCommands, BusSourcesTakeTheirValues)
{
    // One command without its line end, which the loop adds, and the source number it should
    // store.
    struct Case
    {
        const char* mScript;
        int32_t mSource;
    };
    // N3 of none is never evaluated: an unset variable there gives no warning.
    const Case cases[] = {
        {"SetMatrixZKBusSource \"matrix\" 1 3 \"group\" 2", 5},
        {"SetMatrixZKBusSource \"mtx\" 1 3 \"aux\" 1", 12},
        {"SetMatrixZKBusSource \"matrix\" 1 3 \"main\" 3", 3},
        {"SetMatrixZKBusSource \"matrix\" 1 3 \"aux\" 8", 19},
        {"SetMatrixZKBusSource \"matrix\" 1 3 \"none\" unset", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mScript);
        // No case expects 30, so a command that did nothing would fail the check instead of
        // passing on a leftover value.
        Matrix(1).mSends[2].mSource.SetValue(30);
        EXPECT_EQ(Run(std::string(c.mScript) + "\n"), "");
        // Sources are numbered in one row: 0 is none, 1 to 3 the mains, 4 to 11 the groups, and
        // the auxes start at 12. Group 2 is therefore 3 + 2 = 5, and aux 8 is 11 + 8 = 19.
        EXPECT_EQ(Matrix(1).mSends[2].mSource.GetValue(), c.mSource);
        Run("GetMatrixZKBusSourceIndex \"matrix\" 1 3 v\n");
        EXPECT_EQ(Variable("v").AsInteger(), c.mSource);
    }
    // Takes the last strip, source and group together: group 8 is 3 + 8 = 11, just below the first
    // aux.
    Run("SetMatrixZKBusSource \"zk\" 8 12 \"group\" 8\n");
    EXPECT_EQ(ZK(8).mSends[11].mSource.GetValue(), 11);
}

TEST_F(SE_MatrixSourceCommands, RefusalsChangeNothing)
{
    const int32_t before = Matrix(1).mSends[2].mSource.GetValue();
    // Each line breaks a different rule, so one trace gathers all the refusals. The last asks for
    // source 0, and v must keep its 77.
    const std::string trace = Run("SetMatrixZKBusSource \"matrix\" 1 3 \"channel\" 1\n"
                                  "SetMatrixZKBusSource \"aux\" 1 3 \"group\" 1\n"
                                  "SetMatrixZKBusSource \"matrix\" 9 3 \"group\" 1\n"
                                  "SetMatrixZKBusSource \"matrix\" 1 13 \"group\" 1\n"
                                  "SetMatrixZKBusSource \"matrix\" 1 3 \"group\" 9\n"
                                  "Set v 77\nGetMatrixZKBusSourceIndex \"matrix\" 1 0 v\n");
    EXPECT_EQ(Matrix(1).mSends[2].mSource.GetValue(), before);
    EXPECT_EQ(Variable("v").AsInteger(), 77);
    for (const char* message :
         {"Invalid strip type. Bus source strip type cannot be channel, fxreturn, matrix, zk or "
          "vca.\n",
          "Must be LCR, group, aux; any other value will be interpreted as None.\n",
          "Invalid strip type. Parameter 1 must be a Matrix or ZK strip.\n",
          "Invalid output strip number. Must be between 1 and 8.\n",
          "Invalid input source number. Must be between 1 and 12.\n",
          "Invalid bus source strip number. Must be between 1 and 8.\n"})
        EXPECT_THAT(trace, HasSubstr(message));
}

TEST_F(SE_MatrixSourceCommands, InputPairsLinkAndUnlink)
{
    // Pairs are counted from 1 in the script, so pair 6 is flag 5. The check on ZK 1 shows that
    // only the named strip changes.
    Run("StereoLinkMatrixZKInputSourcePair \"zk\" 2 6 1\n");
    EXPECT_TRUE(ZK(2).mSourceFlags[5].GetValue());
    EXPECT_FALSE(ZK(1).mSourceFlags[5].GetValue());
    // Links and then unlinks in one script, so the flag must end off.
    Run("StereoLinkMatrixZKInputSourcePair \"mtx\" 1 1 1\n"
        "StereoLinkMatrixZKInputSourcePair \"mtx\" 1 1 0\n");
    EXPECT_FALSE(Matrix(1).mSourceFlags[0].GetValue());
    // Twelve sources make six pairs, so 7 is refused here although it is a valid source number for
    // the other commands.
    EXPECT_THAT(Run("StereoLinkMatrixZKInputSourcePair \"zk\" 2 7 1\n"),
                HasSubstr("Invalid input source number. Must be between 1 and 6.\n"));
}

TEST_F(SE_MatrixSourceCommands, UserSendsComeFromStripsOrPatchBayInputs)
{
    // The expected sources are built directly and compared as whole values. Side "r" corresponds
    // to false and "l" to true in the second argument.
    DM_ExternalSource post;
    post.InitFromStrip(SE_MakeStripType(eStripType_Input_MicLine, 5).mValue, false,
                       eExternalSourcePickOffPoint_ByConsoleSetting);
    DM_ExternalSource fx;
    fx.InitFromStrip(SE_MakeStripType(eStripType_Input_FXReturn, 2).mValue, true,
                     eExternalSourcePickOffPoint_FirstChoice);
    DM_ExternalSource stage;
    stage.InitFromRawInput(0x902);
    // Strip sources need a side and a pick-off point, while the patch bay input is complete with
    // its name and number.
    EXPECT_EQ(Run("AssignMatrixZKUserSend \"matrix\" 1 \"Channel\" 5 \"r\" \"post\"\n"
                  "AssignMatrixZKUserSend \"zk\" 3 \"FX\" 2 \"l\" \"top\"\n"
                  "AssignMatrixZKUserSend \"matrix\" 4 \"Stage 1\" 3\n"),
              "");
    EXPECT_EQ(Matrix(1).mUserSource.GetValue(), post);
    EXPECT_EQ(ZK(3).mUserSource.GetValue(), fx);
    EXPECT_EQ(Matrix(4).mUserSource.GetValue(), stage);
    // "None" needs no further arguments and brings back the default source.
    Run("AssignMatrixZKUserSend \"matrix\" 1 \"None\"\n");
    EXPECT_EQ(Matrix(1).mUserSource.GetValue(), DM_ExternalSource());
}

TEST_F(SE_MatrixSourceCommands, UserSendRefusals)
{
    // Starting from the default source makes it visible if one of the refused commands is accepted
    // after all.
    Matrix(2).mUserSource.SetValue(DM_ExternalSource());
    // Case matters in the source name: "ch" is refused as a patch bay name, while "CH" gets as far
    // as the side check. The last line stops at its missing fourth argument.
    const std::string trace = Run("AssignMatrixZKUserSend \"matrix\" 2 \"ch\" 1\n"
                                  "AssignMatrixZKUserSend \"matrix\" 9 \"None\"\n"
                                  "AssignMatrixZKUserSend \"matrix\" 2 \"Channel\" 49 \"l\" \"t\"\n"
                                  "AssignMatrixZKUserSend \"matrix\" 2 \"CH\" 1 \"x\" \"t\"\n"
                                  "AssignMatrixZKUserSend \"matrix\" 2 \"CH\" 1 \"l\" \"aft\"\n"
                                  "AssignMatrixZKUserSend \"matrix\" 2 \"Stage2\" 49\n"
                                  "AssignMatrixZKUserSend \"matrix\" 2 \"Channel\"\n");
    EXPECT_EQ(Matrix(2).mUserSource.GetValue(), DM_ExternalSource());
    for (const char* message :
         {"Invalid patchbay name: 'ch'\n", "Invalid user send number. Must be between 1 and 8.\n",
          "Strip number out of range: Channel 49 [1-48]\n", "Invalid channel side count for 'x'.\n",
          "Invalid pick-off point name: 'aft'\n", "Patch Bay number out of range: 49 [1-48]\n",
          "Missing argument #4 for the user send source.\n"})
        EXPECT_THAT(trace, HasSubstr(message));
}
} // namespace
