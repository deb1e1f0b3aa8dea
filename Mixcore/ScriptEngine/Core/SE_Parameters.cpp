/*
 * Refills a word list from the tail of another, copying pointers, not texts.
 */
#include "Mixcore/ScriptEngine/Core/SE_Parameters.h"

void SE_Parameters::CopyFrom(const SE_Parameters& inSource, uint32_t inFirst)
{
    mWords.clear();
    mPrepared.clear();
    for (uint32_t i = inFirst; i < inSource.Size(); ++i)
        mWords.push_back(inSource.mWords[i]);
}
