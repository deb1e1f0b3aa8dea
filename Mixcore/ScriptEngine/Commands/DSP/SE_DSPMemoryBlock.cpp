/*
 * Holds DSP memory as 32-bit words in byte-swapped form and turns it into comparisons, text dumps
 * and registry values. Words come in through the append methods or ReadPersisted, and GetWord
 * swaps them back for printing; comparison and registry copies work on the stored form directly. A
 * block's name is also the name of its registry value, so SetDSPName has to come before Persist or
 * CompareWithPersisted if the copy is to belong to that DSP.
 */
#include "Mixcore/ScriptEngine/Commands/DSP/SE_DSPMemoryBlock.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cctype>
#include <cstring>

std::set<SmoothingDSP*> SmoothingDSP::sSmoothingRegister;

namespace
{
constexpr uint32_t cRowWords = 8;
// A difference report lists every row of a block up to this size, else the differing rows only.
constexpr uint32_t cWholeReportWords = 512;

// The key of the reference copies, opened by the first block and kept for the process's life.
Cmn_Registry& ReferenceCopies()
{
    static Cmn_Registry key;
    static bool opened = false;
    if (!opened)
    {
        // Set before Create, so the key is created at most once per process even when that fails;
        // users of the key therefore ask Inited() first.
        opened = true;
        key.Create(Cmn_Preferences::Registry, "CheckParamImage");
    }
    return key;
}

uint32_t Swapped(uint32_t inWord)
{
    // The swap is its own inverse, so one function serves storing and reading. The word 0x00414243
    // becomes 0x43424100, which a little-endian machine stores as the bytes 00 41 42 43, "ABC" in
    // reading order.
    return __builtin_bswap32(inWord);
}

bool StartsWithNoCase(const char* inText, const char* inPrefix)
{
    for (; *inPrefix; ++inText, ++inPrefix)
        if (std::tolower(static_cast<unsigned char>(*inText)) !=
            std::tolower(static_cast<unsigned char>(*inPrefix)))
            return false;
    return true;
}
} // namespace

DSPMemoryBlock::DSPMemoryBlock(const Cmn_String& inName, const Cmn_String& inDescription)
    : mName(inName), mDescription(inDescription)
{
    ReferenceCopies();
}

uint32_t DSPMemoryBlock::GetWord(uint32_t inIndex) const
{
    return Swapped(mWords[inIndex]);
}

void DSPMemoryBlock::AppendWord(uint32_t inWord)
{
    mWords.push_back(Swapped(inWord));
}

void DSPMemoryBlock::AppendWords(const std::vector<uint32_t>& inWords)
{
    mWords.reserve(mWords.size() + inWords.size());
    for (uint32_t word : inWords)
        AppendWord(word);
}

void DSPMemoryBlock::SetDSPName(const Cmn_String& inDSPName)
{
    // Adds to the name on each call, so a second call would leave both DSP names in it.
    mName += " ";
    mName += inDSPName;
    mDescription = inDSPName;
}

// The DSP is found on the cards by its client's name, and a numbered name ("Channel DSP #2") by
// counting the DSPs that the console uses, over all cards.
Cmn_String DSPMemoryBlock::GetDisplayName()
{
    // Only a found place is kept; the plain name returned further down is not, so a later call
    // searches again.
    if (!mDisplayName.IsEmpty())
        return mDisplayName;
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return mName;
    const Cmn_String key = mDescription.IsEmpty() ? mName : mDescription;
    const DM_FXCards cards = console->mFXCards.GetValue();
    int32_t counter = 0;
    for (int32_t c = 0; c < cards.mCount && c < DM_FXCards::kNumberCards; ++c)
    {
        const DM_FXCard& card = cards.mCards[c];
        for (int32_t d = 0; d < card.mType && d < DM_FXCard::kNumberEntries; ++d)
        {
            const DM_FXCardEntry& entry = card.mEntries[d];
            if (entry.mSlot == 0 || entry.mState == 0)
                continue;
            // One byte longer than the field and zeroed, so the client name is terminated even
            // when it fills mPreset completely.
            char client[sizeof entry.mPreset + 1] = {};
            std::memcpy(client, entry.mPreset, sizeof entry.mPreset);
            bool matches = std::strcmp(key.c_str(), client) == 0;
            const Cmn_String numbered = Cmn_String(client) + " #";
            if (!matches && StartsWithNoCase(key.c_str(), numbered.c_str()))
            {
                Cmn_String expected;
                // The counter moves only for DSPs whose client name fits the key up to its " #".
                // For "Channel DSP #2", the first "Channel DSP" gives "Channel DSP #1" and fails;
                // the second gives "Channel DSP #2" and matches.
                expected.Printf("%s%d", numbered.c_str(), ++counter);
                matches = key == expected;
            }
            if (matches)
            {
                mDisplayName.Printf("%s @ %d-%d", mName.c_str(), c + 1, d + 1);
                return mDisplayName;
            }
        }
    }
    return mName;
}

Cmn_String DSPMemoryBlock::HexText(uint32_t inWord)
{
    Cmn_String text;
    // The top byte is not shown: 0xFF00000A prints as "00000a ".
    return text.Printf("%06x ", inWord & 0xFFFFFF);
}

