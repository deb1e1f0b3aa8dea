/*
 * Gives ports to the master positions that direct outputs use and takes them back once no output
 * uses them. An update collects the used positions from the output users, moves ports between the
 * two port arrays and their pools, then sends both arrays as maps of 24-bit words. Reading goes
 * the other way: the maps are fetched and the pools derived from them. Each array and its pool
 * belong together, so a port that enters or leaves an array must leave or enter the pool as well.
 */
#include "Mixcore/Link/COutputPortMaps.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

#include <algorithm>

namespace
{
constexpr uint32_t cSummingMapBit = 309504;
constexpr uint32_t cMtxPQMapBit = 309696;
constexpr int32_t cNumberOutputs = 160;

uint32_t SummingMapAddress()
{
    return CME_ImageAddress(eDSPImageUpperByte_Output, cSummingMapBit);
}

uint32_t MtxPQMapAddress()
{
    return CME_ImageAddress(eDSPImageUpperByte_OutputHelper, cMtxPQMapBit);
}

// Every number below inSize that no position holds, ascending.
void RebuildPool(const int32_t* inPorts, int32_t inSize, std::deque<int32_t>& outPool)
{
    std::vector<bool> used(static_cast<size_t>(inSize), false);
    // Positions without a port hold -1, which the range check keeps from being used as an index.
    // With ports {2, -1, 0, -1} the numbers 2 and 0 are marked and the pool becomes {1, 3}.
    for (int32_t i = 0; i < inSize; ++i)
        if (inPorts[i] >= 0 && inPorts[i] < inSize)
            used[static_cast<size_t>(inPorts[i])] = true;
    outPool.clear();
    for (int32_t port = 0; port < inSize; ++port)
        if (!used[static_cast<size_t>(port)])
            outPool.push_back(port);
}

// Frees the ports of positions no longer used, then gives ports to used positions without one.
void Reassign(const std::vector<bool>& inUsed, int32_t* ioPorts, std::deque<int32_t>& mPool)
{
    const auto count = static_cast<int32_t>(inUsed.size());
    // Freeing comes first so that a port given up here can be handed out again in the same call.
    // With ports {0, 1, -1}, pool {2} and positions 1 and 2 used, port 0 joins the back of the
    // pool and position 2 then takes port 2, leaving {0}.
    for (int32_t i = 0; i < count; ++i)
        if (ioPorts[i] >= 0 && !inUsed[static_cast<size_t>(i)])
        {
            mPool.push_back(ioPorts[i]);
            ioPorts[i] = -1;
        }
    // A used position that already has a port is passed over, so a running direct output keeps its
    // port when others change.
    for (int32_t i = 0; i < count; ++i)
        if (inUsed[static_cast<size_t>(i)] && ioPorts[i] < 0 && Cmn_VERIFY(mPool.size() > 0))
        {
            ioPorts[i] = mPool.front();
            mPool.pop_front();
        }
}

void ReadMap(uint32_t inAddress, int32_t inCount, int32_t* outPorts, bool inSumming)
{
    CME_ImageTypes::ReadImageBlock(inAddress, 24 * static_cast<uint32_t>(inCount));
    for (int32_t i = 0; i < inCount; ++i)
    {
        // The map holds port + 1, with 0 for no port: word 8 gives port 7 and word 0 gives -1,
        // which is why -1 passes the lower check.
        const int32_t portIndex = static_cast<int32_t>(CME_ImageTypes::ReadImageField(
                                      inAddress + 24 * static_cast<uint32_t>(i), 24, true, true)) -
                                  1;
        // A word outside the map's range is reported and taken as no port, so it cannot later
        // serve as a port number.
        const bool inRange = Cmn_VERIFY(portIndex >= -1) &&
                             (inSumming ? Cmn_VERIFY(portIndex < eMI_NumMasterSummingBuses)
                                        : Cmn_VERIFY(portIndex < eMI_NumMasterMtxPQBuses));
        outPorts[i] = inRange ? portIndex : -1;
    }
}
} // namespace

COutputPortMaps::COutputPortMaps()
{
    std::fill(std::begin(mSummingPorts), std::end(mSummingPorts), -1);
    std::fill(std::begin(mMtxPQPorts), std::end(mMtxPQPorts), -1);
    // The pools are built after the fill, when no position holds a port, so they start with every
    // port in ascending order.
    RebuildPool(mSummingPorts, eMI_NumMasterSummingBuses, mSummingPool);
    RebuildPool(mMtxPQPorts, eMI_NumMasterMtxPQBuses, mMtxPQPool);
}

