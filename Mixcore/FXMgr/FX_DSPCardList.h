// The DSP cards as the console shows their use: which DSPs the console's mix engine holds, which
// the plug-in host runs plug-ins on, how loaded each is and which are reserved. Built once per
// process from the DSP driver library, then kept up to date from the host's card information.
#pragma once

#include "Mixcore/FXMgr/FX_Card.h"
#include "Platform/Plt_QEL.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IPC_MessageBase;
class IPC_MessageClass_DSPCardInfo;

// Posts a message to the plug-in host; whether it was written.
using FX_PostToHost = std::function<bool(IPC_MessageBase&)>;

// The calls of the DSP driver library that the list makes; by default the library's own.
struct FX_DSPLibrary
{
    QelStatus (*mGetPartition)(int32_t*) = &Kuv_TDM2_GetPartition;
    QelStatus (*mGetCardList)(QelCard**) = &GetCardList;
    QelStatus (*mGetNextCard)(QelCard**) = &QelGetNextCard;
    QelStatus (*mGetNumDSPsOnCard)(QelCard*, uint32_t*) = &QelGetNumDSPsOnCard;
    QelStatus (*mGetFirstDSPOnCard)(QelCard*, QelDSP**) = &QelGetFirstDSPOnCard;
    QelStatus (*mGetNextDSP)(QelDSP**) = &QelGetNextDSP;
    QelStatus (*mGetNodeNumber)(QelDSP*, int32_t*) = &Kuv_TDM2_GetNodeNumber;
    QelStatus (*mGetDSPClient)(QelDSP*, QelClientRecord**) = &QelGetDSPClient;
    QelStatus (*mGetDSPCodeInfo)(QelDSP*, uint16_t, void*) = &GetDSPCodeInfo;
};

class FX_DSPCardList : public std::vector<std::unique_ptr<FX_Card>>
{
public:
    explicit FX_DSPCardList(const FX_DSPLibrary& inLibrary = FX_DSPLibrary());

    // Asks the host for its card information.
    static bool RequestCardInfo(const FX_PostToHost& inPost);
    // The host's card information; true when anything changed.
    bool Update(const IPC_MessageClass_DSPCardInfo& inMessage);
    // Reserves (or frees) DSP n of card c, both counted from 1.
    bool ReserveDSP(bool inReserve, int32_t inCard, int32_t inDSP,
                    const FX_PostToHost& inPost) const;

private:
    // The console's own DSPs, once per process; false after a failing library call.
    bool BuildFromLibrary(int32_t inPartition);
    FX_Card& CardAt(size_t inIndex, bool& ioChanged);

    FX_DSPLibrary mLibrary;
    bool mBuilt = false;
};
