/*
 * Carries words between the host and a simulated program. Receive hands them straight to the
 * parser while the program takes its FIFO and otherwise holds them in mHeld, from where Drain
 * feeds them to the same parser later. The parser is a state machine whose state lives in the DSP,
 * so a command may be split over several calls. HostCommand switches the protocol and restarts the
 * parser, and packets for the host go through QueueForHost, which queues them whole or not at all.
 */
#include "Platform/DSPSim/Plt_DSPSimPort.h"

#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/DSPSim/Plt_DSPSimMemory.h"
#include "Platform/DSPSim/Plt_DSPSimSnake.h"

namespace
{
constexpr uint32_t kWordMask = 0xFFFFFF;
constexpr uint32_t kControlTag = 15;
constexpr uint32_t kSpaceL = 3; // X and Y side by side: two words an address

// The program's host commands by vector: the cards of type 26, and the Rimbel kind of type 28,
// number them 2 x command + 148; the others command + 58.
int32_t CommandOfVector(const Plt_DSPSimCard& inCard, int32_t inVector)
{
    // Commands 1, 2 and 3 are vectors 150, 152 and 154 in the doubled numbering and 59, 60 and 61
    // in the other. An odd distance from 148, or a result outside 1 to 3, gives 0: no command of
    // the program.
    const bool doubled = inCard.mType == 26 || (inCard.mType == 28 && inCard.mRimbel);
    const int32_t command =
        doubled ? ((inVector - 148) % 2 == 0 ? (inVector - 148) / 2 : 0) : inVector - 58;
    return command >= 1 && command <= 3 ? command : 0;
}

// Parses and applies the words of one DSP's port.
class Plt_DSPSimParserRun
{
public:
    // Holds references into the block, so a run object can be made for each call without losing a
    // half-received command.
    Plt_DSPSimParserRun(const Plt_DSPSimBlock& inBlock, uint32_t inDSP)
        : mBlock(inBlock), mIndex(inDSP), mDSP(inBlock.DSP(inDSP)), mState(mDSP.mParser)
    {
    }

