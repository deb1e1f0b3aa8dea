// The mix engine's view of the TDM2 bus: which DSP sits at which bus node, and the changes of bus
// connections, collected per node inside change brackets and handed to the driver library node by
// node when the outermost bracket closes.
//
// One object per run, made on first use (it asks the library for every DSP's node then); the
// manager's teardown deletes it and a later use makes a new one. Requests are queued and applied
// on the thread that builds and changes the mix engine; the node maps may be read from any thread
// once made. Failed checks are reported through LST_Assert and throw CLSTException; a node whose
// connections the library cannot prepare throws ECME_ManagerError.
#pragma once

#include "Platform/Plt_QEL.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class CME_TDM2
{
public:
    enum ERequest : int32_t
    {
        eRequest_TxMemToSlot = 0,
        eRequest_TxInputToSlot = 1,
        eRequest_RxSlotToMem = 2,
        eRequest_RxSlotToTrash = 3,
        eRequest_MapWrites = 4,
        eRequest_MapReads = 5,
    };
    // {kind, node, direction or ROT index, slot or location, location or I/O slot, flag}.
    struct Request
    {
        std::array<int32_t, 6> mPart;
    };

    static CME_TDM2& GetInstance();
    static void DeleteInstance();

    QelDSP* GetDSP(int32_t inNode) const;
    int32_t GetNode(QelDSP* inDSP) const;
    int32_t GetNumberNodes() const { return static_cast<int32_t>(mNode2DSPMap.size()); }

    // The queue operations: only inside a bracket, at a node below the number of nodes.
    // Direction +1 forward (towards higher nodes), -1 reverse.
    void TxMemToSlot(int32_t inNode, int32_t inLocation, int32_t inSlot, int32_t inDirection,
                     bool inMemOrInput);
    void TxInputToSlot(int32_t inNode, int32_t inSlot, int32_t inDirection);
    void RxSlotToMem(int32_t inNode, int32_t inLocation, int32_t inSlot, int32_t inDirection);
    void RxSlotToTrash(int32_t inNode, int32_t inSlot, int32_t inDirection);
    void MapWrites(int32_t inNode, int32_t inROTIndex, int32_t inLocation);
    void MapReads(int32_t inNode, int32_t inROTIndex, int32_t inLocation);
    // Every node strictly between the two passes the slot on, in the direction of travel.
    void PassThrough(int32_t inFromNode, int32_t inToNode, int32_t inSlot);

    // Opens (inBegin) or closes a change bracket. When the outermost closes, the queued requests
    // are applied unless that close keeps them unapplied; either way they are dropped after.
    void Prepare(bool inBegin, bool inKeepUnapplied);
    // The requests queued so far at a node (none outside a bracket).
    const std::vector<Request>& GetRequests(int32_t inNode) const;
    static int32_t GetPrepCount() { return sPrepCount; }

    // A bracket for a scope; its close keeps the requests unapplied when asked to.
    class Bracket
    {
    public:
        explicit Bracket(bool inKeepUnapplied = false);
        ~Bracket() noexcept(false);
        Bracket(const Bracket&) = delete;
        Bracket& operator=(const Bracket&) = delete;

    private:
        bool mKeepUnapplied;
        int mExceptions; // in flight when the bracket opened
    };

private:
    CME_TDM2();

    void Queue(int32_t inNode, const Request& inRequest);
    void Apply();
    static void Run(const Request& inRequest);

    std::map<int32_t, QelDSP*> mNode2DSPMap;
    std::map<QelDSP*, int32_t> mDSP2NodeMap;
    std::vector<std::vector<Request>> mRequests;
    static int32_t sPrepCount;
};
