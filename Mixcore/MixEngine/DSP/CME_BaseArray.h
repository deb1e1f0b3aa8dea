// A DSP's signal list: the signals it takes from or puts on the TDM bus, as a contiguous run of
// arrays {count, count signals}, ended by an array whose count is -1, the form in which the
// signal manager takes a DSP's ROT ports. An element's position over the whole list is its ROT
// index. Accesses out of range are reported through LST_Assert and throw CLSTException.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class CME_BaseArray
{
public:
    CME_BaseArray();

    // Appends an array of the capacity (elements 0) and answers its position in the list.
    int32_t Add(int32_t inCapacity);
    // Element k of the array becomes start + k x step.
    int32_t AddFilled(int32_t inCapacity, int32_t inStart, int32_t inStep = 1);
    // Elements below the count are start + k x step, the others second start + k x second step.
    int32_t AddSplitFilled(int32_t inCapacity, int32_t inCount, int32_t inStart, int32_t inStep,
                           int32_t inSecondStart, int32_t inSecondStep);
    int32_t AddValues(std::initializer_list<int32_t> inValues);
    // inArrays arrays of inSize consecutive signals from inFirst on, the next array going on
    // where the last ended.
    void AddRuns(int32_t inArrays, int32_t inSize, int32_t inFirst);

    int32_t Size(int32_t inArray) const;
    int32_t At(int32_t inArray, int32_t inElement) const;
    int32_t NumberArrays() const { return static_cast<int32_t>(mStarts.size()); }
    // The ROT index of element k of the array.
    int32_t ROTIndex(int32_t inArray, int32_t inElement) const;
    // The ROT index of the first element that carries the signal.
    int32_t ROTIndexOfSignal(int32_t inSignal) const;
    // The list as the signal manager takes it.
    const int32_t* Data() const { return mWords.data(); }

private:
    // Where the array's count sits in mWords.
    size_t CountAt(int32_t inArray) const;

    std::vector<int32_t> mWords; // counts and elements, then the terminator
    std::vector<size_t> mStarts;
};
