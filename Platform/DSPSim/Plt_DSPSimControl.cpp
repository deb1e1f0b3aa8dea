/*
 * Changes the state held in a Plt_DSPSimBlock, in its header or in one DSP's record, so that the
 * simulated cards misbehave or show given values on demand. Node numbers are checked before the
 * block's lock is taken, so a wrong node changes nothing, and the lock is then held until the
 * change is complete. Operations on one DSP also log an injected event with their arguments, while
 * those on the header (statuses, driver flags, snakes, hub PROMs) log nothing themselves. Words
 * for a DSP's memory or for the host go through Plt_DSPSimMemory and Plt_DSPSimPort.
 */
#include "Platform/DSPSim/Plt_DSPSimControl.h"

#include "Platform/DSPSim/Plt_DSPSimMemory.h"

#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/DSPSim/Plt_DSPSimHub.h"
#include "Platform/DSPSim/Plt_DSPSimPort.h"
#include "Platform/DSPSim/Plt_DSPSimSnake.h"

#include <algorithm>
#include <atomic>

namespace
{
// The word count has the low 6 bits of a packet's header, so 63 is the largest it can state.
constexpr uint32_t kMaxPacketWords = 63;

// Nodes run from 0 to the DSP count less 1: with 20 DSPs, 19 is the last. Status accepts -1 as
// "any node" and so tests for it before it calls this.
bool ValidNode(const Plt_DSPSimBlock& inBlock, int32_t inNode)
{
    return inNode >= 0 && static_cast<uint32_t>(inNode) < inBlock.DSPCount();
}

std::string NoNode(int32_t inNode)
{
    return "no DSP at node " + std::to_string(inNode);
}
} // namespace

std::string Plt_DSPSimControl::Stall(const Plt_DSPSimBlock& inBlock, int32_t inNode, bool inOn)
{
    if (!ValidNode(inBlock, inNode))
        return NoNode(inNode);
    Plt_DSPSimBlock::Lock lock(inBlock);
    Plt_DSPSimDSP& dsp = inBlock.DSP(inNode);
    dsp.mStalled = inOn;
    inBlock.Log(dsp, ePlt_DSPSimEvent_Injected, {ePlt_DSPSimInjected_Stall, inOn});
    // Drained after the flag has changed, so that a release lets the waiting words through at
    // once. The event is logged first and so stands ahead of whatever the drain logs.
    Plt_DSPSimPort::Drain(inBlock, inNode);
    return {};
}

std::string Plt_DSPSimControl::DropReplies(const Plt_DSPSimBlock& inBlock, int32_t inNode,
                                           uint32_t inCount)
{
    if (!ValidNode(inBlock, inNode))
        return NoNode(inNode);
    Plt_DSPSimBlock::Lock lock(inBlock);
    Plt_DSPSimDSP& dsp = inBlock.DSP(inNode);
    // Replaces what is left of an earlier count and does not add to it, so 0 ends the dropping.
    dsp.mDropReplies = inCount;
    inBlock.Log(dsp, ePlt_DSPSimEvent_Injected,
                {ePlt_DSPSimInjected_DropReplies, static_cast<int32_t>(inCount)});
    return {};
}

std::string Plt_DSPSimControl::ResetPin(const Plt_DSPSimBlock& inBlock, int32_t inNode,
                                        int32_t inPin, bool inOn)
{
    if (!ValidNode(inBlock, inNode))
        return NoNode(inNode);
    // Checked before the choice below, which would take any number but 1 for the second pin. The
    // two pins are kept apart: releasing one leaves the other as it was.
    if (inPin != 1 && inPin != 2)
        return "a DSP has reset pins 1 and 2";
    Plt_DSPSimBlock::Lock lock(inBlock);
    Plt_DSPSimDSP& dsp = inBlock.DSP(inNode);
    (inPin == 1 ? dsp.mResetPin : dsp.mSecondResetPin) = inOn;
    inBlock.Log(dsp, ePlt_DSPSimEvent_Injected, {ePlt_DSPSimInjected_ResetPin, inPin, inOn});
    Plt_DSPSimPort::Drain(inBlock, inNode);
    return {};
}

