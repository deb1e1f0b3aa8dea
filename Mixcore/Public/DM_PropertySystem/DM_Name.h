// A fixed-size text of N bytes. It is terminated only when shorter than N; comparisons are
// bounded by N and stop at the terminator. A copy fills the field after the terminator with zero
// bytes: the whole field is published, and a shorter name must not carry the end of an older one.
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

    // Copies at most inSize bytes and fills the rest of the inSize bytes with zeros; a text of
    // inSize bytes or more fills the field without a terminator.
    static void CopyText(char* outText, const char* inText, size_t inSize)
    {
        size_t i = 0;
        for (; i < inSize && inText[i] != '\0'; ++i)
            outText[i] = inText[i];
        for (; i < inSize; ++i)
            outText[i] = '\0';
    }
};
