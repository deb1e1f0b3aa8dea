// The simulated driver library's side in the calling process: the mapping of the cards, the
// handles that the process holds (one record per DSP, card and peripheral position, made when the
// driver starts and kept until the process ends), the standard shell, and the registered clients.
#pragma once

#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/Plt_QEL.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

struct QelCard
{
    uint32_t mIndex;
};

struct QelPeripheral
{
    uint32_t mNode;
};

class Plt_QELProcess
{
public:
    static Plt_QELProcess& Get();

    // Maps the cards and makes the handles, once; later calls answer as the first did.
    QelStatus Start();
    bool Started() const { return mStarted.load(std::memory_order_acquire); }
    const Plt_DSPSimBlock& Block() const { return mBlock; }

    // The index of a handle of this process; -1 when it is none.
    int32_t Index(const QelDSP* inDSP) const;
    int32_t Index(const QelCard* inCard) const;
    int32_t Index(const QelPeripheral* inPeripheral) const;
    QelDSP* DSP(uint32_t inIndex) { return &mDSPs[inIndex]; }
    QelCard* Card(uint32_t inIndex) { return &mCards[inIndex]; }
    QelPeripheral* const* PeripheralList() const { return mPeripheralList.data(); }

    QelShellRecord* StandardShell() { return &mStandardShell; }
    // Under the block's lock: points the record's shell at what the DSP runs as this process
    // sees it (a shell of this process stays).
    void SeeShell(uint32_t inIndex);
    // A custom shell of this process with its own override lookup.
    bool IsOwnShell(const QelShellRecord* inShell) const;

    QelStatus Register(QelClientRecord* inClient);
    QelStatus Unregister(QelClientRecord* inClient);
    bool IsRegistered(const QelClientRecord* inClient);
    // A record that stands for the owner of a DSP owned by another process, named after it.
    QelClientRecord* OtherClient(uint32_t inIndex, const char* inName);

private:
    Plt_QELProcess();

    std::mutex mStartLock;
    std::atomic<bool> mStarted{false};
    QelStatus mStartStatus = eQelErrNotInitialised;
    Plt_DSPSimBlock mBlock;
    std::unique_ptr<QelDSP[]> mDSPs;
    std::unique_ptr<QelCard[]> mCards;
    std::unique_ptr<QelPeripheral[]> mPeripherals;
    std::vector<QelPeripheral*> mPeripheralList; // ended by null
    uint32_t mCardCount = 0;
    uint32_t mDSPCount = 0;
    QelShellRecord mStandardShell{};
    QelShellRecord mOtherShell{}; // stands for a custom shell that another process loaded

    std::mutex mClientLock;
    std::vector<QelClientRecord*> mClients;
    std::unique_ptr<QelClientRecord[]> mOtherClients;
};

// Runs a call that concerns one DSP: checks that the driver runs and the handle is one of ours,
// takes the block's lock, answers an injected status, else runs inBody(block, index, DSP state).
template <class Body> QelStatus Plt_QELWithDSP(EPlt_DSPSimCall inCall, QelDSP* inDSP, Body inBody)
{
    Plt_QELProcess& process = Plt_QELProcess::Get();
    if (!process.Started())
        return eQelErrNotInitialised;
    const int32_t index = process.Index(inDSP);
    if (index < 0)
        return eQelErrBadHandle;
    const Plt_DSPSimBlock& block = process.Block();
    Plt_DSPSimBlock::Lock lock(block);
    Plt_DSPSimDSP& dsp = block.DSP(static_cast<uint32_t>(index));
    QelStatus status = eQelNoErr;
    if (block.Injected(inCall, static_cast<int32_t>(dsp.mNode), status))
        return status;
    return inBody(block, static_cast<uint32_t>(index), dsp);
}

// The same for a call without a DSP, at a node (-1: none).
template <class Body>
QelStatus Plt_QELWithDriver(EPlt_DSPSimCall inCall, int32_t inNode, Body inBody)
{
    Plt_QELProcess& process = Plt_QELProcess::Get();
    if (!process.Started())
        return eQelErrNotInitialised;
    const Plt_DSPSimBlock& block = process.Block();
    Plt_DSPSimBlock::Lock lock(block);
    QelStatus status = eQelNoErr;
    if (block.Injected(inCall, inNode, status))
        return status;
    return inBody(block);
}

#define QEL_EXPORT extern "C" __attribute__((visibility("default")))