Cmn_String DSPMemoryBlock::AsciiText(uint32_t inWord)
{
    char text[5] = {};
    // Takes the high character first, by shifts of 16, 8 and 0: 0x410042 gives "A.B ", the zero
    // byte being unprintable.
    for (int32_t i = 0; i < 3; ++i)
    {
        const auto c = static_cast<unsigned char>(inWord >> (16 - 8 * i) & 0xFF);
        text[i] = std::isprint(c) ? static_cast<char>(c) : '.';
    }
    text[3] = ' ';
    return text;
}

bool DSPMemoryBlock::Compare(DSPMemoryBlock& ioReference, bool inWarn)
{
    if (&ioReference == this)
        return true;
    SE_ScriptEngine& engine = gSE_ScriptEngine;
    if (GetCount() != ioReference.GetCount())
    {
        engine.Trace("Checking '%s' failed: not the same size (%d vs. %d).\n",
                     GetDisplayName().c_str(), static_cast<int32_t>(GetCount()),
                     static_cast<int32_t>(ioReference.GetCount()));
        return false;
    }
    int32_t differences = 0;
    // All 32 stored bits count, so words that differ only in the top byte are a difference
    // although both print the same six digits.
    for (uint32_t i = 0; i < GetCount(); ++i)
        if (mWords[i] != ioReference.mWords[i])
            ++differences;
    if (differences == 0)
        return true;
    const Cmn_String tested = GetDisplayName();
    engine.Trace("*********** %d differences between %s & %s:\n", differences, tested.c_str(),
                 ioReference.GetDisplayName().c_str());
    for (uint32_t row = 0; row < GetCount(); row += cRowWords)
    {
        Cmn_String address, referenceHex, referenceText, testedHex, testedText;
        address.Printf("%03X", row);
        bool differs = false;
        for (uint32_t i = row; i < row + cRowWords && i < GetCount(); ++i)
        {
            referenceHex += HexText(ioReference.GetWord(i));
            referenceText += AsciiText(ioReference.GetWord(i));
            testedHex += HexText(GetWord(i));
            testedText += AsciiText(GetWord(i));
            differs = differs || mWords[i] != ioReference.mWords[i];
        }
        // The reference row comes first and the tested row right below it, marked with the tested
        // block's name; an equal row of a small block is printed once.
        if (GetCount() <= cWholeReportWords || differs)
            engine.Trace("  %s - %s  %s\n", address.c_str(), referenceHex.c_str(),
                         referenceText.c_str());
        if (differs)
            engine.Trace("  %s - %s  %s << %s\n", address.c_str(), testedHex.c_str(),
                         testedText.c_str(), tested.c_str());
    }
    engine.Trace("\n");
    if (inWarn)
        Cmn_Warning("CheckParamImage found %d differences for %s.", differences, tested.c_str());
    return false;
}

bool DSPMemoryBlock::ReadPersisted()
{
    Cmn_Registry& key = ReferenceCopies();
    int32_t size = 0;
    if (key.Inited() && key.GetSize(mName.c_str(), size) && size > 0)
    {
        // Rounds the byte count up to whole words, zero-filled: 10 bytes take (10 + 3) / 4 = 3
        // words.
        mWords.assign(static_cast<size_t>(size + 3) / 4, 0);
        if (key.ReadBinary(mName.c_str(), mWords.data(), size))
            return true;
        gSE_ScriptEngine.Trace("Could not read data for '%s'.\n", mName.c_str());
    }
    mWords.clear();
    mWords.shrink_to_fit();
    return false;
}

bool DSPMemoryBlock::CompareWithPersisted(bool inWarn)
{
    DSPMemoryBlock persisted(mName, "");
    if (!persisted.ReadPersisted())
        return true;
    return Compare(persisted, inWarn);
}

void DSPMemoryBlock::Persist() const
{
    Cmn_Registry& key = ReferenceCopies();
    // Writes the stored byte order, which ReadPersisted takes back unswapped. An empty block
    // passes size 0, and ReadPersisted treats a value of that size as no copy.
    if (key.Inited())
        key.WriteBinary(mName.c_str(), mWords.data(),
                        static_cast<uint32_t>(mWords.size() * sizeof(uint32_t)));
}

void DSPMemoryBlock::WriteToFile(FILE* inFile, uint32_t inStartAddress, char inMemoryLetter)
{
    std::fprintf(inFile, "Memory: %s\n", GetDisplayName().c_str());
    Cmn_String row;
    uint32_t rowAddress = inStartAddress;
    for (uint32_t i = 0; i < GetCount(); ++i)
    {
        row += HexText(GetWord(i));
        const uint32_t next = inStartAddress + i + 1;
        // Rows break at addresses, not at word counts: 10 words from 0x14 give four words at
        // 00014, then six at 00018.
        if (next % cRowWords == 0 || i + 1 == GetCount())
        {
            std::fprintf(inFile, "  %c:%05X - %s\n", inMemoryLetter, rowAddress, row.c_str());
            row.Clear();
            rowAddress = next;
        }
    }
    std::fprintf(inFile, "\n\n");
}

SmoothingDSP::SmoothingDSP()
{
    sSmoothingRegister.insert(this);
}

SmoothingDSP::~SmoothingDSP()
{
    // Without this the register would keep a pointer to a dead object.
    sSmoothingRegister.erase(this);
}

void SmoothingDSP::SetDSPName(const Cmn_String& inDSPName)
{
    mUnsmoothed.SetDSPName(inDSPName);
    mSmoothedX.SetDSPName(inDSPName);
    mSmoothedY.SetDSPName(inDSPName);
}
