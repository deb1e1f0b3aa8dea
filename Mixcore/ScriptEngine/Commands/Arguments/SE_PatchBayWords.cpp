/*
 * Looks script words up in two constant tables and packs a patch-bay point into 16 bits. Words are
 * normalised first and then found by binary search, so table entries must be in lower case without
 * blanks or hyphens.
 */
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_PatchBayWords.h"

#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <string_view>

namespace
{
struct PatchBayWord
{
    std::string_view mWord;
    int32_t mValue;
};

// Sorted by word, for the binary search.
constexpr PatchBayWord cGroupWords[] = {
    {"1", 1},    {"2", 2},       {"3", 3},      {"4", 4},        {"5", 5},  {"foh", 3},
    {"fohc", 3}, {"fohcore", 3}, {"fohm", 4},   {"fohmisc", 4},  {"jz", 5}, {"s1", 1},
    {"s2", 2},   {"stage1", 1},  {"stage2", 2}, {"trackmill", 5}};
constexpr PatchBayWord cPickOffWords[] = {
    {"i", 1},    {"ins", 1},        {"insert", 1},      {"insertreturn", 1}, {"p", 2},
    {"post", 2}, {"postfader", 2},  {"pre", 2},         {"prefader", 2},     {"t", 0},
    {"top", 0},  {"topchannel", 0}, {"topofchannel", 0}};

constexpr bool IsSorted(const PatchBayWord* inBegin, const PatchBayWord* inEnd)
{
    for (const PatchBayWord* word = inBegin; word + 1 < inEnd; ++word)
        if (!(word->mWord < (word + 1)->mWord))
            return false;
    return true;
}
// The order is strict, so a duplicate word stops the build as well as a misplaced one.
static_assert(IsSorted(std::begin(cGroupWords), std::end(cGroupWords)));
static_assert(IsSorted(std::begin(cPickOffWords), std::end(cPickOffWords)));

std::string Normalised(const char* inWord)
{
    std::string word;
    // The cast keeps tolower defined for characters with a negative char value.
    for (const char* c = inWord ? inWord : ""; *c; ++c)
        if (*c != ' ' && *c != '-')
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return word;
}

template <size_t tCount>
const PatchBayWord* FindWord(const PatchBayWord (&inTable)[tCount], const char* inWord)
{
    const std::string word = Normalised(inWord);
    const PatchBayWord* found = std::lower_bound(
        std::begin(inTable), std::end(inTable), std::string_view(word),
        [](const PatchBayWord& inEntry, std::string_view inKey) { return inEntry.mWord < inKey; });
    // The search gives the first entry not less than the key, which may be another word or the
    // end. The result points into a constant table, so it outlives the local key.
    return found != std::end(inTable) && found->mWord == word ? found : nullptr;
}
} // namespace

int32_t SE_ParsePatchBayName(const char* inWord)
{
    if (const PatchBayWord* found = FindWord(cGroupWords, inWord))
        return found->mValue;
    gSE_ScriptEngine.ScriptWarning("Invalid patchbay name: '%s'\n", inWord ? inWord : "");
    return 0;
}

int32_t SE_ParsePickOffPoint(const char* inWord)
{
    if (const PatchBayWord* found = FindWord(cPickOffWords, inWord))
        return found->mValue;
    gSE_ScriptEngine.ScriptWarning("Invalid pick-off point name: '%s'\n", inWord ? inWord : "");
    // Lies outside the table's values 0 to 2, so callers can tell it from a real point.
    return 6;
}

uint16_t SE_PatchBayPoint(int32_t inGroup, int32_t inNumber, bool inInput)
{
    // Bit 3 of the group marks an input, so group values must stay below 8. Group 2, number 5 as
    // an input gives 10 in the high byte and 4 in the low one, 0x0A04. The low byte wraps: number
    // 257 gives the same point as 1.
    const uint32_t group = static_cast<uint32_t>(inGroup) | (inInput ? 8u : 0u);
    return static_cast<uint16_t>((group << 8) | static_cast<uint32_t>((inNumber - 1) & 0xFF));
}