int32_t COutputPortMaps::GetDirectOutPort(int32_t inPosition, int32_t dspTypeIndex) const
{
    const auto stripIndex = static_cast<uint32_t>(inPosition);
    const int32_t index = inPosition;
    if (!Cmn_VERIFY((dspTypeIndex == eMI_OutputDSPType) ||
                    (dspTypeIndex == eMI_OutputHelperDSPType)) ||
        !Cmn_VERIFY(stripIndex < eMI_NumMstrChans) || !Cmn_VERIFY(index >= 0))
        return -1;
    // A valid position past the end of the chosen map simply has no port, and this is not
    // reported.
    if (dspTypeIndex == eMI_OutputDSPType)
        return index < eMI_NumMasterSummingBuses ? mSummingPorts[index] : -1;
    return index < eMI_NumMasterMtxPQBuses ? mMtxPQPorts[index] : -1;
}

void COutputPortMaps::UpdateOutputPorts(const DM_OutputUser* inOutputs)
{
    std::vector<bool> summingUsed(eMI_NumMasterSummingBuses, false);
    std::vector<bool> mtxPQUsed(eMI_NumMasterMtxPQBuses, false);
    // The caller's array must hold at least cNumberOutputs entries.
    for (int32_t i = 0; i < cNumberOutputs; ++i)
    {
        const DM_OutputUser& user = inOutputs[i];
        if (user.GetUserType() != eOutputUserType_DirectOutput)
            continue;
        const DM_StripType strip = user.GetStripType();
        if (!strip.IsAnAudioMaster())
            continue;
        const bool mtxPQ =
            strip.GetType() == eStripType_Output_Matrix || strip.GetType() == eStripType_Output_ZK;
        // A raw word with bit 0x8000 clear means the position after the strip's own: a strip at
        // position 4 marks 4 with the bit set and 5 with it clear.
        const int32_t masterIndex =
            CME_GetStripPosition(strip, CME_GetNumberSides(strip),
                                 DM_IF_StripConfiguration::CurrentBusConfigMode())
                .mPosition +
            ((user.GetRaw() & 0x8000) == 0 ? 1 : 0);
        if (!Cmn_VERIFY(masterIndex >= 0) || !Cmn_VERIFY(masterIndex < eMI_NumMstrChans))
            continue;
        std::vector<bool>& used = mtxPQ ? mtxPQUsed : summingUsed;
        if (masterIndex < static_cast<int32_t>(used.size()))
            used[static_cast<size_t>(masterIndex)] = true;
    }
    Reassign(summingUsed, mSummingPorts, mSummingPool);
    Reassign(mtxPQUsed, mMtxPQPorts, mMtxPQPool);
    SendOutputPortMaps();
}

void COutputPortMaps::SendOutputPortMaps()
{
    // The words are first put into the local image, then each map goes out as one block. The + 1
    // turns "no port" (-1) into 0.
    for (int32_t i = 0; i < eMI_NumMasterSummingBuses; ++i)
        CME_ImageTypes::WriteImageField(SummingMapAddress() + 24 * static_cast<uint32_t>(i), 24,
                                        true, static_cast<uint32_t>(mSummingPorts[i] + 1));
    for (int32_t i = 0; i < eMI_NumMasterMtxPQBuses; ++i)
        CME_ImageTypes::WriteImageField(MtxPQMapAddress() + 24 * static_cast<uint32_t>(i), 24, true,
                                        static_cast<uint32_t>(mMtxPQPorts[i] + 1));
    CME_ImageTypes::WriteImageBlock(SummingMapAddress(), 24 * eMI_NumMasterSummingBuses);
    CME_ImageTypes::WriteImageBlock(MtxPQMapAddress(), 24 * eMI_NumMasterMtxPQBuses);
}

void COutputPortMaps::ReadOutputPortMaps()
{
    ReadMap(SummingMapAddress(), eMI_NumMasterSummingBuses, mSummingPorts, true);
    ReadMap(MtxPQMapAddress(), eMI_NumMasterMtxPQBuses, mMtxPQPorts, false);
    // The pools must follow the reads, since they are worked out from the ports just stored.
    RebuildPool(mSummingPorts, eMI_NumMasterSummingBuses, mSummingPool);
    RebuildPool(mMtxPQPorts, eMI_NumMasterMtxPQBuses, mMtxPQPool);
}

COutputPortMaps& GetOutputPortMaps()
{
    static COutputPortMaps sMaps;
    return sMaps;
}
