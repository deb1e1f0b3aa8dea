/*
 * Builds a flat word list of counted arrays and finds elements in it. mWords holds each array's
 * count followed by its elements, with -1 after the last array, and mStarts remembers where each
 * count sits. The Add family grows the list at its end, while Size, At and the ROT lookups go
 * through CountAt, which checks the array number.
 */
#include "Mixcore/MixEngine/DSP/CME_BaseArray.h"

#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"

namespace
{
constexpr int32_t kTerminator = -1;
} // namespace

CME_BaseArray::CME_BaseArray() : mWords{kTerminator} {}

int32_t CME_BaseArray::Add(int32_t inCapacity)
{
    LST_ASSERT(inCapacity >= 0);
    // The old terminator's slot becomes the new array's count. Add(2) and then Add(3) give {2, 0,
    // 0, 3, 0, 0, 0, -1}, with starts 0 and 3.
    mWords.back() = inCapacity;
    mStarts.push_back(mWords.size() - 1);
    mWords.insert(mWords.end(), static_cast<size_t>(inCapacity), 0);
    mWords.push_back(kTerminator);
    return NumberArrays() - 1;
}

int32_t CME_BaseArray::AddFilled(int32_t inCapacity, int32_t inStart, int32_t inStep)
{
    return AddSplitFilled(inCapacity, inCapacity, inStart, inStep, 0, 0);
}

int32_t CME_BaseArray::AddSplitFilled(int32_t inCapacity, int32_t inCount, int32_t inStart,
                                      int32_t inStep, int32_t inSecondStart, int32_t inSecondStep)
{
    LST_ASSERT_TEXT(inCount <= inCapacity, "count <= size()");
    const int32_t array = Add(inCapacity);
    // Taken after Add, because growing the vector may move its storage.
    int32_t* elements = &mWords[CountAt(array) + 1];
    for (int32_t k = 0; k < inCapacity; ++k)
        elements[k] = k < inCount ? inStart + k * inStep : inSecondStart + k * inSecondStep;
    return array;
}

int32_t CME_BaseArray::AddValues(std::initializer_list<int32_t> inValues)
{
    const int32_t array = Add(static_cast<int32_t>(inValues.size()));
    size_t at = CountAt(array) + 1;
    for (int32_t value : inValues)
        mWords[at++] = value;
    return array;
}

void CME_BaseArray::AddRuns(int32_t inArrays, int32_t inSize, int32_t inFirst)
{
    for (int32_t i = 0; i < inArrays; ++i)
        AddFilled(inSize, inFirst + i * inSize);
}

size_t CME_BaseArray::CountAt(int32_t inArray) const
{
    LST_ASSERT_TEXT(inArray >= 0 && inArray < NumberArrays(), "i < size()");
    return mStarts[static_cast<size_t>(inArray)];
}

int32_t CME_BaseArray::Size(int32_t inArray) const
{
    return mWords[CountAt(inArray)];
}

int32_t CME_BaseArray::At(int32_t inArray, int32_t inElement) const
{
    LST_ASSERT_TEXT(inElement >= 0 && inElement < Size(inArray), "i < size()");
    return mWords[CountAt(inArray) + 1 + static_cast<size_t>(inElement)];
}

int32_t CME_BaseArray::ROTIndex(int32_t inArray, int32_t inElement) const
{
    // With arrays of 2 and 3 elements, the second count sits at word 3, so the second array's
    // element 0 has index 3 - 1 + 0 = 2.
    LST_ASSERT_TEXT(inElement >= 0 && inElement < Size(inArray), "i < size()");
    // Every earlier array adds its count word to the distance; the list starts with one.
    return static_cast<int32_t>(CountAt(inArray)) - inArray + inElement;
}

int32_t CME_BaseArray::ROTIndexOfSignal(int32_t inSignal) const
{
    // Scans in list order, so of several matches the lowest ROT index wins.
    for (int32_t array = 0; array < NumberArrays(); ++array)
        for (int32_t k = 0; k < Size(array); ++k)
            if (At(array, k) == inSignal)
                return ROTIndex(array, k);
    LST_Assert("false", __FILE__, __LINE__);
    throw CLSTException();
}
