// The words of one script line: word 0 is the keyword as written, word n is argument #n. The
// texts belong to whoever built the list (the engine, for the lines of a loaded script); commands
// keep pointers to them, never copies.
#pragma once

#include <cstdint>
#include <vector>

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

    void Append(const char* inWord) { mWords.push_back(inWord); }
    // Empties this list and fills it with the words inFirst to the end of inSource.
    void CopyFrom(const SE_Parameters& inSource, uint32_t inFirst);

private:
    std::vector<const char*> mWords;
};
