// A fixed-size text of N bytes. It is terminated only when shorter than N; comparisons and copies
// are bounded by N and stop at the terminator, so bytes after it neither count nor travel by copy
// (they do travel when the whole value is published).
#pragma once

#include "LSCmn/Cmn_CodePage.h"

#include <cstring>

template <int N> struct DM_Name
{
    char mText[N] = {};

    DM_Name() = default;
    DM_Name(const DM_Name& inOther) = default;
    explicit DM_Name(const char* inText) { CopyText(mText, inText, N); }

    DM_Name& operator=(const DM_Name& inOther)
    {
        if (this != &inOther)
            CopyText(mText, inOther.mText, N);
        return *this;
    }
    bool operator==(const DM_Name& inOther) const
    {
        return Cmn_CodePage::CompareN(mText, inOther.mText, N) == 0;
    }
    // Length of the text, N when it fills the name.
    size_t GetLength() const { return strnlen(mText, N); }

    // Copies at most inSize bytes, the terminator included when it comes within them.
    static void CopyText(char* outText, const char* inText, size_t inSize)
    {
        for (size_t i = 0; i < inSize; ++i)
        {
            outText[i] = inText[i];
            if (inText[i] == '\0')
                break;
        }
    }
};