    void Take(uint32_t inWord)
    {
        inWord &= kWordMask;
        if (!mDSP.mProgram.mProtocol)
        {
            mBlock.Log(mDSP, ePlt_DSPSimEvent_RawWord, {int32_t(inWord)});
            return;
        }
        // Counted before the word is parsed, so a request's answer includes the request word
        // itself: sent first after a host command, it is answered with position 1. Raw words do
        // not move the position.
        mDSP.mProgram.mPosition = (mDSP.mProgram.mPosition + 1) % Plt_DSPSim::kFIFOWords;
        switch (mState.mState)
        {
        case ePlt_DSPSimParse_Header:
            Header(inWord);
            break;
        case ePlt_DSPSimParse_Skip:
            Counted();
            break;
        case ePlt_DSPSimParse_ImageWrite:
            // Must come before mCount goes up, since it recognises the first value by a count of
            // 0.
            FirstValue(inWord);
            WriteImage(mState.mAddress++, inWord);
            ++mState.mCount;
            Counted();
            break;
        case ePlt_DSPSimParse_ImageRead:
            ReadImage(inWord);
            break;
        case ePlt_DSPSimParse_MemoryRead:
            ReadMemory(inWord);
            break;
        case ePlt_DSPSimParse_MemoryAddr:
            Address(inWord, ePlt_DSPSimParse_MemoryWrite);
            break;
        case ePlt_DSPSimParse_MemoryWrite:
            FirstValue(inWord);
            WriteMemory(mState.mCount++, inWord);
            Counted();
            break;
        case ePlt_DSPSimParse_UpdateAddr:
            Address(inWord, ePlt_DSPSimParse_UpdateAnd);
            break;
        case ePlt_DSPSimParse_UpdateAnd:
            mState.mAndMask = inWord;
            mState.mState = ePlt_DSPSimParse_UpdateOr;
            break;
        case ePlt_DSPSimParse_UpdateOr:
            Update(inWord);
            break;
        default:
            // A state with no case here drops the word and starts afresh at a header.
            mState = Plt_DSPSimParser{};
            break;
        }
    }

private:
    void Header(uint32_t inWord)
    {
        // The top byte is the command, bits 0-5 the number of words that follow, and bits 10-15
        // the number of words a read asks for. Image writes differ: their top nibble is the
        // command and bits 6-19 hold the start word.
        const uint32_t code = inWord >> 16;
        const uint32_t follow = inWord & 0x3F;
        const uint32_t count = (inWord >> 10) & 0x3F;
        mState = Plt_DSPSimParser{};
        mState.mHeader = inWord;
        // For example 0x800142 writes image 0 from word 5 on, and two values follow.
        if ((inWord >> 20) == 8 || (inWord >> 20) == 9)
        {
            Start(ePlt_DSPSimParse_ImageWrite, (inWord >> 20) - 8, (inWord >> 6) & 0x3FFF, follow);
            LogCommand(ePlt_DSPSimEvent_ImageWrite, mState.mAddress, follow);
        }
        else if ((code == 0xE0 || code == 0xE1) && follow == 1)
            Start(ePlt_DSPSimParse_ImageRead, code & 1, 0, 0, count);
        else if (code >= 0xFC && follow == 1)
            Start(ePlt_DSPSimParse_MemoryRead, code - 0xFC, 0, 0, count);
        else if (code >= 0xF8 && code <= 0xFB && follow >= 1)
            Start(ePlt_DSPSimParse_MemoryAddr, code - 0xF8, 0, follow - 1);
        else if (code >= 0xF5 && code <= 0xF7 && follow % 2 == 1)
            Start(ePlt_DSPSimParse_UpdateAddr, code - 0xF5, 0, (follow - 1) / 2);
        else if (code == 0xF0)
        {
            const uint32_t position = mDSP.mProgram.mPosition;
            mBlock.Log(mDSP, ePlt_DSPSimEvent_Request, {int32_t(position)});
            // The answer carries tag 15 in its top nibble: position 1 gives 0xF00001, and the
            // close below gives 0xF10000.
            Control((kControlTag << 20) | position);
        }
        else if (code == 0xF1)
        {
            mBlock.Log(mDSP, ePlt_DSPSimEvent_Close);
            Control((kControlTag << 20) | (1u << 16));
        }
        else
        {
            mBlock.Log(mDSP, ePlt_DSPSimEvent_Unknown, {int32_t(inWord)});
            // Skipping the announced words keeps the parser in step with the next header.
            Start(ePlt_DSPSimParse_Skip, 0, 0, follow);
        }
    }

    // A command of which inRemaining words (and an address word, for all but image writes and
    // skips) follow; mCount counts the words a read asks for, or the words taken so far.
    void Start(EPlt_DSPSimParse inState, uint32_t inSpace, uint32_t inAddress, uint32_t inRemaining,
               uint32_t inCount = 0)
    {
        const bool addressFollows =
            inState != ePlt_DSPSimParse_ImageWrite && inState != ePlt_DSPSimParse_Skip;
        // A command with nothing to follow ends here at once; otherwise the next header would be
        // taken as its data and Counted would count down past zero.
        mState.mState = inRemaining > 0 || addressFollows ? inState : ePlt_DSPSimParse_Header;
        mState.mSpace = inSpace;
        mState.mAddress = inAddress;
        mState.mRemaining = inRemaining;
        mState.mCount = inCount;
    }

    void LogCommand(EPlt_DSPSimEvent inEvent, uint32_t inAddress, uint32_t inCount)
    {
        // Taken before Log runs, so it is the number of the entry about to be written, which
        // FirstValue and Update complete later.
        mState.mLogIndex = static_cast<uint32_t>(mDSP.mLogCount);
        mBlock.Log(mDSP, inEvent, {int32_t(mState.mSpace), int32_t(inAddress), int32_t(inCount)});
    }

    // The first value of a write goes into its log entry, while that entry is still there.
    void FirstValue(uint32_t inWord)
    {
        // The log is a ring, so an entry is gone once kLogEntries newer ones have followed it. The
        // unsigned difference stays right when the 32-bit count wraps.
        if (mState.mCount == 0 &&
            static_cast<uint32_t>(mDSP.mLogCount) - mState.mLogIndex <= Plt_DSPSim::kLogEntries)
            mDSP.mLog[mState.mLogIndex % Plt_DSPSim::kLogEntries].mArg[3] = int32_t(inWord);
    }

