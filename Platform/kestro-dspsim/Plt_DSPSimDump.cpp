/*
 * Renders the state of the simulated cards, held in a Plt_DSPSimBlock, as lines of text.
 * Plt_DSPSimDump checks the request, takes the block's lock and lets either Overview or Node fill
 * a Plt_Text, whose string goes to the caller at the end. Both build on NodeLine for the state of
 * a DSP and on Ring, which walks a circular log from its oldest kept entry; Describe and Call turn
 * one log entry into words. Text that does not fit the fixed buffers is cut.
 */
#include "Platform/kestro-dspsim/Plt_DSPSimDump.h"

#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/DSPSim/Plt_DSPSimMemory.h"

#include <time.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

namespace
{
// Indexed by memory space number, so the order X 0, Y 1, P 2 must stay.
constexpr const char* kSpaces = "XYP";

class Plt_Text
{
public:
    // The format attribute counts the implicit this as argument 1, so the format is 2 and the
    // values start at 3. vsnprintf keeps at most 511 characters, and the line break is appended
    // after that, so a long line is cut but still ends.
    void Line(const char* inFormat, ...) __attribute__((format(printf, 2, 3)))
    {
        char line[512];
        va_list arguments;
        va_start(arguments, inFormat);
        std::vsnprintf(line, sizeof line, inFormat, arguments);
        va_end(arguments);
        mText += line;
        mText += '\n';
    }
    std::string mText;
};

// Local time of day without the date, from nanoseconds since the epoch. The fraction is cut to
// microseconds: 1234567890 ns is one second with 234567890 ns left over, printed as .234567.
std::string Time(uint64_t inNanoseconds)
{
    const time_t seconds = static_cast<time_t>(inNanoseconds / 1000000000u);
    struct tm local;
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%06u", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<unsigned>(inNanoseconds % 1000000000u / 1000u));
    return text;
}

// Also takes 3, as L, which the letters of kSpaces do not cover; any other number gives a question
// mark instead of reading past the string.
char Space(int32_t inSpace)
{
    return inSpace >= 0 && inSpace < 3 ? kSpaces[inSpace] : inSpace == 3 ? 'L' : '?';
}

const char* OnOff(int32_t inValue)
{
    return inValue ? "on" : "off";
}

// One decoded command or event of a DSP's log.
std::string Describe(const Plt_DSPSimLogEntry& inEntry)
{
    // The meaning of each argument depends on the event, so a case must read them in the order in
    // which its event was logged.
    const int32_t* a = inEntry.mArg;
    char text[160];
    switch (inEntry.mEvent)
    {
    case ePlt_DSPSimEvent_ImageWrite:
        std::snprintf(text, sizeof text, "image-write space %d word %d count %d value 0x%06X", a[0],
                      a[1], a[2], a[3]);
        break;
    case ePlt_DSPSimEvent_ImageRead:
        std::snprintf(text, sizeof text, "image-read space %d word %d count %d tag %d", a[0], a[1],
                      a[2], a[3]);
        break;
    case ePlt_DSPSimEvent_MemoryRead:
        std::snprintf(text, sizeof text, "memory-read %c address 0x%06X count %d tag %d",
                      Space(a[0]), a[1], a[2], a[3]);
        break;
    case ePlt_DSPSimEvent_MemoryWrite:
        std::snprintf(text, sizeof text, "memory-write %c address 0x%06X count %d value 0x%06X",
                      Space(a[0]), a[1], a[2], a[3]);
        break;
    case ePlt_DSPSimEvent_MemoryUpdate:
        std::snprintf(text, sizeof text,
                      "memory-update %c address 0x%06X count %d and 0x%06X or 0x%06X", Space(a[0]),
                      a[1], a[2], a[3], a[4]);
        break;
    case ePlt_DSPSimEvent_Request:
        std::snprintf(text, sizeof text, "request position %d", a[0]);
        break;
    case ePlt_DSPSimEvent_Close:
        std::snprintf(text, sizeof text, "close");
        break;
    case ePlt_DSPSimEvent_HostCommand:
        if (a[2] < 0)
            std::snprintf(text, sizeof text, "host-command vector %d ignored", a[0]);
        else
            std::snprintf(text, sizeof text, "host-command vector %d command %d answer %d", a[0],
                          a[1], a[2]);
        break;
    case ePlt_DSPSimEvent_RawWord:
        std::snprintf(text, sizeof text, "raw-word 0x%06X", a[0]);
        break;
    case ePlt_DSPSimEvent_Unknown:
        std::snprintf(text, sizeof text, "unknown-command 0x%06X", a[0]);
        break;
    case ePlt_DSPSimEvent_BeyondImage:
        std::snprintf(text, sizeof text, "beyond-image space %d word %d", a[0], a[1]);
        break;
    case ePlt_DSPSimEvent_Overflow:
        std::snprintf(text, sizeof text, "fifo-overflow lost %d words", a[0]);
        break;
    case ePlt_DSPSimEvent_ReplyDropped:
        std::snprintf(text, sizeof text, "reply-dropped header 0x%06X", a[0]);
        break;
    case ePlt_DSPSimEvent_ReplyOverflow:
        std::snprintf(text, sizeof text, "reply-overflow header 0x%06X", a[0]);
        break;
    case ePlt_DSPSimEvent_NoMemory:
        std::snprintf(text, sizeof text, "memory-full %c address 0x%06X", Space(a[0]), a[1]);
        break;
    case ePlt_DSPSimEvent_ShellLoaded:
        std::snprintf(text, sizeof text, "shell-loaded code %d words %d mode 0x%06X", a[0], a[1],
                      a[2]);
        break;
    case ePlt_DSPSimEvent_StandardShell:
        std::snprintf(text, sizeof text, "standard-shell");
        break;
    case ePlt_DSPSimEvent_ShellRunning:
        // Only the paused form has a place for the status; printf ignores the surplus argument of
        // the other.
        std::snprintf(text, sizeof text, a[0] ? "shell-started" : "shell-paused status %d", a[1]);
        break;
    case ePlt_DSPSimEvent_ShellInit:
        std::snprintf(text, sizeof text, "shell-init");
        break;
    case ePlt_DSPSimEvent_Reset:
        std::snprintf(text, sizeof text, "reset %s",
                      a[0] == 1   ? "dsp"
                      : a[0] == 2 ? "driver"
                                  : "cards");
        break;
    case ePlt_DSPSimEvent_Allocated:
        std::snprintf(text, sizeof text, "allocated to process %d", a[0]);
        break;
    case ePlt_DSPSimEvent_Released:
        std::snprintf(text, sizeof text, "released by process %d", a[0]);
        break;
    case ePlt_DSPSimEvent_Setting:
    {
        // The setting number is the index here, so the names keep the order of those numbers; the
        // test below keeps other numbers out of the table and prints a question mark.
        static const char* const kSettings[] = {"execute",     "left-right",   "latch",
                                                "input-delay", "output-delay", "peripheral"};
        std::snprintf(text, sizeof text, "setting %s %d",
                      a[0] >= 0 && a[0] < 6 ? kSettings[a[0]] : "?", a[1]);
        break;
    }
    case ePlt_DSPSimEvent_Injected:
        switch (a[0])
        {
        case ePlt_DSPSimInjected_Stall:
            std::snprintf(text, sizeof text, "injected stall %s", OnOff(a[1]));
            break;
        case ePlt_DSPSimInjected_DropReplies:
            std::snprintf(text, sizeof text, "injected drop-replies %d", a[1]);
            break;
        case ePlt_DSPSimInjected_ResetPin:
            std::snprintf(text, sizeof text, "injected reset-pin %d %s", a[1], OnOff(a[2]));
            break;
        case ePlt_DSPSimInjected_Meter:
            std::snprintf(text, sizeof text, "injected meter space %d word %d count %d", a[1], a[2],
                          a[3]);
            break;
        case ePlt_DSPSimInjected_Memory:
            std::snprintf(text, sizeof text, "injected memory %c address %d count %d",
                          "XYP"[a[1] >= 0 && a[1] < 3 ? a[1] : 0], a[2], a[3]);
            break;
        // Injection kinds without a case of their own are printed as a frame.
        default:
            std::snprintf(text, sizeof text, "injected frame tag %d id %d values %d", a[1], a[2],
                          a[3]);
            break;
        }
        break;
    default:
        std::snprintf(text, sizeof text, "event %u", inEntry.mEvent);
        break;
    }
    return text;
}

// One TDM call with its time, its first five arguments and the status it returned. The string made
// by Time lives until snprintf has returned, so its c_str() holds that long.
std::string Call(const Plt_DSPSimTDMEntry& inEntry)
{
    char text[200];
    const int32_t* a = inEntry.mArg;
    std::snprintf(text, sizeof text, "%s %s(%d, %d, %d, %d, %d) -> %d", Time(inEntry.mTime).c_str(),
                  Plt_DSPSimCallName(inEntry.mCall), a[0], a[1], a[2], a[3], a[4], inEntry.mStatus);
    return text;
}

// Prints a circular log from the oldest kept entry to the newest. inCount is the number of entries
// written in total, not the number kept: with 10 written and a capacity of 4, first is 6 and the
// slots read are 2, 3, 0 and 1. With 3 written, first is 0 and slots 0 to 2 are read, so the
// unused slot is left out.
template <class Entry, class Print>
void Ring(const Entry* inEntries, uint64_t inCount, uint32_t inCapacity, Print inPrint)
{
    const uint64_t first = inCount > inCapacity ? inCount - inCapacity : 0;
    for (uint64_t i = first; i < inCount; ++i)
        inPrint(inEntries[i % inCapacity]);
}

void NodeLine(const Plt_DSPSimBlock& inBlock, uint32_t inNode, Plt_Text& ioText)
{
    const Plt_DSPSimDSP& dsp = inBlock.DSP(inNode);
    const Plt_DSPSimProgram& program = dsp.mProgram;
    char shell[160];
    // Only a custom shell has its code, name, size and mode printed; the other two kinds get a
    // fixed text.
    if (program.mShell == ePlt_DSPSimShell_Custom)
        std::snprintf(shell, sizeof shell, "code %d \"%s\" (%u words, mode 0x%06X)",
                      program.mCodeId, program.mName, program.mCodeWords, program.mOMR);
    else
        std::snprintf(shell, sizeof shell, "%s",
                      program.mShell == ePlt_DSPSimShell_Standard ? "standard shell" : "no shell");
    char owner[96];
    // A process id of 0 means that nobody owns the DSP. An owner that no longer lives is still
    // shown, marked as ended, since its program may run on.
    if (dsp.mOwner.mPid == 0)
        std::snprintf(owner, sizeof owner, "free");
    else
        std::snprintf(owner, sizeof owner, "owner %d \"%s\"%s", dsp.mOwner.mPid, dsp.mOwner.mClient,
                      Plt_DSPSimBlock::IsAlive(dsp.mOwner) ? "" : " (ended)");
    // Without a shell the node is halted whatever mRunning says. The signature is not a field of
    // the DSP but word 0 of its Y memory, read at the time of the dump.
    ioText.Line("node %u: card %u dsp %u%s, %s, %s%s%s, protocol %s at %u, signature 0x%06X, "
                "fifo %u held, %u for host, %s",
                inNode, dsp.mCard, dsp.mIndexOnCard, dsp.mIsDSP321 ? " mix engine" : "", shell,
                program.mShell == ePlt_DSPSimShell_None ? "halted"
                : program.mRunning                      ? "running"
                                                        : "paused",
                dsp.mResetPin ? ", reset pin" : "", dsp.mSecondResetPin ? ", second reset pin" : "",
                OnOff(program.mProtocol), program.mPosition,
                Plt_DSPSimMemory::Read(inBlock, inNode, ePlt_DSPSimSpace_Y, 0), dsp.mHeld.mCount,
                dsp.mReply.mCount, owner);
    if (dsp.mStalled || dsp.mDropReplies)
        ioText.Line("  injected: stall %s, replies to drop %u", OnOff(dsp.mStalled),
                    dsp.mDropReplies);
}

void Overview(const Plt_DSPSimBlock& inBlock, Plt_Text& ioText)
{
    const Plt_DSPSimHeader& header = inBlock.Header();
    ioText.Line("cards \"%s\": %u cards, %u DSPs; driver %s, topology %d, bus mode %d, partition "
                "%d, resets %u, faults %u %u %u, unclean stop %u, memory pages %u of %u",
                header.mConfigName, header.mCardCount, header.mDSPCount,
                header.mDriverRunning ? "running" : "not started", header.mTopology,
                header.mBusMode, header.mPartition, header.mResetCount, header.mFault[0],
                header.mFault[1], header.mFault[2], header.mUncleanStop, header.mPagesUsed,
                header.mPoolPages);
    for (uint32_t c = 0; c < header.mCardCount; ++c)
    {
        const Plt_DSPSimCard& card = header.mCards[c];
        ioText.Line("card %u: type %d%s, serial %s, nodes %u-%u", c, card.mType,
                    card.mRimbel ? " (rimbel)" : "", card.mSerial, card.mFirstDSP,
                    card.mFirstDSP + card.mDSPCount - 1);
    }
    for (uint32_t node = 0; node < header.mDSPCount; ++node)
        NodeLine(inBlock, node, ioText);
    for (uint32_t node = 0; node < header.mDSPCount; ++node)
    {
        // Type 0 stands for a node without a peripheral.
        const Plt_DSPSimPeripheral& peripheral = header.mPeripherals[node];
        if (peripheral.mType == 0)
            continue;
        std::string items;
        for (uint32_t i = 0; i < peripheral.mItemCount; ++i)
        {
            // One item takes at most 73 characters, 18 up to the colon and 11 for each of five
            // values, so it fits; the joined items are still subject to the limit of Line.
            char item[96];
            const int32_t* v = peripheral.mItems[i].mValue;
            std::snprintf(item, sizeof item, ", item %u: 0x%X 0x%X 0x%X 0x%X 0x%X",
                          peripheral.mItems[i].mItem, v[0], v[1], v[2], v[3], v[4]);
            items += item;
        }
        ioText.Line("peripheral at node %u: type %d%s", node, peripheral.mType, items.c_str());
    }
    // Entries with status 0 are passed over as unused. Without a positive remaining count the
    // status holds until cleared; the temporary string made for a positive count lives until Line
    // returns.
    for (const Plt_DSPSimInjection& injection : header.mInjections)
        if (injection.mStatus != 0)
            ioText.Line("injected status: %s at %s%d answers %d, %s",
                        Plt_DSPSimCallName(injection.mCall),
                        injection.mNode < 0 ? "any node" : "node ", std::max(injection.mNode, 0),
                        injection.mStatus,
                        injection.mRemaining > 0
                            ? (std::to_string(injection.mRemaining) + " more times").c_str()
                            : "until cleared");
    ioText.Line("bus log:");
    Ring(header.mBusLog, header.mBusLogCount, Plt_DSPSim::kBusLogEntries,
         [&](const Plt_DSPSimTDMEntry& inEntry) { ioText.Line("  %s", Call(inEntry).c_str()); });
}

void Images(const Plt_DSPSimBlock& inBlock, const Plt_DSPSimDumpRequest& inRequest,
            Plt_Text& ioText)
{
    const Plt_DSPSimDSP& dsp = inBlock.DSP(static_cast<uint32_t>(inRequest.mNode));
    for (uint32_t space = 0; space < Plt_DSPSim::kImageSpaces; ++space)
    {
        if (inRequest.mSpace >= 0 && space != static_cast<uint32_t>(inRequest.mSpace))
            continue;
        // Named words are printed even when zero, mCount of them from mWord on; Plt_DSPSimDump has
        // already checked that they lie in the image.
        if (inRequest.mWord >= 0)
        {
            for (uint32_t i = 0; i < inRequest.mCount; ++i)
                ioText.Line("image %u word %" PRId64 " = 0x%06X", space, inRequest.mWord + i,
                            dsp.mImage[space][inRequest.mWord + i]);
            continue;
        }
        for (uint32_t word = 0; word < Plt_DSPSim::kImageWords; ++word)
            if (dsp.mImage[space][word] != 0)
                ioText.Line("image %u word %u = 0x%06X", space, word, dsp.mImage[space][word]);
    }
}

void Memory(const Plt_DSPSimBlock& inBlock, const Plt_DSPSimDumpRequest& inRequest,
            Plt_Text& ioText)
{
    const uint32_t node = static_cast<uint32_t>(inRequest.mNode);
    if (inRequest.mAddress >= 0)
    {
        // Printed whether zero or not, like named image words. The sum of address and count was
        // limited to 0x1000000 before, so the address stays within 24 bits.
        for (uint32_t i = 0; i < inRequest.mCount; ++i)
        {
            const uint32_t address = static_cast<uint32_t>(inRequest.mAddress) + i;
            ioText.Line("memory %c 0x%06X = 0x%06X", Space(inRequest.mMemory), address,
                        Plt_DSPSimMemory::Read(inBlock, node, inRequest.mMemory, address));
        }
        return;
    }
    // NonZero returns the words of all spaces together, so the ones of the chosen space are picked
    // here.
    for (const Plt_DSPSimMemory::Word& word : Plt_DSPSimMemory::NonZero(inBlock, node))
        if (inRequest.mMemory < 0 || word.mSpace == static_cast<uint32_t>(inRequest.mMemory))
            ioText.Line("memory %c 0x%06X = 0x%06X", Space(word.mSpace), word.mAddress,
                        word.mValue);
}

// Shows one DSP. The selectors have a rank: an image or memory space leaves out everything else, a
// log flag leaves out the summary and the log not asked for, and with none of them the summary and
// both logs are printed.
void Node(const Plt_DSPSimBlock& inBlock, const Plt_DSPSimDumpRequest& inRequest, Plt_Text& ioText)
{
    const uint32_t node = static_cast<uint32_t>(inRequest.mNode);
    const Plt_DSPSimDSP& dsp = inBlock.DSP(node);
    const bool images = inRequest.mSpace >= 0;
    const bool memory = inRequest.mMemory >= 0;
    const bool logs = inRequest.mLog || inRequest.mTDM;
    if (images || memory)
    {
        if (images)
            Images(inBlock, inRequest, ioText);
        if (memory)
            Memory(inBlock, inRequest, ioText);
        return;
    }
    if (!logs)
    {
        NodeLine(inBlock, node, ioText);
        uint32_t used[Plt_DSPSim::kImageSpaces] = {};
        for (uint32_t space = 0; space < Plt_DSPSim::kImageSpaces; ++space)
            for (uint32_t word = 0; word < Plt_DSPSim::kImageWords; ++word)
                used[space] += dsp.mImage[space][word] != 0;
        // NonZero is called for the length of its list alone, which covers all memory spaces at
        // once.
        ioText.Line("image: %u non-zero words in space 0, %u in space 1; memory: %zu non-zero "
                    "words; words in %" PRIu64 ", out %" PRIu64,
                    used[0], used[1], Plt_DSPSimMemory::NonZero(inBlock, node).size(), dsp.mWordsIn,
                    dsp.mWordsOut);
    }
    if (!logs || inRequest.mLog)
    {
        ioText.Line("log:");
        Ring(dsp.mLog, dsp.mLogCount, Plt_DSPSim::kLogEntries,
             [&](const Plt_DSPSimLogEntry& inEntry)
             { ioText.Line("  %s %s", Time(inEntry.mTime).c_str(), Describe(inEntry).c_str()); });
    }
    // Both logs pass when neither flag is set; with only mLog set, this one is skipped.
    if (!logs || inRequest.mTDM)
    {
        ioText.Line("tdm:");
        Ring(dsp.mTDMLog, dsp.mTDMCount, Plt_DSPSim::kTDMLogEntries,
             [&](const Plt_DSPSimTDMEntry& inEntry)
             { ioText.Line("  %s", Call(inEntry).c_str()); });
    }
}
} // namespace

