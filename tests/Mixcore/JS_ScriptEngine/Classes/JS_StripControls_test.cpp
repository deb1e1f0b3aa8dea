// The scripts' control words against their list, written out here row by row: every word finds its
// on/off or continuous control number and recall-safe scope, no word is missing or extra, and the
// lookup ignores blanks and letter case but nothing else.
#include "Mixcore/JS_ScriptEngine/Classes/JS_Strip.h"
#include "Mixcore/Public/Strips/DM_StripControlNames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// Stands in the scope column for a control without a recall-safe scope; the scope lookups must
// return exactly this value for it.
constexpr int32_t kNone = eRecallSafeDataScope_TotalNumber;

// A word, or a family of words with its member number for "%d" (1..mCount); the family's control
// numbers run from mFirst.
struct ListedWord
{
    const char* mWord;
    int32_t mFirst;
    int32_t mScope;
    // Rows that leave this out hold a plain word: Expand then makes a single pass with k = 1 and
    // uses mFirst as it stands.
    int32_t mCount = 1;
};

// Two spellings may share a number, as complimsidechainkeyin and complimsidechainkey share 17, and
// numbers may be skipped, as 36 and 37 are between the two bell words. The 50 plain rows and the
// families' 94 members (24 + 24 + 8 + 8 + 12 + 12 + 6) make 144 words, the size the test asserts,
// so a new row needs that figure changed too.
const ListedWord kOnOffWords[] = {
    {"mute", 3, 8},
    {"solo", 5, kNone},
    {"select", 6, kNone},
    {"safe", 7, kNone},
    {"solosafe", 8, kNone},
    {"phaseinverted", 9, 1},
    {"delayin", 10, 17},
    {"inputdirect", 11, kNone},
    {"guessgain", 12, kNone},
    {"hpfin", 13, 16},
    {"complimin", 14, 20},
    {"complimsidechainhpfin", 15, 21},
    {"complimsidechainlpfin", 16, 21},
    {"complimsidechainkeyin", 17, 21},
    {"complimsidechainkey", 17, 21},
    {"complimsidechainlisten", 18, kNone},
    {"expgatein", 19, 18},
    {"expgatesidechainhpfin", 20, 19},
    {"expgatesidechainlpfin", 21, 19},
    {"expgatesidechainkeyin", 22, 19},
    {"expgatesidechainlisten", 23, kNone},
    {"eqin", 24, 2},
    {"hwinsertin", 25, 14},
    {"dynpreeq", 26, kNone},
    {"eqdhiin", 27, 3},
    {"eqdhimidin", 28, 3},
    {"eqdlomidin", 29, 3},
    {"eqdloin", 30, 3},
    {"eqahiin", 31, 3},
    {"eqahimidin", 32, 3},
    {"eqalomidin", 33, 3},
    {"eqaloin", 34, 3},
    {"eqdhibellin", 35, 3},
    {"eqdlobellin", 38, 3},
    {"aux%dpre", 43, 22, 24},
    {"aux%don", 67, 22, 24},
    {"lrbus", 91, 11},
    {"cmonobus", 92, 11},
    {"groupbus%d", 93, 11, 8},
    {"groupbusstereo%d", 101, kNone, 8},
    {"groupbuslinked1_2", 109, kNone},
    {"groupbuslinked3_4", 110, kNone},
    {"groupbuslinked5_6", 111, kNone},
    {"groupbuslinked7_8", 112, kNone},
    {"matrixon%d", 113, 15, 12},
    {"matrixsolo%d", 125, kNone, 12},
    {"matrixsourcepairstereolink%d", 137, kNone, 6},
    {"directout", 143, 13},
    {"eqanalog", 144, 3},
    {"zklimiterin", 145, 15},
    {"zkcontrollerlockout", 146, kNone},
    {"zkconsolelockout", 147, kNone},
    {"injecttalkback", 148, kNone},
    {"inject2track", 149, kNone},
    {"injectoscillator", 150, kNone},
    {"mapcompovergateplugin", 151, kNone},
    {"mapeqplugintoacseqsection", 152, kNone},
};