    void Counted()
    {
        // Needs mRemaining above 0 on entry, which Start and Address see to.
        if (--mState.mRemaining == 0)
            mState.mState = ePlt_DSPSimParse_Header;
    }

    void Address(uint32_t inWord, EPlt_DSPSimParse inNext)
    {
        mState.mAddress = inWord;
        mState.mCount = 0;
        // Logged only now because the address was not known at the header. The entry's count is in
        // values for a write and in mask pairs for an update.
        LogCommand(inNext == ePlt_DSPSimParse_MemoryWrite ? ePlt_DSPSimEvent_MemoryWrite
                                                          : ePlt_DSPSimEvent_MemoryUpdate,
                   inWord, mState.mRemaining);
        // An address with no values after it is a complete command that changes nothing.
        mState.mState = mState.mRemaining > 0 ? inNext : ePlt_DSPSimParse_Header;
    }

    void WriteImage(uint32_t inWord, uint32_t inValue)
    {
        // A word past the image's end is logged and dropped, while the command goes on, so the
        // remaining words are still consumed.
        if (inWord < Plt_DSPSim::kImageWords)
            mDSP.mImage[mState.mSpace][inWord] = inValue;
        else
            mBlock.Log(mDSP, ePlt_DSPSimEvent_BeyondImage,
                       {int32_t(mState.mSpace), int32_t(inWord)});
    }

    void ReadImage(uint32_t inStart)
    {
        ReadAndReply(ePlt_DSPSimEvent_ImageRead, inStart,
                     [&](uint32_t inIndex)
                     {
                         const uint32_t word = inStart + inIndex;
                         // This word of image 0 is taken from the block's running counter at the
                         // moment of the read, whatever the image holds there.
                         if (mState.mSpace == 0 && word == Plt_DSPSim::kSampleCounterWord)
                             return mBlock.SampleCounter();
                         if (word < Plt_DSPSim::kImageWords)
                             return mDSP.mImage[mState.mSpace][word];
                         mBlock.Log(mDSP, ePlt_DSPSimEvent_BeyondImage,
                                    {int32_t(mState.mSpace), int32_t(word)});
                         return 0u;
                     });
    }

    void ReadMemory(uint32_t inAddress)
    {
        ReadAndReply(ePlt_DSPSimEvent_MemoryRead, inAddress,
                     [&](uint32_t inIndex)
                     {
                         auto [space, address] = Location(inAddress, inIndex);
                         uint32_t value = 0;
                         // The snake's registers come before the sparse memory at the same X
                         // addresses. Reading its receive register has a side effect, so each word
                         // must be asked for exactly once.
                         if (Plt_DSPSimSnake::Read(mBlock, mDSP.mNode, space, address, value))
                             return value;
                         return Plt_DSPSimMemory::Read(mBlock, mIndex, space, address);
                     });
    }

    // A read of mCount words from inStart on: logged, then answered on the request's tag.
    template <class WordAt>
    void ReadAndReply(EPlt_DSPSimEvent inEvent, uint32_t inStart, WordAt inWordAt)
    {
        // For example header 0xFC0C81 asks for 3 words of X memory on tag 2, and its reply header
        // is 0x200003. The six-bit count is at most 63, so it fits the array below.
        const uint32_t count = mState.mCount;
        const uint32_t tag = (mState.mHeader >> 6) & 0xF;
        mBlock.Log(mDSP, inEvent,
                   {int32_t(mState.mSpace), int32_t(inStart), int32_t(count), int32_t(tag)});
        uint32_t words[64];
        for (uint32_t i = 0; i < count; ++i)
            words[i] = inWordAt(i);
        // The words have been read by now, so a dropped or overflowing reply still leaves the side
        // effects of the reads.
        Reply((tag << 20) | count, words, count);
        mState = Plt_DSPSimParser{};
    }