bool Plt_DSPSimDump(const Plt_DSPSimBlock& inBlock, const Plt_DSPSimDumpRequest& inRequest,
                    std::string& outText)
{
    // The end of a range may touch the limit: address 0xFFFFFF with count 1 sums to 0x1000000 and
    // passes, with count 2 it does not. The default of -1 with count 1 sums to 0.
    const auto count = static_cast<int64_t>(inRequest.mCount);
    // A negative node passes this test and selects the overview below.
    if (inRequest.mNode >= static_cast<int32_t>(inBlock.DSPCount()))
        outText = "no DSP at node " + std::to_string(inRequest.mNode);
    else if (inRequest.mSpace >= static_cast<int32_t>(Plt_DSPSim::kImageSpaces) ||
             inRequest.mWord + count > int64_t(Plt_DSPSim::kImageWords))
        outText = "image words lie in spaces 0 and 1, words 0 to 16383";
    else if (inRequest.mMemory > 2 || inRequest.mAddress + count > 0x1000000)
        outText = "memory words lie in X, Y and P, at addresses below 0x1000000";
    else
    {
        // Taken only for a request that passed the checks and held until the function returns, so
        // the whole text is built under one lock.
        Plt_DSPSimBlock::Lock lock(inBlock);
        Plt_Text text;
        if (inRequest.mNode < 0)
            Overview(inBlock, text);
        else
            Node(inBlock, inRequest, text);
        outText = std::move(text.mText);
        return true;
    }
    return false;
}