// The numbering starts again at 0, apart from the on/off one: 3 is mute there and hwinsertposition
// here, so a number means nothing without its table. The mtx and matrix families are two spellings
// of the same controls. The 49 plain words and 108 family members make 157.
const ListedWord kContinuousWords[] = {
    {"gain", 0, 7},
    {"balance", 1, 6},
    {"mainpanwidth", 2, 6},
    {"hwinsertposition", 3, 14},
    {"eqdhigain", 4, 3},
    {"eqdhimidgain", 5, 3},
    {"eqdlomidgain", 6, 3},
    {"eqdlogain", 7, 3},
    {"eqdhifreq", 8, 3},
    {"eqdhimidfreq", 9, 3},
    {"eqdlomidfreq", 10, 3},
    {"eqdlofreq", 11, 3},
    {"eqdhiq", 12, 3},
    {"eqdhimidq", 13, 3},
    {"eqdlomidq", 14, 3},
    {"eqdloq", 15, 3},
    {"eqahigain", 16, 3},
    {"eqahimidgain", 17, 3},
    {"eqalomidgain", 18, 3},
    {"eqalogain", 19, 3},
    {"eqahifreq", 20, 3},
    {"eqahimidfreq", 21, 3},
    {"eqalomidfreq", 22, 3},
    {"eqalofreq", 23, 3},
    {"eqahiq", 24, 3},
    {"eqahimidq", 25, 3},
    {"eqalomidq", 26, 3},
    {"eqaloq", 27, 3},
    {"delaytime", 28, 17},
    {"hpfcornerfreq", 29, 16},
    {"complimthreshold", 30, 21},
    {"complimattack", 31, 21},
    {"complimattacktime", 31, 21},
    {"complimrelease", 32, 21},
    {"complimratio", 33, 21},
    {"complimknee", 34, 21},
    {"complimgain", 35, 21},
    {"complimsidechainhpffreq", 36, 21},
    {"complimsidechainlpffreq", 37, 21},
    {"expgatethreshold", 38, 19},
    {"expgateattack", 39, 19},
    {"expgaterelease", 40, 19},
    {"expgateratio", 41, 19},
    {"expgatehold", 42, 19},
    {"expgaterange", 43, 19},
    {"expgatesidechainhpffreq", 44, 19},
    {"expgatesidechainlpffreq", 45, 19},
    {"auxlevel%d", 46, 22, 24},
    {"auxpairpan%d", 70, 22, 12},
    {"mtxlevel%d", 82, 15, 12},
    {"matrixlevel%d", 82, 15, 12},
    {"mtxsourceindex%d", 94, kNone, 12},
    {"matrixsourceindex%d", 94, kNone, 12},
    {"mtxpan%d", 106, 15, 12},
    {"matrixpan%d", 106, 15, 12},
    {"zklimiterlevel", 118, 15},
    {"directoutlevel", 119, 13},
};

// What one spelled-out word must give; words that are spellings of the same control hold equal
// pairs.
struct Expected
{
    int32_t mNumber;
    int32_t mScope;
};

// Spells the families out and returns the words in a std::map, whose sorted order the name lists
// are later compared in. Taking the array by reference lets the compiler deduce N, so the tables
// can grow without a count.
template <size_t N> std::map<std::string, Expected> Expand(const ListedWord (&inWords)[N])
{
    std::map<std::string, Expected> words;
    for (const ListedWord& row : inWords)
        for (int32_t k = 1; k <= row.mCount; ++k)
        {
            std::string word = row.mWord;
            // A plain word has no "%d" and stays as written; otherwise the two characters give way
            // to the member number, which may have two digits, as in aux24on.
            if (const size_t at = word.find("%d"); at != std::string::npos)
                word.replace(at, 2, std::to_string(k));
            // Member numbers start at 1, hence the - 1: auxpairpan3 gets 70 + 3 - 1 = 72. A second
            // row with the same word would replace the first, which leaves the map short and fails
            // the size checks in the test.
            words[word] = {row.mFirst + k - 1, row.mScope};
        }
    return words;
}