std::string Plt_DSPSimControl::Meter(const Plt_DSPSimBlock& inBlock, int32_t inNode,
                                     uint32_t inSpace, uint32_t inWord,
                                     const std::vector<uint32_t>& inValues)
{
    if (!ValidNode(inBlock, inNode))
        return NoNode(inNode);
    // The start is tested before it is subtracted, since the unsigned difference would wrap for a
    // start past the end. With 16384 words to a space, four values at word 16380 just fit and five
    // are refused. An empty list is accepted even at word 16384, where it writes nothing.
    if (inSpace >= Plt_DSPSim::kImageSpaces || inWord > Plt_DSPSim::kImageWords ||
        inValues.size() > Plt_DSPSim::kImageWords - inWord)
        return "image words lie in spaces 0 and 1, words 0 to 16383";
    Plt_DSPSimBlock::Lock lock(inBlock);
    Plt_DSPSimDSP& dsp = inBlock.DSP(inNode);
    // Image words are 24 bits wide; higher bits of a value are dropped without an error.
    for (size_t i = 0; i < inValues.size(); ++i)
        dsp.mImage[inSpace][inWord + i] = inValues[i] & 0xFFFFFF;
    inBlock.Log(dsp, ePlt_DSPSimEvent_Injected,
                {ePlt_DSPSimInjected_Meter, static_cast<int32_t>(inSpace),
                 static_cast<int32_t>(inWord), static_cast<int32_t>(inValues.size())});
    return {};
}

std::string Plt_DSPSimControl::Memory(const Plt_DSPSimBlock& inBlock, int32_t inNode,
                                      uint32_t inSpace, uint32_t inAddress,
                                      const std::vector<uint32_t>& inValues)
{
    if (!ValidNode(inBlock, inNode))
        return NoNode(inNode);
    if (inSpace > ePlt_DSPSimSpace_P)
        return "memory words lie in the spaces X, Y and P";
    Plt_DSPSimBlock::Lock lock(inBlock);
    Plt_DSPSimDSP& dsp = inBlock.DSP(inNode);
    // The values go to Write as they are, without the 24-bit mask that Meter applies. Write
    // answers false when it has no room left, which ends the operation.
    for (size_t i = 0; i < inValues.size(); ++i)
        if (!Plt_DSPSimMemory::Write(inBlock, static_cast<uint32_t>(inNode), inSpace,
                                     inAddress + static_cast<uint32_t>(i), inValues[i]))
            return "the simulated memory is full";
    inBlock.Log(dsp, ePlt_DSPSimEvent_Injected,
                {ePlt_DSPSimInjected_Memory, static_cast<int32_t>(inSpace),
                 static_cast<int32_t>(inAddress), static_cast<int32_t>(inValues.size())});
    return {};
}

std::string Plt_DSPSimControl::Frame(const Plt_DSPSimBlock& inBlock, int32_t inNode, uint32_t inTag,
                                     uint32_t inIdentifier, const std::vector<uint32_t>& inValues)
{
    if (!ValidNode(inBlock, inNode))
        return NoNode(inNode);
    if (inTag > 14 || inIdentifier > 63)
        return "a frame goes on a receive tag 0 to 14, with an identifier 0 to 63";
    // The first packet has room for 61 values after its two leading words, each later one for 63,
    // and the division rounds up. So 61 values make 1 packet, 62 make 2, 124 still make 2 and 125
    // make 3. The small case is separate because the unsigned subtraction would wrap below 61
    // values.
    const size_t packets =
        inValues.size() <= kMaxPacketWords - 2
            ? 1
            : 1 + (inValues.size() - (kMaxPacketWords - 2) + kMaxPacketWords - 1) / kMaxPacketWords;
    // The sequence number has 8 bits of the header, 12 to 19; a 257th packet would carry into the
    // tag.
    if (packets > 256)
        return "a frame has at most 256 packets";
    Plt_DSPSimBlock::Lock lock(inBlock);
    Plt_DSPSimDSP& dsp = inBlock.DSP(inNode);
    inBlock.Log(dsp, ePlt_DSPSimEvent_Injected,
                {ePlt_DSPSimInjected_Frame, static_cast<int32_t>(inTag),
                 static_cast<int32_t>(inIdentifier), static_cast<int32_t>(inValues.size())});
    size_t next = 0;
    for (uint32_t sequence = 0; sequence < packets; ++sequence)
    {
        std::vector<uint32_t> words;
        // These two words count towards the packet's 63. They also mean that a frame without
        // values is still sent, as one packet of two words.
        if (sequence == 0)
            words = {0, 0};
        while (words.size() < kMaxPacketWords && next < inValues.size())
            words.push_back(inValues[next++] & 0xFFFF);
        // The tag starts at bit 20, the sequence at bit 12, the identifier at bit 6 and the word
        // count at bit 0. Tag 3, sequence 1, identifier 5 and 10 words give 0x30114A. The range
        // checks above keep each field from spilling into the next.
        const uint32_t header = (inTag << 20) | (sequence << 12) | (inIdentifier << 6) |
                                static_cast<uint32_t>(words.size());
        if (!Plt_DSPSimPort::QueueForHost(inBlock, inNode, header, words.data(),
                                          static_cast<uint32_t>(words.size())))
            return "the host's queue of node " + std::to_string(inNode) + " is full";
    }
    return {};
}

