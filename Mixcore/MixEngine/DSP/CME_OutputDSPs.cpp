/*
 * Brings up the three kinds of output-section DSP through much the same constructor sequence:
 * signature, image registration, signal lists, routing. A reconnect rebuilds the lists on the host
 * but enters no routing. Signal numbers tie the kinds together: the graphic EQ DSPs receive from
 * 2155 upward what the other two list as transmitted, and send from 2667 upward what those
 * receive. The routing entries from 411 to 588 are shared out in adjoining ranges, so no range can
 * grow without running into the next.
 */
#include "Mixcore/MixEngine/DSP/CME_OutputDSPs.h"

#include "Mixcore/MixEngine/DSP/CME_DSPTableLoad.h"
#include "Mixcore/MixEngine/DSP/CME_QELShell.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

#include <algorithm>

namespace
{
constexpr int32_t kOutputCode = 6;
constexpr int32_t kOutFilterCode = 7;
constexpr int32_t kOutputHelperCode = 9;
constexpr int32_t kOutputOMR = 0xFFFFFF;
constexpr int32_t kMaxGEQs = 24;
// The image words that hold the dither tables' addresses.
constexpr uint32_t kOutputDitherWord = 12895;
constexpr uint32_t kOutputHelperDitherWord = 12903;
constexpr uint32_t kOutFilterDitherWord = 12583;
constexpr uint32_t kOutFilterClearedWord = 9597;

uint32_t OutputImageOf(uint32_t inFirst, int32_t inIndex)
{
    return inFirst + static_cast<uint32_t>(inIndex);
}

// The graphic EQ channels of the configuration that is built, which the G-filled arrays carry.
int32_t NumberGEQs()
{
    // Keeps the count within the 24 slots: 30 gives 24 and a negative count gives 0.
    return std::clamp(CME_ConfigInfo::sActualConfiguration.mNumGEQs, 0, kMaxGEQs);
}

// The slot count passed on is 24 whatever the configuration; with 8 channels in use, the other 16
// slots are left to the filler.
void AddGEQFilled(CME_BaseArray& ioList, int32_t inFirst, int32_t inFiller)
{
    ioList.AddSplitFilled(kMaxGEQs, NumberGEQs(), inFirst, 1, inFiller, 0);
}

// Routing entries from inFirstIndex on: the ROT indices of inCount consecutive transmit signals.
template <class Enter>
void EnterRun(const Enter& inEnter, int32_t inFirstIndex, int32_t inFirstSignal, int32_t inCount)
{
    // Entry and signal advance together: 411, 3200 and 27 cover entries 411 to 437 with signals
    // 3200 to 3226.
    for (int32_t k = 0; k < inCount; ++k)
        inEnter(inFirstIndex + k, inFirstSignal + k);
}
} // namespace

// Static, because the constructor passes the shell to the base class before this object's own
// members exist.
CME_QELShell& CME_OutputDSP::GetShell()
{
    return CME_KindShell(kOutputCode);
}

void CME_OutputDSP::WriteTablesToImage(uint32_t inImageBase)
{
    CME_DSPTableLoad::WriteTablesToImage(inImageBase);
}

CME_OutputDSP::CME_OutputDSP(int32_t inIndex, int32_t, int32_t inNode, bool inReconnect)
    : CME_DSP({eCME_DSPKind_Output, "Output DSP", OutputImageOf(eCME_Image_Output, inIndex)},
              inNode, GetShell(), inReconnect, kOutputOMR)
{
    CheckIndex(inIndex);
    HostPortDevice& device = CheckOrWriteSignature(inReconnect);
    // Registration needs the device that the signature step returns, and each later use of
    // mImage->Base() needs the registration.
    mImage.emplace(OutputImageOf(eCME_Image_Output, inIndex), kImageBits, device, 0);
    if (!inReconnect)
        WriteTablesToImage(mImage->Base());
    FillSignalLists();
    RegisterSignalLists();
    // The address word, 12895, directly follows the constant table, which ends at word 12894, so
    // that table has no room to grow.
    CME_DSPTableLoad::LoadDitherTable(*this, eCME_DitherPlace_Output, kOutputDitherWord);
    if (!inReconnect)
        EnterRouting();
}