    void WriteMemory(uint32_t inIndex, uint32_t inValue)
    {
        auto [space, address] = Location(mState.mAddress, inIndex);
        // True means that the address is a snake register, so the word must not reach the sparse
        // memory too.
        if (Plt_DSPSimSnake::Write(mBlock, mDSP.mNode, space, address, inValue))
            return;
        if (!Plt_DSPSimMemory::Write(mBlock, mIndex, space, address, inValue))
            mBlock.Log(mDSP, ePlt_DSPSimEvent_NoMemory, {int32_t(space), int32_t(address)});
    }

    void Update(uint32_t inOrMask)
    {
        // As in FirstValue, only the first pair goes into the log entry; both masks are known
        // here.
        if (mState.mCount == 0 &&
            static_cast<uint32_t>(mDSP.mLogCount) - mState.mLogIndex <= Plt_DSPSim::kLogEntries)
        {
            Plt_DSPSimLogEntry& entry = mDSP.mLog[mState.mLogIndex % Plt_DSPSim::kLogEntries];
            entry.mArg[3] = int32_t(mState.mAndMask);
            entry.mArg[4] = int32_t(inOrMask);
        }
        const uint32_t address = mState.mAddress + mState.mCount++;
        // The AND mask keeps old bits and the OR mask sets new ones: 0x123456 with 0xFFFF00 and
        // 0x000078 becomes 0x123478.
        const uint32_t old = Plt_DSPSimMemory::Read(mBlock, mIndex, mState.mSpace, address);
        if (!Plt_DSPSimMemory::Write(mBlock, mIndex, mState.mSpace, address,
                                     (old & mState.mAndMask) | inOrMask))
            mBlock.Log(mDSP, ePlt_DSPSimEvent_NoMemory, {int32_t(mState.mSpace), int32_t(address)});
        // Set before Counted, which replaces it with the header state after the last pair.
        mState.mState = ePlt_DSPSimParse_UpdateAnd;
        Counted();
    }

    // Word i of an access at an address: in L space, the X and the Y word of address + i / 2.
    std::pair<uint32_t, uint32_t> Location(uint32_t inAddress, uint32_t inIndex) const
    {
        // Word 3 of an access at 0x10 is thus Y:0x11. Counts in L space are words, so an odd count
        // ends on an X word.
        if (mState.mSpace == kSpaceL)
            return {inIndex % 2 == 0 ? ePlt_DSPSimSpace_X : ePlt_DSPSimSpace_Y,
                    inAddress + inIndex / 2};
        return {mState.mSpace, inAddress + inIndex};
    }

    void Reply(uint32_t inHeader, const uint32_t* inWords, uint32_t inCount)
    {
        // Each read reply uses up one of the drops. Control answers and the raw word of a host
        // command do not pass here and are not dropped.
        if (mDSP.mDropReplies > 0)
        {
            --mDSP.mDropReplies;
            mBlock.Log(mDSP, ePlt_DSPSimEvent_ReplyDropped, {int32_t(inHeader)});
            return;
        }
        Plt_DSPSimPort::QueueForHost(mBlock, mIndex, inHeader, inWords, inCount);
    }

    void Control(uint32_t inHeader)
    {
        Plt_DSPSimPort::QueueForHost(mBlock, mIndex, inHeader, nullptr, 0);
    }

    const Plt_DSPSimBlock& mBlock;
    const uint32_t mIndex;
    Plt_DSPSimDSP& mDSP;
    Plt_DSPSimParser& mState;
};
} // namespace

bool Plt_DSPSimPort::TakesFIFO(const Plt_DSPSimDSP& inDSP)
{
    return inDSP.mProgram.mRunning && !inDSP.mResetPin && !inDSP.mSecondResetPin && !inDSP.mStalled;
}