std::string Plt_DSPSimControl::Status(const Plt_DSPSimBlock& inBlock, EPlt_DSPSimCall inCall,
                                      int16_t inStatus, int32_t inNode, uint32_t inCount)
{
    if (inNode != -1 && !ValidNode(inBlock, inNode))
        return NoNode(inNode);
    // Status 0 marks a slot of mInjections as free, so an injection with it would take no slot and
    // the next one would overwrite it.
    if (inStatus == eQelNoErr)
        return "an injected status is not 0";
    Plt_DSPSimBlock::Lock lock(inBlock);
    Plt_DSPSimHeader& header = inBlock.Header();
    auto free =
        std::find_if(std::begin(header.mInjections), std::end(header.mInjections),
                     [](const Plt_DSPSimInjection& inOne) { return inOne.mStatus == eQelNoErr; });
    if (free == std::end(header.mInjections))
        return "at most 16 statuses are injected at once";
    *free = Plt_DSPSimInjection{inCall, inStatus, inNode, static_cast<int32_t>(inCount)};
    // Counted only after the slot is filled, so that an injection is in place by the time the
    // count includes it.
    std::atomic_ref<uint32_t>(header.mInjectionCount).fetch_add(1);
    return {};
}

void Plt_DSPSimControl::ClearStatuses(const Plt_DSPSimBlock& inBlock)
{
    // Slots and count are cleared under one lock, so that no Status call can fill a slot between
    // the two and lose its count.
    Plt_DSPSimBlock::Lock lock(inBlock);
    Plt_DSPSimHeader& header = inBlock.Header();
    std::fill(std::begin(header.mInjections), std::end(header.mInjections), Plt_DSPSimInjection{});
    std::atomic_ref<uint32_t>(header.mInjectionCount).store(0);
}

std::string Plt_DSPSimControl::DriverFlag(const Plt_DSPSimBlock& inBlock, int32_t inFlag,
                                          uint8_t inValue)
{
    // -1 selects the unclean-stop flag and 0 to 2 index mFault, so this check also keeps the index
    // within the array.
    if (inFlag < -1 || inFlag > 2)
        return "the driver has fault flags 0 to 2 and the unclean-stop flag";
    Plt_DSPSimBlock::Lock lock(inBlock);
    Plt_DSPSimHeader& header = inBlock.Header();
    (inFlag < 0 ? header.mUncleanStop : header.mFault[inFlag]) = inValue;
    return {};
}

std::string Plt_DSPSimControl::HubProm(const Plt_DSPSimBlock& inBlock, int32_t inHub,
                                       const std::string& inWhat,
                                       const std::vector<uint32_t>& inValues)
{
    if (inHub < 0 || inHub > 1)
        return "the hubs are A and B";
    // Only "flip" takes a value, and exactly one, which is why inValues[0] can be read below. An
    // unknown word without values passes here and is refused by the last branch.
    if (inValues.size() != (inWhat == "flip" ? 1u : 0u))
        return inWhat == "flip" ? "flip takes the address of a byte" : inWhat + " takes no value";
    Plt_DSPSimBlock::Lock lock(inBlock);
    Plt_DSPSimHubProm& prom = inBlock.Header().mHubProms[inHub];
    if (inWhat == "present")
        Plt_DSPSimHub::MakePresent(prom);
    else if (inWhat == "absent")
        prom.mPresent = 0;
    else if (inWhat == "flip" && inValues[0] < Plt_DSPSim::kHubPromBytes)
        prom.mFlipAddress = inValues[0];
    else if (inWhat == "flip")
        return "a PROM address is below 0x20000";
    else
        return "a hub's PROM is present or absent, or takes flip ADDRESS, not " + inWhat;
    return {};
}