// Compares the whole lists first and then looks the words up one by one, so a failure tells a word
// that isn't listed from one that is mapped wrongly.
TEST(JS_StripControls, EveryWordFindsItsControlAndScope)
{
    const auto onOff = Expand(kOnOffWords);
    const auto continuous = Expand(kContinuousWords);
    // These guard the tables above rather than the engine: a duplicated or dropped row changes the
    // size, and the ASSERT stops the test before the loops run on a wrong list.
    ASSERT_EQ(onOff.size(), 144u);
    ASSERT_EQ(continuous.size(), 157u);
    std::vector<std::string> listed;
    for (const Cmn_String& word : JS_Strip::GetBoolControlNames())
        listed.push_back(word.c_str());
    // The vectors must match in order as well as content, and a map yields its keys sorted, so
    // GetBoolControlNames has to return its words sorted and without repeats.
    std::vector<std::string> expected;
    for (const auto& [word, control] : onOff)
        expected.push_back(word);
    EXPECT_EQ(listed, expected);
    // Both vectors are used again for the continuous words; without the clears the on/off words
    // would still lead them.
    listed.clear();
    for (const Cmn_String& word : JS_Strip::GetIntControlNames())
        listed.push_back(word.c_str());
    expected.clear();
    for (const auto& [word, control] : continuous)
        expected.push_back(word);
    EXPECT_EQ(listed, expected);
    for (const auto& [word, control] : onOff)
    {
        EXPECT_EQ(JS_Strip::GetBoolControlID(word.c_str()), control.mNumber) << word;
        // -1 is the lookup's answer for a word it doesn't hold, so this also proves that no word
        // is in both tables.
        EXPECT_EQ(JS_Strip::GetIntControlID(word.c_str()), -1) << word;
        // The scope is asked by number, not by word, so two spellings of a control must carry the
        // same scope in their rows.
        EXPECT_EQ(DM_BoolControlRecallScope(control.mNumber), control.mScope) << word;
    }
    for (const auto& [word, control] : continuous)
    {
        EXPECT_EQ(JS_Strip::GetIntControlID(word.c_str()), control.mNumber) << word;
        EXPECT_EQ(JS_Strip::GetBoolControlID(word.c_str()), -1) << word;
        EXPECT_EQ(DM_IntControlRecallScope(control.mNumber), control.mScope) << word;
    }
}

TEST(JS_StripControls, BlanksAndLetterCaseAreIgnoredButNothingElse)
{
    // -1 in a column means that table must refuse the word. "Aux 3 Pre" is 43 + 3 - 1 = 45 and the
    // third stereo link is 137 + 3 - 1 = 139. A hyphen or an underscore makes a word unknown, and
    // "name" is in neither table, although a strip's GetControlInfo accepts it.
    const struct
    {
        const char* mWord;
        int32_t mOnOff;
        int32_t mContinuous;
    } cases[] = {
        {"Aux 3 Pre", 45, -1},
        {"AUX3PRE", 45, -1},
        {"aux-3-pre", -1, -1},
        {"aux3pre_", -1, -1},
        {"MatrixSourcePairStereoLink3", 139, -1},
        {" m u t e ", 3, -1},
        {"Comp Lim Attack Time", -1, 31},
        {"name", -1, -1},
        {"", -1, -1},
    };
    // Each spelling goes through both lookups, so one accepted by the wrong table fails too.
    for (const auto& test : cases)
    {
        EXPECT_EQ(JS_Strip::GetBoolControlID(test.mWord), test.mOnOff) << test.mWord;
        EXPECT_EQ(JS_Strip::GetIntControlID(test.mWord), test.mContinuous) << test.mWord;
    }
}
} // namespace