void CME_OutputDSP::FillSignalLists()
{
    mReceiveList.AddRuns(29, 2, 1536);
    mReceiveList.AddValues({7680, 7681});
    mReceiveList.AddValues({7682, 7683});
    mReceiveList.AddFilled(5, 32);
    mReceiveList.AddFilled(27, 3200);
    AddGEQFilled(mReceiveList, 2667, 0);
    mReceiveList.AddValues({608});
    mReceiveList.AddFilled(6, 256);

    mTransmitList.AddValues({64, 65});
    // The adds continue each other: 5 signals from 1536 end at 1540 and the next 24 start at 1541;
    // 3 pairs from 6144 end at 6149 and the next 24 pairs start at 6150.
    mTransmitList.AddRuns(5, 1, 1536);
    mTransmitList.AddRuns(24, 1, 1541);
    mTransmitList.AddRuns(3, 2, 6144);
    mTransmitList.AddRuns(24, 2, 6150);
    // Gives each node four signal numbers of its own: node 3 gets 4108 to 4111.
    mTransmitList.AddFilled(4, 4096 + 4 * GetNode());
    mTransmitList.AddFilled(27, 3200);
    AddGEQFilled(mTransmitList, 2155, 1);
    mTransmitList.AddValues({1122, 1123});
    mTransmitList.AddValues({1120, 1121});
    mTransmitList.AddFilled(27, 5248);
}

void CME_OutputDSP::EnterRouting()
{
    auto enter = [this](int32_t inIndex, int32_t inSignal)
    {
        SetRoutingEntryOfSignal(inIndex, inSignal);
    };
    // Only three of the five signals from 1536 get an entry; 1539 and 1540 are transmitted without
    // one, and entry 3 already belongs to 1541.
    EnterRun(enter, 0, 1536, 3);
    EnterRun(enter, 3, 1541, 24);
    EnterRun(enter, 411, 3200, 27);
    EnterRun(enter, 462, 5248, 27);
    EnterRun(enter, 585, 1122, 2);
    EnterRun(enter, 587, 1120, 2);
    WriteRouting(mImage->Base());
}

CME_QELShell& CME_OutputHelperDSP::GetShell()
{
    return CME_KindShell(kOutputHelperCode);
}

void CME_OutputHelperDSP::WriteTablesToImage(uint32_t inImageBase)
{
    CME_DSPTableLoad::WriteTablesToImage(inImageBase);
}

CME_OutputHelperDSP::CME_OutputHelperDSP(int32_t inIndex, int32_t, int32_t inNode, bool inReconnect)
    : CME_DSP({eCME_DSPKind_OutputHelper, "Output Helper DSP",
               OutputImageOf(eCME_Image_OutputHelper, inIndex)},
              inNode, GetShell(), inReconnect, kOutputOMR)
{
    CheckIndex(inIndex);
    HostPortDevice& device = CheckOrWriteSignature(inReconnect);
    mImage.emplace(OutputImageOf(eCME_Image_OutputHelper, inIndex), kImageBits, device, 0);
    if (!inReconnect)
        WriteTablesToImage(mImage->Base());
    FillSignalLists();
    RegisterSignalLists();
    // Unlike the output DSP's load, this one throws out of the constructor when image word 12903
    // holds zero.
    CME_DSPTableLoad::LoadDitherTable(*this, eCME_DitherPlace_OutputHelper,
                                      kOutputHelperDitherWord);
    if (!inReconnect)
        EnterRouting();
}