uint32_t Plt_DSPSimPort::Receive(const Plt_DSPSimBlock& inBlock, uint32_t inDSP,
                                 const uint32_t* inWords, uint32_t inCount)
{
    Plt_DSPSimDSP& dsp = inBlock.DSP(inDSP);
    // Counts every word that arrives, including those lost below.
    dsp.mWordsIn += inCount;
    uint32_t lost = 0;
    // This path does not look at mHeld, so Drain must run when the program takes its FIFO again
    // and before new words arrive, or they overtake the held ones.
    if (TakesFIFO(dsp))
    {
        Plt_DSPSimParserRun parser(inBlock, inDSP);
        for (uint32_t i = 0; i < inCount; ++i)
            parser.Take(inWords[i]);
        return 0;
    }
    // Nothing leaves the FIFO during the loop, so after the first lost word the rest of the call
    // is lost too; one log entry gives the total.
    for (uint32_t i = 0; i < inCount; ++i)
        dsp.mHeld.Room() > 0 ? dsp.mHeld.Push(inWords[i] & kWordMask) : void(++lost);
    if (lost > 0)
        inBlock.Log(dsp, ePlt_DSPSimEvent_Overflow, {int32_t(lost)});
    return lost;
}

void Plt_DSPSimPort::Drain(const Plt_DSPSimBlock& inBlock, uint32_t inDSP)
{
    Plt_DSPSimDSP& dsp = inBlock.DSP(inDSP);
    Plt_DSPSimParserRun parser(inBlock, inDSP);
    // Tests the DSP's state itself: while the program does not take its FIFO, the words simply
    // stay held.
    while (TakesFIFO(dsp) && dsp.mHeld.mCount > 0)
        parser.Take(dsp.mHeld.Pop());
}

bool Plt_DSPSimPort::HostCommand(const Plt_DSPSimBlock& inBlock, uint32_t inDSP, int32_t inVector)
{
    Plt_DSPSimDSP& dsp = inBlock.DSP(inDSP);
    Plt_DSPSimProgram& program = dsp.mProgram;
    // A stall is not tested, so a stalled program still answers its host commands. The logged 0
    // and -1 stand for no command and no answer.
    if (!program.mRunning || dsp.mResetPin || dsp.mSecondResetPin)
    {
        inBlock.Log(dsp, ePlt_DSPSimEvent_HostCommand, {inVector, 0, -1});
        return false;
    }
    // The vector numbering belongs to the custom shell; under another shell every vector counts as
    // unknown.
    const int32_t command = program.mShell == ePlt_DSPSimShell_Custom
                                ? CommandOfVector(inBlock.Header().mCards[dsp.mCard], inVector)
                                : 0;
    if (command == 0)
    {
        // Not one of the program's: the DSP takes the interrupt and nothing happens.
        inBlock.Log(dsp, ePlt_DSPSimEvent_HostCommand, {inVector, 0, -1});
        return true;
    }
    const uint32_t answer = command == 2 ? 0 : 1;
    program.mProtocol = static_cast<uint8_t>(answer);
    // Host and program count from 0 again, and a half-received command is forgotten, so the next
    // word is read as a header.
    program.mPosition = 0;
    dsp.mParser = Plt_DSPSimParser{};
    inBlock.Log(dsp, ePlt_DSPSimEvent_HostCommand, {inVector, command, int32_t(answer)});
    // The new state holds even when its answer finds no room; the return value does not show that,
    // only the log does.
    if (dsp.mReply.Room() > 0)
    {
        dsp.mReply.Push(answer);
        inBlock.WordsQueued();
    }
    else
        inBlock.Log(dsp, ePlt_DSPSimEvent_ReplyOverflow, {int32_t(answer)});
    return true;
}

bool Plt_DSPSimPort::QueueForHost(const Plt_DSPSimBlock& inBlock, uint32_t inDSP, uint32_t inHeader,
                                  const uint32_t* inWords, uint32_t inCount)
{
    Plt_DSPSimDSP& dsp = inBlock.DSP(inDSP);
    // Room for the header as well: a reply of 63 words needs 64 free places. Testing first keeps a
    // cut-off packet out of the queue.
    if (dsp.mReply.Room() < inCount + 1)
    {
        inBlock.Log(dsp, ePlt_DSPSimEvent_ReplyOverflow, {int32_t(inHeader)});
        return false;
    }
    dsp.mReply.Push(inHeader & kWordMask);
    for (uint32_t i = 0; i < inCount; ++i)
        dsp.mReply.Push(inWords[i] & kWordMask);
    // Called once the whole packet is in the queue.
    inBlock.WordsQueued();
    return true;
}