std::string Plt_DSPSimControl::DescribeHubProm(const Plt_DSPSimBlock& inBlock, int32_t inHub,
                                               std::vector<uint8_t>* outBytes)
{
    Plt_DSPSimBlock::Lock lock(inBlock);
    const Plt_DSPSimHubProm& prom = inBlock.Header().mHubProms[inHub];
    if (!prom.mPresent)
        return std::string("hub ") + char('A' + inHub) + ": no PROM\n";
    // Searches from the end for the last byte that is not erased. If that is at address 9, 10
    // bytes count as used, erased ones before it included; a fully erased PROM gives 0. Bytes of
    // 0xFF stored at the very end cannot be told from erased ones.
    const auto end = std::find_if(std::rbegin(prom.mBytes), std::rend(prom.mBytes),
                                  [](uint8_t inByte) { return inByte != 0xFF; });
    // Left untouched when there is no PROM, since that case has returned already.
    if (outBytes)
        outBytes->assign(std::begin(prom.mBytes), std::end(prom.mBytes));
    return std::string("hub ") + char('A' + inHub) + ": PROM of " +
           std::to_string(Plt_DSPSim::kHubPromBytes) + " bytes, " +
           std::to_string(std::rend(prom.mBytes) - end) + " used, " + std::to_string(prom.mErases) +
           " erases, " + std::to_string(prom.mPrograms) + " pages programmed\n";
}

std::string Plt_DSPSimControl::Snake(const Plt_DSPSimBlock& inBlock, int32_t inSnake,
                                     const std::string& inWhat,
                                     const std::vector<uint32_t>& inValues)
{
    if (inSnake < 0 || inSnake > 1)
        return "the snakes are A and B";
    // The copies below take as many values as they are given, so this exact count is what keeps
    // them within the link's arrays. An unknown word expects 0 values and is refused at the end.
    const size_t count = inWhat == "status"                            ? 3
                         : inWhat == "errors" || inWhat == "revisions" ? 2
                                                                       : 0;
    if (inValues.size() != count)
        return inWhat + " takes " + std::to_string(count) + " values";
    Plt_DSPSimBlock::Lock lock(inBlock);
    Plt_DSPSimSnakeLink& link = inBlock.Header().mSnakes[inSnake];
    if (inWhat == "present")
        Plt_DSPSimSnake::MakeHealthy(link);
    else if (inWhat == "absent")
        link.mPresent = 0;
    else if (inWhat == "status")
        std::copy(inValues.begin(), inValues.end(), link.mStatus);
    else if (inWhat == "errors")
        std::copy(inValues.begin(), inValues.end(), link.mErrors);
    else if (inWhat == "revisions")
        std::copy(inValues.begin(), inValues.end(), link.mRevisions);
    else
        return "a snake is present or absent, or takes status, errors or revisions, not " + inWhat;
    return {};
}

std::string Plt_DSPSimControl::SampleRate(const Plt_DSPSimBlock& inBlock, uint32_t inMilliHz)
{
    // The rate is in thousandths, so 48 kHz is 48000000.
    if (inMilliHz == 0)
        return "a sample rate is above 0";
    Plt_DSPSimBlock::Lock lock(inBlock);
    inBlock.SetSampleRate(inMilliHz);
    return {};
}

void Plt_DSPSimControl::Reset(const Plt_DSPSimBlock& inBlock)
{
    Plt_DSPSimBlock::Lock lock(inBlock);
    // Runs first; the driver state and the injected faults of the DSPs are cleared after it, all
    // under the same lock, so no other holder of the lock sees a half-reset block.
    inBlock.ResetAll(ePlt_DSPSimShell_None, 3);
    Plt_DSPSimHeader& header = inBlock.Header();
    header.mDriverRunning = 0;
    header.mUncleanStop = 0;
    std::fill(std::begin(header.mFault), std::end(header.mFault), 0);
    header.mTopology = 0;
    header.mBusMode = 0;
    // The partition starts at the last node: 19 with 20 DSPs.
    header.mPartition = static_cast<int32_t>(header.mDSPCount) - 1;
    for (uint32_t i = 0; i < header.mDSPCount; ++i)
    {
        Plt_DSPSimDSP& dsp = inBlock.DSP(i);
        dsp.mResetPin = dsp.mSecondResetPin = dsp.mStalled = 0;
        dsp.mDropReplies = 0;
    }
}