void CME_OutputHelperDSP::FillSignalLists()
{
    mReceiveList.AddRuns(29, 2, 1536);
    // These 27 pairs are the 3 and the 24 pairs that the output DSP transmits as two arrays.
    mReceiveList.AddRuns(27, 2, 6144);
    mReceiveList.AddFilled(5, 32);
    mReceiveList.AddFilled(24, 3227);
    mReceiveList.Add(8);
    mReceiveList.Add(8);
    AddGEQFilled(mReceiveList, 2667, 0);
    mReceiveList.AddFilled(6, 256);

    mTransmitList.AddValues({64, 65});
    mTransmitList.AddRuns(8, 1, 7168);
    mTransmitList.AddRuns(16, 1, 7176);
    mTransmitList.AddFilled(24, 3227);
    AddGEQFilled(mTransmitList, 2155, 1);
    mTransmitList.AddValues({7680, 7681});
    mTransmitList.AddValues({7682, 7683});
    mTransmitList.AddFilled(24, 5275);
    mTransmitList.AddFilled(4, 4096 + 4 * GetNode());
}

void CME_OutputHelperDSP::EnterRouting()
{
    auto enter = [this](int32_t inIndex, int32_t inSignal)
    {
        SetRoutingEntryOfSignal(inIndex, inSignal);
    };
    // The helper's ranges fit between the output DSP's: 438 to 461 follow its 411 to 437, and 489
    // to 512 follow its 462 to 488.
    EnterRun(enter, 438, 3227, 24);
    EnterRun(enter, 513, 7168, 8);
    EnterRun(enter, 521, 7176, 16);
    EnterRun(enter, 489, 5275, 24);
    WriteRouting(mImage->Base());
}

CME_QELShell& CME_OutFilterDSP::GetShell()
{
    return CME_KindShell(kOutFilterCode);
}

CME_OutFilterDSP::CME_OutFilterDSP(int32_t inIndex, int32_t, int32_t inNode, bool inReconnect)
    : CME_DSP({eCME_DSPKind_OutFilter, "Graphic EQ DSP",
               OutputImageOf(eCME_Image_OutputFilter, inIndex)},
              inNode, GetShell(), inReconnect, kOutputOMR),
      mIndex(inIndex)
{
    CheckIndex(inIndex);
    HostPortDevice& device = CheckOrWriteSignature(inReconnect);
    mImage.emplace(OutputImageOf(eCME_Image_OutputFilter, inIndex), kImageBits, device, 0);
    if (!inReconnect)
    {
        // Done on a fresh start only, so after a reconnect the DSP goes on with the table and seed
        // it has.
        CME_DSPTableLoad::LoadDitherTable(*this, eCME_DitherPlace_Image, kOutFilterDitherWord);
        WriteImageWord(kOutFilterClearedWord, 0);
    }
    FillSignalLists();
    RegisterSignalLists();
    if (!inReconnect)
        EnterRouting();
}

void CME_OutFilterDSP::FillSignalLists()
{
    // The second DSP, with index 1, has first = 8: it receives 2187 to 2194 and 2163 to 2170, and
    // sends 2699 to 2706 and 2675 to 2682.
    const int32_t first = 8 * mIndex;
    mReceiveList.AddFilled(5, 32);
    mReceiveList.AddFilled(8, 2179 + first);
    mReceiveList.AddFilled(8, 2155 + first);

    mTransmitList.AddValues({64, 65});
    mTransmitList.AddFilled(4, 4096 + 4 * GetNode());
    mTransmitList.AddFilled(8, 2691 + first);
    mTransmitList.AddFilled(8, 2667 + first);
    // Takes no offset, so each graphic EQ DSP lists the same eight signals.
    mTransmitList.AddFilled(8, 1546);
}

void CME_OutFilterDSP::EnterRouting()
{
    const int32_t first = 8 * mIndex;
    for (int32_t k = 0; k < 8; ++k)
    {
        // ROTIndex is given an array's position in the transmit list, counted from zero: 2 is the
        // block from 2691 and 4 the one from 1546. Reordering the adds in FillSignalLists would
        // route other signals. Index 1 fills entries 545 to 552 and 569 to 576.
        SetRoutingEntry(537 + first + k, mTransmitList.ROTIndex(2, k));
        SetRoutingEntry(561 + first + k, mTransmitList.ROTIndex(4, k));
    }
    WriteRouting(mImage->Base());
}
