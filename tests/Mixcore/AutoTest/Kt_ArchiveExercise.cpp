/*
 * Reads the input as an archive, rewrites what was read, reads that again and compares both
 * results by type, alternative and text form. A refused input just ends the call, while a
 * difference ends the process.
 */
#include "tests/Mixcore/AutoTest/Kt_ArchiveExercise.h"

#include "Mixcore/AutoTest/DM_AutoTestArchive.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace KtAutoTest
{
namespace
{
// A refusal becomes a value, so that two elements which both refuse compare equal.
std::string TextOrRefusal(const ValueHolder& inElement)
{
    try
    {
        return "text " + inElement.GetText();
    }
    catch (const std::exception&)
    {
        return "refused";
    }
}
} // namespace

void ExerciseArchive(const uint8_t* inData, size_t inSize)
{
    DM_AutoTestSequence read;
    try
    {
        read = DM_ReadAutoTestArchive(std::string(reinterpret_cast<const char*>(inData), inSize));
    }
    catch (const std::exception&)
    {
        return;
    }
    // This stands outside the try: an archive written here must be readable, and an exception
    // leaves the function.
    const DM_AutoTestSequence again = DM_ReadAutoTestArchive(DM_WriteAutoTestArchive(read));
    bool same = again.size() == read.size();
    for (size_t i = 0; same && i < read.size(); ++i)
        same = again[i].mType == read[i].mType &&
               again[i].mValue.which() == read[i].mValue.which() &&
               TextOrRefusal(again[i]) == TextOrRefusal(read[i]);
    if (!same)
    {
        std::fprintf(stderr, "an archive read back differently from its own rewrite\n");
        std::abort();
    }
}
} // namespace KtAutoTest
