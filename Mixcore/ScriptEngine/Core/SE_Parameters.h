// The words of one script line: word 0 is the keyword as written, word n is argument #n. The
// texts belong to whoever built the list (the engine, for the lines of a loaded script); commands
// keep pointers to them, never copies.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <vector>

class SE_Expression;
class SE_Value;

// Where a variable of a line was found last: its value in its scope's map, good while the
// engine's scope generation is the one recorded. The generation changes whenever a map may lose a
// variable or the current scope changes (a scope pushed or popped, the variables emptied); a
// variable created meanwhile moves no other (the maps' values stay where they are), and a
// variable that was missing is never recorded, so it is found once it exists.
struct SE_VariableSlot
{
    SE_Value* mValue = nullptr;
    uint64_t mGeneration = 0;
};

// What a word of a line is, found once for the words that a command evaluates on every run: a
// number's value, a text's characters, a variable's lower-case name, an operation's function or
// a compiled expression; any other word is evaluated from its text each time.
struct SE_PreparedWord
{
    enum class EKind : uint8_t
    {
        eFromText,
        eNumber,
        eText,
        eVariable,
        eOperation,
        eExpression,
    };
    EKind mKind = EKind::eFromText;
    double mNumber = 0.0;
    Cmn_String mText;
    void (*mOperation)() = nullptr;
    // The operation's result on two numbers, for an operation that has one.
    double (*mNumberForm)(double inLeft, double inRight) = nullptr;
    const SE_Expression* mExpression = nullptr;
    SE_VariableSlot mSlot;
};

class SE_Parameters
{
public:
    uint32_t Size() const { return static_cast<uint32_t>(mWords.size()); }
    // The word at the index; none at or past the count.
    const char* GetWord(uint32_t inIndex) const
    {
        return inIndex < mWords.size() ? mWords[inIndex] : nullptr;
    }
    const char* operator[](uint32_t inIndex) const { return GetWord(inIndex); }

    void Append(const char* inWord)
    {
        mWords.push_back(inWord);
        mPrepared.clear();
    }
    // Empties this list and fills it with the words inFirst to the end of inSource.
    void CopyFrom(const SE_Parameters& inSource, uint32_t inFirst);

    // The words as the engine found them on their first evaluation (none before); the list of
    // words never changes after that, so neither do they.
    std::vector<SE_PreparedWord>& GetPreparedWords() const { return mPrepared; }
    // Where the words at the end that are numbers, variables or operators of two numbers begin,
    // found with the prepared words: from there on the words may be computed on numbers alone.
    uint32_t GetNumericFrom() const { return mNumericFrom; }
    void SetNumericFrom(uint32_t inIndex) const { mNumericFrom = inIndex; }

private:
    std::vector<const char*> mWords;
    mutable std::vector<SE_PreparedWord> mPrepared;
    mutable uint32_t mNumericFrom = 0;
};

// The tokenised line that a command's constructor callback receives is the line's word list.
using SE_CommandLine = SE_Parameters;
