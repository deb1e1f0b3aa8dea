/*
 * Polls the mix engine's status words, the snake links, the DSP nodes' error bits and the hardware
 * sensors on its own thread, and reports them as traces and console properties. Body first checks
 * the snakes, then alternates Pass, which collects into member records, with Wait, which sets the
 * pace. After a change Wait blocks until Publish, called from outside the thread, has copied the
 * records into the properties and set the wake event. Engine reads happen under a
 * HostPortDeviceGate use; a port that goes off starts a hold-off, during which only the sensors
 * are polled.
 */
#include "Mixcore/HWMonitor/DM_StatusPollingThread.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_TestMode.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/HWMonitor/HWM_Monitor.h"
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDeviceGate.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Shared/LS_Startel.h"

#include <optional>

// The property behaviours in this file test it for null before each use, because a console
// property can change while no polling thread exists.
DM_StatusPollingThread* gDM_StatusPollingThread = nullptr;

namespace
{
// The top bit of a 24-bit status word, 0x800000. The hub and Main I/O polls take a word only while
// it is set, and clear it once they have read the word.
constexpr uint32_t kNewStatusBit = 1u << 23;
// In milliseconds, like the temperature period: the length of an ordinary wait between passes and
// of one hold-off wait.
constexpr uint32_t kPollPeriod = 100;
constexpr uint64_t kTemperaturePeriod = 2000;

uint32_t Master(uint32_t inBit)
{
    return CME_ImageAddress(eCME_Image_MasterMain, inBit);
}
// Reads a 24-bit field of the master's main image. The caller must hold a gate use; in this thread
// Pass and TryFirstSample take it.
uint32_t ReadWord(uint32_t inBit, bool inSigned = false)
{
    return CME_ImageTypes::ReadImageField(Master(inBit), 24, false, inSigned);
}

const char* WordClockStateText(uint32_t inState)
{
    switch (inState)
    {
    case 0:
        return "-";
    case 1:
        return "ready ";
    case 2:
        return "failed";
    case 3:
        return "in use";
    default:
        return "<bad status>";
    }
}

// The word-clock alerts of the console and of snake 2: places of this system's own among the
// five alerts that have no other role.
DM_AlertControlProperty& WordClockAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts5[1];
}
DM_AlertControlProperty& Snake2WordClockAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts5[2];
}

// The snakes' firmware that this software needs.
constexpr int32_t cRequiredSnakeFPGAVersion = 5 + 53;

// One end of a snake in the word-clock trace: its receivers' states, or that it is not locked.
void AppendEnd(Cmn_String& ioLine, bool inLocked, const char* inWhere, uint32_t inRX0,
               uint32_t inRX1)
{
    if (!inLocked)
    {
        ioLine.AppendPrintf("  NOT locked at %s.", inWhere);
        return;
    }
    ioLine.AppendPrintf("  locked at %s:", inWhere);
    ioLine.AppendPrintf("  RXO %s", WordClockStateText(inRX0));
    ioLine.AppendPrintf("  RX1 %s", WordClockStateText(inRX1));
}

// A request of the snake's control property becomes the snake's pending request, and the
// property returns to 0.
class DM_SnakeControl : public DM_ValueChangedBehavior<ESnakeControl>
{
public:
    explicit DM_SnakeControl(int32_t inSnake) : mSnake(inSnake) {}
    void OnValueChanged(DM_Property<ESnakeControl>* inProperty,
                        const ESnakeControl* inValue) override
    {
        // Zero is the property's rest value, which the last line of this method requests again, so
        // it must not be passed on as a snake request.
        if (*inValue == 0)
            return;
        if (gDM_StatusPollingThread != nullptr)
            gDM_StatusPollingThread->RequestSnakeControl(mSnake, static_cast<int32_t>(*inValue));
        inProperty->RequestSetValue(static_cast<ESnakeControl>(0));
    }

private:
    int32_t mSnake;
};
} // namespace

// Packs the record into the property's fixed layout: flags 0 to 5 are booleans, 6 to 9 the board
// revisions cut to 8 bits, and the words hold the four receiver states, the word-clock state and
// the two error counts. A reader of the property depends on this order.
CME_SnakeDescription DM_SnakeRecord::AsValue() const
{
    CME_SnakeDescription value;
    value.mType = mResult;
    const bool flags[6] = {mStatus.mLockedFOH,     mStatus.mLockedSTG, mStatus.mThirdFlag,
                           mStatus.mWordClockLost, mFOHWrapped,        mSTGWrapped};
    for (int32_t i = 0; i < 6; ++i)
        value.mFlags[i] = flags[i] ? 1 : 0;
    value.mFlags[6] = static_cast<uint8_t>(mRevisions.FOHRev.PCBRevision);
    value.mFlags[7] = static_cast<uint8_t>(mRevisions.FOHRev.FPGARevision);
    value.mFlags[8] = static_cast<uint8_t>(mRevisions.STGRev.PCBRevision);
    value.mFlags[9] = static_cast<uint8_t>(mRevisions.STGRev.FPGARevision);
    const uint32_t words[7] = {mStatus.mRX0FOH, mStatus.mRX1FOH,         mStatus.mRX0STG,
                               mStatus.mRX1STG, mStatus.mWordClockState, mFOHCount,
                               mSTGCount};
    std::copy(std::begin(words), std::end(words), value.mWords);
    return value;
}

// Example: 0x64B decodes to word-clock state 3, PLL locked, clock not lost, clock selected and
// both power supplies good. The new-status bit is not decoded, so it cannot make two records
// differ.
DM_HubStatusRecord DM_HubStatusRecord::Decode(uint32_t inWord)
{
    DM_HubStatusRecord record;
    record.mWordClockState = inWord & 3;
    record.mWordClockLost = (inWord & 4) != 0;
    record.mPLLLocked = (inWord & 8) != 0;
    record.mWordClockSelected = (inWord & 0x40) != 0;
    record.mPowerAGood = (inWord & 0x200) != 0;
    record.mPowerBGood = (inWord & 0x400) != 0;
    return record;
}

// The third word packs the PLL lock in bit 0, the clock state in bits 1 and 2, the loss in bit 3
// and the selection in bit 4. State 3 with the PLL locked and the clock selected gives 1 + 6 + 16
// = 0x17.
CME_Brel48Status DM_HubStatusRecord::AsValue() const
{
    CME_Brel48Status value;
    value.mWords[0] = mPowerAGood ? 1 : 0;
    value.mWords[1] = mPowerBGood ? 1 : 0;
    value.mWords[2] = (mPLLLocked ? 1u : 0u) | mWordClockState << 1 | (mWordClockLost ? 8u : 0u) |
                      (mWordClockSelected ? 0x10u : 0u);
    return value;
}

DM_MainIOStatusRecord DM_MainIOStatusRecord::Decode(uint32_t inWord)
{
    DM_MainIOStatusRecord record;
    record.mWordClockState = inWord & 3;
    record.mPLLLocked = (inWord & 2) != 0;
    record.mPLLLockLost = (inWord & 4) != 0;
    return record;
}

// The first word combines two flags: 1 for a lock held now, 2 for a lock that was lost, and 3 for
// both together.
CME_MainIOStatus DM_MainIOStatusRecord::AsValue() const
{
    CME_MainIOStatus value;
    value.mWords[0] = (mPLLLocked ? 1u : 0u) | (mPLLLockLost ? 2u : 0u);
    value.mWords[1] = mWordClockState;
    return value;
}

// Turns error bits into a readable list; bit n takes the nth name, counted from 0. 0x0B gives
// "stack error, illegal instruction and Critical thread too late", and 0 gives an empty text.
Cmn_String DM_DescribeDSPErrors(uint32_t inErrors)
{
    static constexpr const char* kNames[] = {"stack error",
                                             "illegal instruction",
                                             "NMI error",
                                             "Critical thread too late",
                                             "unhandled error",
                                             "rogue SPI interrupt error",
                                             "TDM error interrupt",
                                             "CAN manager fault",
                                             "Non-critical thread too late"};
    // One bit for each of the nine names. A name added to the table needs a wider mask, or its bit
    // would also be reported as unnamed.
    constexpr uint32_t kAllErrorsMask = 0x1FF;
    std::vector<const char*> names;
    for (uint32_t bit = 0; bit < std::size(kNames); ++bit)
        if (inErrors & (1u << bit))
            names.push_back(kNames[bit]);
    if ((inErrors & ~kAllErrorsMask) != 0)
    {
        Cmn_Assert::FailedVerify("(inErrors & ~allErrorsMask) == 0", __FILE__, __LINE__);
        names.push_back("unnamed error(s)");
    }
    Cmn_String text;
    for (size_t i = 0; i < names.size(); ++i)
    {
        // The last name is joined with "and", the ones between with a comma; two names therefore
        // get no comma.
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// Prepares the records, the behaviours and the calibration before Start, because Body may run at
// once and uses them. Without a mix-engine manager the thread is not started, yet the behaviours
// are installed all the same.
DM_StatusPollingThread::DM_StatusPollingThread(DM_SharedConsole& inConsole)
    : Cmn_WorkThread("Status Polling", Cmn_ThreadPriority(2)), mConsole(inConsole)
{
    mReadings.Clear();
    mSnakes[1].mIndex = 1;
    for (DM_Property<CME_SnakeDescription>& snake : mConsole.mSnakes)
        snake.SetNotCounted();
    InstallBehaviours();
    // Only the counter is supplied; the three null sources fall back to Cmn_Time. The counter is
    // read from the engine's image, so TryFirstSample and Step need a gate use around them.
    mCalibration = std::make_unique<DM_ClockCalibration>(DM_ClockCalibration::Sources{
        nullptr, [] { return ReadWord(kSampleCounterBit); }, nullptr, nullptr});
    // The pointer is kept to recognise this same manager later: the reachability checks compare it
    // with the current instance before using it.
    mManager = CME_Manager::GetInstanceIfMade();
    if (mManager != nullptr)
        Start();
}

DM_StatusPollingThread::~DM_StatusPollingThread()
{
    // The flag goes up before the event, so that a thread woken from its wait finds it set and
    // leaves its loop.
    mStop = true;
    mWake.SetEvent();
    ThreadEnd();
}

bool DM_StatusPollingThread::Stop(uint32_t inMilliseconds)
{
    mStop = true;
    // A thread that has already ended is answered at once, without using up the caller's time
    // limit.
    if (WaitForEnd(0))
        return true;
    mWake.SetEvent();
    return Cmn_WorkThread::Stop(inMilliseconds);
}

// Two levels of handlers: the inner one turns a port that went off into a hold-off and goes on
// polling, while the outer one ends the thread on any other port failure or unknown exception.
int32_t DM_StatusPollingThread::Body(void*)
{
    try
    {
        Cmn_Trace("Status polling: the configuration info has no unusual-engine flag, so the "
                  "early exit for such an engine is never taken.\n");
        Cmn_Trace("Status polling: the mix-engine manager has no Jessek card object to compute "
                  "the card's status: the console's Jessek status keeps its default.\n");
        StartSnakes();
        // Declared outside the loop so that a change noticed before an exception or a hold-off is
        // kept, and is published after the next complete pass.
        bool changed = true; // the first pass always publishes
        while (!mStop)
        {
            try
            {
                if (Pass(changed))
                    Wait(changed);
                else
                    WaitWhileHeldOff();
            }
            catch (const CHostPortException& inException)
            {
                // A port that went off under a read is revived by the engine: the polling
                // holds off until then. Any other failure of the port ends the thread.
                if (!IsPortOff(inException.GetNode()))
                    throw;
                HoldOff(inException.GetNode());
                WaitWhileHeldOff();
            }
        }
    }
    catch (const CHostPortException& inException)
    {
        Cmn_Warning("Caught host port exception '%s' on node %d in status polling thread.",
                    inException.GetKindName(), inException.GetNode());
    }
    catch (...)
    {
        Cmn_Assert::Failure("Caught unknown exception in status polling thread.", __FILE__,
                            __LINE__);
    }
    HWM_TraceContext();
    Cmn_Trace("Exiting status polling thread.\n");
    return 0;
}

// Repeats the whole start until every snake has been checked or the thread is told to stop. The
// gate use lives inside the try block, so it is released before the wait and before IsPortOff
// takes its own.
void DM_StatusPollingThread::StartSnakes()
{
    while (!mStop)
    {
        bool started = false;
        try
        {
            // Optional, so that CheckSnakeRevisions can give the use up while a question is on the
            // screen and take it again afterwards.
            std::optional<HostPortDeviceGate::Use> use(std::in_place);
            started = TryStartSnakes(use);
        }
        catch (const CHostPortException& inException)
        {
            // As in a pass: a port that went off under the opening is revived by the engine.
            if (!IsPortOff(inException.GetNode()))
                throw;
            HoldOff(inException.GetNode());
        }
        if (started)
            return;
        WaitWhileHeldOff();
    }
}

bool DM_StatusPollingThread::TryStartSnakes(std::optional<HostPortDeviceGate::Use>& ioUse)
{
    if (!AreTheSnakesReachable())
        return false;
    // Each attempt makes a new service, replacing the one from an attempt that was broken off.
    mSnakeService = std::make_unique<CME_SnakeSrv>();
    if (sBeforeSnakeReads)
        sBeforeSnakeReads(mStop);
    for (DM_SnakeRecord& snake : mSnakes)
        if (!CheckSnakeRevisions(snake, ioUse))
            return false;
    return true;
}

// Checks the master first, then the two nodes that serve the snake links, and either starts a
// hold-off or ends one. The caller must hold a gate use. A missing DSP does not count as off,
// since waiting for it would keep the start from ever finishing.
bool DM_StatusPollingThread::AreTheSnakesReachable()
{
    int32_t off = -1;
    if (!IsEngineReachable())
        off = CME_ConfigInfo::GetInstance().mFirstNode;
    else
    {
        // The nodes whose serial ports serve the links: a DSP that is not there leaves its link
        // closed, one whose port is off is revived by the engine.
        for (const int32_t node : {1, 10})
        {
            const CME_DSP* dsp = mManager->GetDSPForNode(node);
            if (dsp != nullptr && dsp->IsHostPortOff())
            {
                off = node;
                break;
            }
        }
    }
    if (off >= 0)
    {
        HoldOff(off);
        return false;
    }
    if (mHeldOffNode >= 0)
    {
        Cmn_Trace("Status polling goes on: the host port of node %d answers.\n", mHeldOffNode);
        mHeldOffNode = -1;
    }
    return true;
}

// Reads a snake's revisions, status and first error counts. False means only that the engine
// became unreachable during a question and the start must be repeated; a missing board or a failed
// query returns true, so that the other snake is still checked.
bool DM_StatusPollingThread::CheckSnakeRevisions(DM_SnakeRecord& ioSnake,
                                                 std::optional<HostPortDeviceGate::Use>& ioUse)
{
    const char letter = ioSnake.Letter();
    const int32_t snake = ioSnake.mIndex;
    ioSnake.mResult = mSnakeService->GetSnakeRevisions(snake, ioSnake.mRevisions);
    // Result 2 marks an absent board. It stays in the record, and PollSnake and PublishSnakes skip
    // such a snake from then on.
    if (ioSnake.mResult == 2)
    {
        Cmn_Trace("There is no Snake %c board.\n", letter);
        return true;
    }
    if (ioSnake.mResult != 0)
    {
        Cmn_Trace("Could not query snake revision info for stage %c\n", letter);
        return true;
    }
    const CME_SnakeRevisions& revisions = ioSnake.mRevisions;
    Cmn_Trace("Stage %c FOH Snake PCB revision %d\n", letter, revisions.FOHRev.PCBRevision);
    Cmn_Trace("Stage %c FOH Snake FPGA revision %d\n", letter, revisions.FOHRev.FPGARevision);
    Cmn_Trace("Stage %c STG Snake PCB revision %d\n", letter, revisions.STGRev.PCBRevision);
    Cmn_Trace("Stage %c STG Snake FPGA revision %d\n", letter, revisions.STGRev.FPGARevision);
    // The question waits for the user with the gate open: the engine may change its ports or
    // go meanwhile, and the start begins again once they are back.
    const auto outOfDate = [this, letter, &ioUse](const char* inCheck, const char* inEnd)
    {
        Cmn_Assert::FailedVerify(inCheck, __FILE__, __LINE__);
        Cmn_String text(inEnd);
        text += letter;
        text += " firmware is out of date.\nPlease contact Corvane Live Sound Support.";
        // Keeping the use during the dialog would hold the gate for as long as the user takes to
        // answer. It is taken again before the ports are looked at.
        ioUse.reset();
        Cmn_Dialog::AskUser(text.c_str(), "Hardware Error", 0x30, "OK");
        ioUse.emplace();
        return AreTheSnakesReachable();
    };
    // The constant is 58, so this accepts revision 5 alone. An outdated revision is reported but
    // does not stop the polling, as long as the engine is still reachable after the answer.
    if (revisions.FOHRev.FPGARevision != cRequiredSnakeFPGAVersion - 53 &&
        !outOfDate("inOutSnake.mDescription.mRevision.FOHRev.FPGARevision == "
                   "(cRequiredSnakeFPGAVersion - 53)",
                   "FOH Snake "))
        return false;
    // For the stage end a revision of 0 passes as well, without a question.
    if (revisions.STGRev.FPGARevision != 0 &&
        revisions.STGRev.FPGARevision != cRequiredSnakeFPGAVersion - 53 &&
        !outOfDate("inOutSnake.mDescription.mRevision.STGRev.FPGARevision == 0 || "
                   "inOutSnake.mDescription.mRevision.STGRev.FPGARevision == "
                   "(cRequiredSnakeFPGAVersion - 53)",
                   "Stage Snake "))
        return false;
    CME_SnakeErrorCounts counts;
    if (mSnakeService->GetSnakeStatus(snake, ioSnake.mStatus) != 0)
        Cmn_Trace("Couldn't query the status for the snake %c\n", letter);
    else if (mSnakeService->GetSnakeErrorCounts(snake, counts) != 0)
        Cmn_Trace("Couldn't query the error count for the snake %c\n", letter);
    // The counts found at the start become the base, so errors from before this thread are not
    // shown. A wrapped counter has no usable base and is shown in full from 0.
    ioSnake.mFOHBase = counts.mFOHWrapped ? 0 : counts.mFOHCount;
    ioSnake.mSTGBase = counts.mSTGWrapped ? 0 : counts.mSTGCount;
    // Without a lock at the FOH end the stage count cannot serve as a base yet; PollSnake takes
    // one when the lock is there.
    if (!ioSnake.mStatus.mLockedFOH)
    {
        ioSnake.mSTGBase = -1;
        ioSnake.mSTGBasePending = true;
    }
    return true;
}

// Refreshes one snake's status and error counts and sets ioChanged when something differs. A
// failed read ends this snake's turn, but the next pass tries again, because any result other than
// 2 lets it through.
void DM_StatusPollingThread::PollSnake(DM_SnakeRecord& ioSnake, bool& ioChanged)
{
    if (ioSnake.mResult == 2)
        return;
    const int32_t snake = ioSnake.mIndex;
    CME_SnakeStatus status;
    ioSnake.mResult = mSnakeService->GetSnakeStatus(snake, status);
    if (ioSnake.mResult != 0)
        return;
    // Cleared before the comparison, so that varying stage receiver states do not count as changes
    // while the FOH end is not locked.
    if (!status.mLockedFOH)
        status.mRX0STG = status.mRX1STG = 0;
    if (status != ioSnake.mStatus)
    {
        ioSnake.mStatus = status;
        ioChanged = true;
    }
    CME_SnakeErrorCounts counts;
    ioSnake.mResult = mSnakeService->GetSnakeErrorCounts(snake, counts);
    if (ioSnake.mResult != 0)
        return;
    // A count below its base means the counter started again. With base 100, a count of 107 shows
    // 7, while a count of 4 moves the base to 0 and shows 4.
    if (counts.mFOHWrapped || int64_t{counts.mFOHCount} < ioSnake.mFOHBase)
        ioSnake.mFOHBase = 0;
    int64_t stageBase = 0;
    if (status.mLockedFOH)
    {
        // First pass with a lock: the present stage count becomes the base and shows as 0, so
        // errors counted without the lock are left out.
        if (ioSnake.mSTGBasePending)
        {
            ioSnake.mSTGBase = counts.mSTGCount;
            ioSnake.mSTGBasePending = false;
        }
        if (counts.mSTGWrapped || int64_t{counts.mSTGCount} < ioSnake.mSTGBase)
            ioSnake.mSTGBase = 0;
        stageBase = ioSnake.mSTGBase;
    }
    else
    {
        // While the lock is missing the base equals the count, so the stage shows 0 errors, and a
        // new base is taken once the lock returns.
        counts.mSTGWrapped = false;
        ioSnake.mSTGBasePending = true;
        stageBase = counts.mSTGCount;
    }
    // The subtraction is done in 64 bits because the bases are signed and the counts unsigned.
    const auto fohShown = static_cast<uint32_t>(int64_t{counts.mFOHCount} - ioSnake.mFOHBase);
    const auto stageShown = static_cast<uint32_t>(int64_t{counts.mSTGCount} - stageBase);
    if (fohShown != ioSnake.mFOHCount || stageShown != ioSnake.mSTGCount ||
        counts.mFOHWrapped != ioSnake.mFOHWrapped || counts.mSTGWrapped != ioSnake.mSTGWrapped)
    {
        ioSnake.mFOHCount = fohShown;
        ioSnake.mSTGCount = stageShown;
        ioSnake.mFOHWrapped = counts.mFOHWrapped;
        ioSnake.mSTGWrapped = counts.mSTGWrapped;
        ioChanged = true;
        Cmn_Warning("Snake %c Errors: FOH %u%s\tStage: %u%s.", ioSnake.Letter(), fohShown,
                    counts.mFOHWrapped ? " (Wrapped)" : "", stageShown,
                    counts.mSTGWrapped ? " (Wrapped)" : "");
    }
    // Reached only after both reads succeeded; until then a request stays pending in the record.
    CarryOutSnakeRequest(ioSnake);
}

void DM_StatusPollingThread::CarryOutSnakeRequest(DM_SnakeRecord& ioSnake)
{
    // The exchange takes the request and empties the slot in one step, so a request made meanwhile
    // is neither lost nor carried out twice. A failed write is traced and not repeated.
    const int32_t request = ioSnake.mRequest.exchange(0);
    const int32_t snake = ioSnake.mIndex;
    switch (request)
    {
    case 0:
        return;
    case 1:
        if (mSnakeService->PutFOHOpmode(snake, 14) != 0)
            Cmn_Trace("Set FOH Mode failed.\n");
        return;
    case 2:
        if (mSnakeService->PutSTGAuxCtrlRegister(snake, true, 4, 1) != 0)
            Cmn_Trace("Set STG Aux Control failed.\n");
        return;
    case 3:
        // Request 3 writes 0 to both places that requests 1 and 2 set. The second write is tried
        // even when the first one failed.
        if (mSnakeService->PutFOHOpmode(snake, 0) != 0)
            Cmn_Trace("Set FOH Mode failed...\n");
        if (mSnakeService->PutSTGAuxCtrlRegister(snake, true, 0, 1) != 0)
            Cmn_Trace("Set STG Aux Control failed.\n");
        return;
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return;
    }
}

// Leaves the request for the polling thread, which does the port access itself. There is one slot
// per snake, so a second request before the next poll replaces the first; an index other than 0 or
// 1 is ignored.
void DM_StatusPollingThread::RequestSnakeControl(int32_t inSnake, int32_t inRequest)
{
    if (inSnake >= 0 && inSnake < 2)
        mSnakes[inSnake].mRequest = inRequest;
}

// Compares the stored manager with the current instance, so an engine that is gone or was replaced
// counts as unreachable. It takes no gate use itself; the callers hold one.
bool DM_StatusPollingThread::IsEngineReachable() const
{
    return CME_Manager::GetInstanceIfMade() == mManager && mManager != nullptr &&
           CME_ImageTypes::IsImageReachable(Master(0));
}

// Takes its own gate use because Body and StartSnakes call it from exception handlers, where the
// earlier use has already been released. Pass calls it with a use held, so uses must be able to
// nest. A missing manager or DSP counts as off.
bool DM_StatusPollingThread::IsPortOff(int32_t inNode) const
{
    const HostPortDeviceGate::Use use;
    if (CME_Manager::GetInstanceIfMade() != mManager || mManager == nullptr)
        return true;
    const CME_DSP* dsp = mManager->GetDSPForNode(inNode);
    return dsp == nullptr || dsp->IsHostPortOff() ||
           !CME_ImageTypes::IsImageReachable(dsp->GetImageBase());
}

void DM_StatusPollingThread::HoldOff(int32_t inNode)
{
    // The first node stays recorded until polling resumes, so a long hold-off is traced once and
    // not on every pass.
    if (mHeldOffNode >= 0)
        return;
    mHeldOffNode = inNode;
    Cmn_Trace("Status polling holds off: the host port of node %d is off or being replaced.\n",
              inNode);
}

void DM_StatusPollingThread::WaitWhileHeldOff()
{
    // Stop and the destructor cut this wait short through the event. The event stays set until it
    // is reset here, and without that the following waits would return immediately.
    if (mWake.WaitForEvent(kPollPeriod))
        mWake.ResetEvent();
}

// One round over all sources under a single gate use. True means the round was complete and Wait
// may follow; false means polling is held off. An exception from a port read leaves the round
// halfway, with the records updated so far kept.
bool DM_StatusPollingThread::Pass(bool& ioChanged)
{
    const HostPortDeviceGate::Use use;
    if (!IsEngineReachable())
        HoldOff(CME_ConfigInfo::GetInstance().mFirstNode);
    if (mHeldOffNode >= 0)
    {
        // Both conditions must clear: the node that caused the hold-off may answer again while the
        // engine itself is still unreachable. The sensors are read meanwhile, so their alarms are
        // not delayed by a dead port.
        if (IsPortOff(mHeldOffNode) || !IsEngineReachable())
        {
            PollSensors();
            return false;
        }
        Cmn_Trace("Status polling goes on: the host port of node %d answers.\n", mHeldOffNode);
        mHeldOffNode = -1;
    }
    for (DM_SnakeRecord& snake : mSnakes)
        PollSnake(snake, ioChanged);
    PollDaskel(ioChanged);
    PollDSPNodeErrors();
    if (!mLurrenRevisionsStored)
    {
        // The two revisions are requested once in the thread's life, since the flag is never
        // lowered here.
        mLurrenRevisionsStored = true;
        mLurrenRevisions.mWords[0] = static_cast<uint32_t>(CME_ConfigInfo::GetLurrenRevision(1));
        mLurrenRevisions.mWords[1] = static_cast<uint32_t>(CME_ConfigInfo::GetLurrenRevision(2));
        mConsole.mLurrenStatus.RequestSetValue(mLurrenRevisions);
    }
    PollCounters();
    PollHubStatus(ioChanged);
    if (mConsole.mCurrentHWEnvironment.GetValue().mMainRackType == eFOHRackType_TN48)
        PollMainIOStatus(ioChanged);
    PollLurrenValues();
    PollSensors();
    // Runs inside the pass because the calibration reads the sample counter through the engine,
    // which needs the gate use held here.
    if (IsCalibrated())
        mCalibration->Step();
    return true;
}

void DM_StatusPollingThread::PollDaskel(bool& ioChanged)
{
    int32_t firmware = 0;
    // With either of these cards present the field is not read and the version stays 0.
    if (!CME_ConfigInfo::IsJessek1Present() && !CME_ConfigInfo::IsLurren1Present())
        firmware = static_cast<int32_t>(ReadWord(kDaskelFirmwareBit, true));
    if (firmware != mDaskelFirmware)
    {
        mDaskelFirmware = firmware;
        ioChanged = true;
    }
}

// Examines one node per pass, so a sweep over nodes 0 to mLastNode takes as many passes as there
// are nodes. The findings go to traces and warnings, except for the critical flag, which Publish
// picks up; nothing here sets ioChanged.
void DM_StatusPollingThread::PollDSPNodeErrors()
{
    const CME_ConfigInfo& layout = CME_ConfigInfo::GetInstance();
    CME_DSP* dsp = mManager->GetDSPForNode(mNode);
    if (dsp == nullptr)
        Cmn_Assert::FailedVerify("pdsp", __FILE__, __LINE__);
    // A node whose port is off is being revived by the engine: its errors wait for the next sweep.
    else if (!dsp->IsHostPortOff() && CME_ImageTypes::IsImageReachable(dsp->GetImageBase()))
    {
        // The read also clears the bits in the DSP, so this value is the only copy of them. A node
        // skipped because its port is off keeps its bits for a later visit.
        uint32_t errors = dsp->ReadAndClearErrorBits();
        const uint32_t tdmErrors = dsp->GetTDMSrvErrorCount();
        const int32_t master = layout.mFirstNode;
        // The two supervisors, node 0 and the master, are exempt from the TDM checks.
        if (mNode != 0 && mNode != master)
        {
            if (dsp->GetTDMRAMFreeCount() == 0)
            {
                Cmn_Assert::FailedVerify("iTDMRAM_FreeCount != 0", __FILE__, __LINE__);
                Cmn_Trace("Node %d ran out of TDM RAM.\n", mNode);
            }
            if (tdmErrors != 0)
            {
                Cmn_Assert::FailedVerify("iTDMSrvErrorCount == 0", __FILE__, __LINE__);
                Cmn_Trace("Node %d: has nonzero TDMSrv error count %d\n", mNode,
                          static_cast<int32_t>(tdmErrors));
            }
        }
        errors &= 0xFFFFFF;
        // Late non-critical threads are expected while the engine settles, and on the
        // supervisors.
        if (mNode == 0 || mNode == master || mFirstSweep)
            errors &= ~0x100u;
        // Reported by an assertion of its own and then removed, so the warnings that follow do not
        // name it again.
        if (errors & 0x40)
        {
            Cmn_String text;
            text.Printf("eMI_GeneralDSPErrorBit_TDMErrInterrupt error on node %d", mNode);
            Cmn_Assert::Failure(text.c_str(), __FILE__, __LINE__);
            errors &= ~0x40u;
        }
        // The low four bits are the critical errors, the next five the others. Both warnings
        // describe the whole word: 0x12 raises both, each naming "illegal instruction and
        // unhandled error".
        if (errors & 0x0F)
        {
            mCriticalDSPErrorSeen = true;
            Cmn_Warning("** Critical DSP error on node %d: %s (0x%X). !!", mNode,
                        DM_DescribeDSPErrors(errors).c_str(), errors);
        }
        if (errors & 0x1F0)
            Cmn_Warning("Non-critical DSP error on node %d: %s (0x%X).", mNode,
                        DM_DescribeDSPErrors(errors).c_str(), errors);
    }
    // After the last node the sweep begins again at 0. Ending the first sweep also ends the
    // tolerance for late non-critical threads on the ordinary nodes.
    if (++mNode > layout.mLastNode)
    {
        mNode = 0;
        mFirstSweep = false;
    }
}

// These counters run on in the engine, so the last value seen is kept and a warning is given only
// when it differs.
void DM_StatusPollingThread::PollCounters()
{
    const auto backup = static_cast<int32_t>(ReadWord(kBackupPersonalityBit, true));
    if (backup != mBackupPersonalityCount)
    {
        mBackupPersonalityCount = backup;
        Cmn_Warning(backup == 1 ? "Backup personality invoked %d time since Mix Engine initialized."
                                : "Backup personality invoked %d times since Mix Engine "
                                  "initialized.",
                    backup);
    }
    static constexpr const char* kWarnings[2] = {
        "Synchronous 9th channel handler on Brel48A reports %d timeouts.",
        "Synchronous 9th channel handler on Main I/O A reports %d timeouts."};
    const uint32_t bits[2] = {kHubTimeoutsBit, kMainIOTimeoutsBit};
    for (int32_t which = 0; which < 2; ++which)
    {
        const auto count = static_cast<int32_t>(ReadWord(bits[which]));
        if (count == mSynchronousTimeouts[which])
            continue;
        // Stored before the range test, so a count outside 1 to 99 is remembered without a
        // warning. A counter that keeps rising thus falls silent after 99.
        mSynchronousTimeouts[which] = count;
        if (count >= 1 && count <= 99)
            Cmn_Warning(kWarnings[which], count);
    }
}

// Takes a hub status word marked as new, traces what differs from the last record and stores it.
// Words without the mark, and new words with the same content, do not lead to a publication.
void DM_StatusPollingThread::PollHubStatus(bool& ioChanged)
{
    const uint32_t word = ReadWord(kHubStatusBit);
    if ((word & kNewStatusBit) == 0)
        return;
    // Writing the word back without its mark tells later passes that it has been read; they return
    // early until the mark is set again.
    CME_ImageTypes::WriteImageField(Master(kHubStatusBit), 24, false, word & ~kNewStatusBit);
    const DM_HubStatusRecord record = DM_HubStatusRecord::Decode(word);
    if (record == mHub)
        return;
    if (record.mPLLLocked != mHub.mPLLLocked)
        Cmn_Trace("Brel48 PLL %s.\n", record.mPLLLocked ? "locked" : "not locked");
    if (record.mWordClockState != mHub.mWordClockState)
        Cmn_Trace("WCLK %s.\n", WordClockStateText(record.mWordClockState));
    if (record.mWordClockSelected != mHub.mWordClockSelected)
        Cmn_Trace("WCLK %s.\n", record.mWordClockSelected ? "selected" : "not selected");
    // Not compared with the previous record: a loss is traced again with each changed record that
    // still carries it.
    if (record.mWordClockLost)
        Cmn_Trace("WCLK lost.\n");
    if (record.mPowerAGood != mHub.mPowerAGood)
        Cmn_Trace("Power A %s.\n", record.mPowerAGood ? "good" : "bad");
    if (record.mPowerBGood != mHub.mPowerBGood)
        Cmn_Trace("Power B %s.\n", record.mPowerBGood ? "good" : "bad");
    mHub = record;
    ioChanged = true;
}

void DM_StatusPollingThread::PollMainIOStatus(bool& ioChanged)
{
    const CME_HWEnvironment environment = mConsole.mCurrentHWEnvironment.GetValue();
    if (!environment.mTN48MainIOPresent)
    {
        // The absence is reported on the first pass only, as a failure on an embedded system and
        // as a mere warning elsewhere.
        if (!mNoMainIOReported)
        {
            mNoMainIOReported = true;
            if (LS_Startel::IsXPEmbedded())
                Cmn_Assert::Failure("This Tesk found no Main I/O, so it may be broken.", __FILE__,
                                    __LINE__);
            else
                Cmn_Warning("This is a Tesk without Main I/O.");
        }
        CME_ImageTypes::WriteImageField(Master(kMainIOStatusBit + 23), 1, false, 1);
        return;
    }
    const uint32_t word = ReadWord(kMainIOStatusBit);
    if ((word & kNewStatusBit) == 0)
        return;
    CME_ImageTypes::WriteImageField(Master(kMainIOStatusBit), 24, false, word & ~kNewStatusBit);
    const DM_MainIOStatusRecord record = DM_MainIOStatusRecord::Decode(word);
    if (record == mMainIO)
        return;
    if (record.mPLLLockLost)
        Cmn_Assert::Failure("Main I/O PLL lock lost!", __FILE__, __LINE__);
    if (record.mPLLLocked != mMainIO.mPLLLocked)
    {
        if (record.mPLLLocked)
            Cmn_Trace("Main I/O PLL locked.\n");
        else
            Cmn_Assert::Failure("Main I/O PLL not locked.", __FILE__, __LINE__);
    }
    if (record.mWordClockState != mMainIO.mWordClockState)
    {
        // Only state 3 counts as healthy here; a change to any of the other three raises an
        // assertion.
        if (record.mWordClockState == 3)
            Cmn_Trace("Main I/O word clock healthy.\n");
        else
            Cmn_Assert::Failure("Main I/O word clock broken.", __FILE__, __LINE__);
    }
    mMainIO = record;
    ioChanged = true;
}

// These values go straight into the properties on each complete pass. They do not set ioChanged
// and so do not wait for Publish.
void DM_StatusPollingThread::PollLurrenValues()
{
    for (int32_t card = 0; card < 2; ++card)
    {
        mConsole.mMADIInputSources[card].SetValue(static_cast<ELurrenInputSource>(
            CME_ImageTypes::ReadImageField(Master(kLurrenSourceBits[card]), 8, false, false)));
        mConsole.mMADIChannelFormats[card].SetValue(static_cast<ELurrenChannelFormat>(
            CME_ImageTypes::ReadImageField(Master(kLurrenFormatBits[card]), 1, false, false)));
        mConsole.mStageBytes[card].SetValue(
            static_cast<unsigned char>(ReadWord(kLurrenByteBits[card])));
    }
}

// Needs no engine port, which is why Pass calls it during a hold-off too. A failure is latched, so
// Publish sees it even if a later poll succeeds before Publish runs.
void DM_StatusPollingThread::PollSensors()
{
    if (gHWM_Monitor == nullptr)
        return;
    const bool ok = gHWM_Monitor->Poll(false);
    if (!ok)
        mSensorPollFailed = true;
    gHWM_Monitor->GetReadings(mReadings, ok);
}

// Sets the pace between passes in one of three ways: waiting for Publish after a change, a plain
// 100 ms wait once calibrated, or attempts at the first calibration sample until then.
void DM_StatusPollingThread::Wait(bool& ioChanged)
{
    if (ioChanged)
    {
        // A handshake: Publish reads the records while this thread stands still, clears the flag
        // and sets the event. The wait has no time limit, so Stop and the destructor must set the
        // event too. The next pass follows without a further pause.
        mPublishPending = true;
        mWake.WaitForEvent(0xFFFFFFFF);
        mWake.ResetEvent();
        ioChanged = false;
        return;
    }
    if (IsCalibrated())
    {
        if (mWake.WaitForEvent(kPollPeriod))
            mWake.ResetEvent();
        return;
    }
    // Until the calibration succeeds, the waiting time is spent on attempts about 2 ms apart. Each
    // attempt takes and releases the gate by itself, so the gate is free during the short waits.
    const double start = Cmn_Time::GetInMillisecondsFloat();
    while (!mStop && !TryFirstSample())
    {
        if (Cmn_Time::GetInMillisecondsFloat() - start >= kPollPeriod)
            break;
        if (mWake.WaitForEvent(2))
            mWake.ResetEvent();
    }
    // The release store makes the first sample's data visible to a thread that reads the flag with
    // acquire order.
    mCalibrated.store(mCalibration->IsCalibrated(), std::memory_order_release);
    const double remaining = kPollPeriod - (Cmn_Time::GetInMillisecondsFloat() - start);
    // Waits out the rest of the period: success after 30 ms leaves 70. The upper bound also
    // rejects a remainder made too long by a clock that went backwards.
    if (remaining >= 1 && remaining < kPollPeriod && mWake.WaitForEvent(uint32_t(remaining)))
        mWake.ResetEvent();
}

bool DM_StatusPollingThread::TryFirstSample()
{
    const HostPortDeviceGate::Use use;
    return IsEngineReachable() && mCalibration->TryFirstSample();
}

// The other half of the handshake in Wait. It must be called regularly from outside the polling
// thread, because after a change that thread does nothing until this method sets the event. The
// sensor alarms, readings and temperatures are handled on each call, whether or not a publication
// is pending.
void DM_StatusPollingThread::Publish()
{
    if (mPublishPending)
    {
        bool lost = false;
        bool momentary = false;
        // With a stage hub the word-clock flags come from the hub record; without one
        // PublishSnakes takes them from the first snake.
        const bool hub = CME_ConfigInfo::IsStageHubAPresent();
        if (hub)
        {
            DM_HubStatus(mConsole).RequestSetValue(mHub.AsValue());
            lost = mHub.mWordClockLost;
            momentary = mHub.mWordClockSelected;
            mConsole.mMainIOStatus[0].RequestSetValue(mMainIO.AsValue());
        }
        PublishSnakes(lost, momentary, hub);
        mConsole.mDaskelStatus.RequestSetValue(
            DM_DaskelStatus(static_cast<uint32_t>(mDaskelFirmware)));
        // Traced once, and only when the top byte of the 24-bit word is non-zero. 0x012300 gives
        // "2.3": bits 12 to 15, then bits 8 to 11.
        if (!mDaskelVersionTraced && (mDaskelFirmware & 0xFF0000) != 0)
        {
            mDaskelVersionTraced = true;
            Cmn_String version;
            version.Printf("%d.%d", (mDaskelFirmware >> 12) & 0xF, (mDaskelFirmware >> 8) & 0xF);
            Cmn_Trace("Daskel Firmware Version: %s\n", version.c_str());
        }
        // The flag is lowered before the event is set, so the woken thread cannot have its next
        // request wiped out by this line.
        mPublishPending = false;
        mWake.SetEvent();
    }
    if (mSensorPollFailed && gHWM_Monitor != nullptr)
    {
        bool voltage = false;
        bool temperature = false;
        if (gHWM_Monitor->GetAlarms(voltage, temperature))
        {
            const HWM_Reading& rail = mReadings[eHWM_Reading_3V3];
            // A voltage alarm counts only if the 3.3 V reading is valid and itself in alarm, and
            // not on a TN48 rack. The critical flag is requested each time, the user's alert only
            // once.
            if (voltage && rail.mValid && rail.mAlarm &&
                mConsole.mCurrentHWEnvironment.GetValue().mMainRackType != eFOHRackType_TN48)
            {
                DM_CriticalVoltageFlag(mConsole).RequestSetValue(true);
                if (!mVoltageReported)
                {
                    mVoltageReported = true;
                    Cmn_Warning("Reporting FOH voltage HW monitoring failure to the user...");
                    gHWM_Monitor->TraceStatus(true);
                    DM_VoltageAlert(mConsole).RequestSetValue(static_cast<EAlertControl>(3));
                }
            }
            // The user is told once; later temperature alarms leave the alert as it is, even after
            // it was dismissed.
            if (temperature && !mTemperatureReported)
            {
                mTemperatureReported = true;
                Cmn_Warning("Reporting FOH temperature HW monitoring failure to the user...");
                gHWM_Monitor->TraceStatus(true);
                DM_TemperatureAlert(mConsole).RequestSetValue(static_cast<EAlertControl>(3));
            }
        }
        mSensorPollFailed = false;
    }
    if (mShowReadings)
    {
        if (gHWM_Monitor != nullptr)
            DM_HardwareMonitorAlert(mConsole).SetMessageText(HWM_FormatReadings(mReadings));
        else
        {
            DM_HardwareMonitorAlert(mConsole).SetMessageText(Cmn_String(cHWM_NoInformationText));
            // The fixed text needs no refreshing, so the readings are switched off after it has
            // been set once.
            mShowReadings = false;
        }
    }
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    if (now >= mLastTemperatureTime + kTemperaturePeriod)
    {
        mLastTemperatureTime = now;
        for (int32_t which = 0; which < 2; ++which)
        {
            const HWM_Reading& reading = mReadings[eHWM_Reading_CPUTemp + which];
            // An invalid reading leaves the property at its last good temperature.
            if (reading.mValid)
                mConsole.mTemperatures[which].RequestSetValue(static_cast<int32_t>(reading.mValue));
        }
    }
    mConsole.mJessekStatus.RequestSetValue(mJessekStatus);
    // The flag stays raised once a critical error was seen, and it reaches the console in test
    // mode only.
    if (mCriticalDSPErrorSeen && Cmn_InTestMode())
        DM_DSPErrorFlag(mConsole).RequestSetValue(true);
}

namespace
{
// The device whose readings the hardware monitor's window shows: non-zero opens the window (3),
// zero closes it; the window's readings follow.
class DM_ShowHWMonitoringControl : public DM_ValueChangedBehavior<EHWMonitoringDevice>
{
public:
    explicit DM_ShowHWMonitoringControl(DM_SharedConsole& inConsole) : mConsole(inConsole) {}
    void OnValueChanged(DM_Property<EHWMonitoringDevice>*,
                        const EHWMonitoringDevice* inValue) override
    {
        DM_AlertControlProperty& alert = DM_HardwareMonitorAlert(mConsole);
        // This may run the alert's own behaviour, which calls SetShowReadings as well; the second
        // call then finds nothing to change.
        alert.RequestSetValue(static_cast<EAlertControl>(*inValue != 0 ? 3 : 0));
        if (gDM_StatusPollingThread != nullptr)
            gDM_StatusPollingThread->SetShowReadings(static_cast<int32_t>(alert.GetValue()),
                                                     static_cast<int32_t>(*inValue));
    }

private:
    DM_SharedConsole& mConsole;
};

// The window opened or closed by the user: the readings follow.
class DM_ShowHWMonitorAlert : public DM_ValueChangedBehavior<EAlertControl>
{
public:
    explicit DM_ShowHWMonitorAlert(DM_SharedConsole& inConsole) : mConsole(inConsole) {}
    void OnValueChanged(DM_Property<EAlertControl>*, const EAlertControl* inValue) override
    {
        if (gDM_StatusPollingThread != nullptr)
            gDM_StatusPollingThread->SetShowReadings(
                static_cast<int32_t>(*inValue),
                static_cast<int32_t>(mConsole.mHWMonitoringDevice.GetValue()));
    }

private:
    DM_SharedConsole& mConsole;
};
} // namespace

// The hardware-monitor window is watched from two sides, the chosen device and the alert, since
// the user can change either one. Both behaviours end in SetShowReadings, which needs both values.
void DM_StatusPollingThread::InstallBehaviours()
{
    for (int32_t snake = 0; snake < 2; ++snake)
        mConsole.mSnakeControls[snake].AddValueChangedBehavior(new DM_SnakeControl(snake));
    DM_Property<EHWMonitoringDevice>& device = mConsole.mHWMonitoringDevice;
    device.SetAlwaysPublish(true);
    device.AddValueChangedBehavior(new DM_ShowHWMonitoringControl(mConsole));
    DM_HardwareMonitorAlert(mConsole).AddValueChangedBehavior(new DM_ShowHWMonitorAlert(mConsole));
}

// Publishes the snakes that are present and raises the word-clock alerts, then traces each snake.
// The two flags enter with the hub's values and are replaced by the first snake's when there is no
// hub.
void DM_StatusPollingThread::PublishSnakes(bool& ioLost, bool& ioMomentary, bool inHub)
{
    const DM_SnakeRecord& first = mSnakes[0];
    const DM_SnakeRecord& second = mSnakes[1];
    if (!inHub && first.mResult != 2)
    {
        mConsole.mSnakes[0].RequestSetValue(first.AsValue());
        // State 3 is "in use": a clock that is in use again although its loss is recorded was lost
        // only for a moment, which decides the alert's wording.
        ioMomentary = first.mStatus.mWordClockState == 3;
        ioLost = first.mStatus.mWordClockLost;
    }
    if (ioLost)
    {
        DM_AlertControlProperty& alert = WordClockAlert(mConsole);
        alert.RequestSetValue(static_cast<EAlertControl>(1));
        // The text is set only while the alert is showing, so a request that did not take effect
        // leaves the message alone.
        if (alert.GetValue() != 0)
            alert.SetMessageText(Cmn_String(ioMomentary ? "The word clock was lost for a moment, "
                                                          "but is now working normally."
                                                        : "The word clock has been lost."));
    }
    if (second.mResult != 2)
    {
        mConsole.mSnakes[1].RequestSetValue(second.AsValue());
        DM_AlertControlProperty& alert = Snake2WordClockAlert(mConsole);
        // The second alert takes 2 while the first one stands at 1, and 1 otherwise. It is
        // requested only when the main clock is working, as a lost main clock has its own alert.
        if (second.mStatus.mWordClockLost && ioMomentary)
            alert.RequestSetValue(
                static_cast<EAlertControl>(WordClockAlert(mConsole).GetValue() == 1 ? 2 : 1));
        if (alert.GetValue() != 0)
            alert.SetMessageText(Cmn_String(second.mStatus.mWordClockState == 3
                                                ? "The Snake 2 word clock was lost for a moment, "
                                                  "but is now working normally."
                                                : "The Snake 2 word clock has been lost."));
    }
    for (const DM_SnakeRecord& snake : mSnakes)
    {
        // Three trace lines per snake present: the word clock, then the FOH end and the stage end.
        if (snake.mResult == 2)
            continue;
        const CME_SnakeStatus& status = snake.mStatus;
        Cmn_String line;
        if (status.mWordClockState != 0)
            line.Printf("Snake %c: Word Clock %s.", snake.Letter(),
                        WordClockStateText(status.mWordClockState));
        else
            line.Printf("Snake %c:", snake.Letter());
        Cmn_Trace("%s\n", line.c_str());
        line = Cmn_String();
        AppendEnd(line, status.mLockedFOH, "FOH", status.mRX0FOH, status.mRX1FOH);
        Cmn_Trace("%s\n", line.c_str());
        line = Cmn_String();
        AppendEnd(line, status.mLockedSTG, "STG", status.mRX0STG, status.mRX1STG);
        Cmn_Trace("%s\n", line.c_str());
    }
}

// Readings are shown for alert values 1 and 3 together with device 1; device 2, for example, opens
// the window without them. A call that changes nothing returns early.
void DM_StatusPollingThread::SetShowReadings(int32_t inAlert, int32_t inDevice)
{
    const bool show = (inAlert == 1 || inAlert == 3) && inDevice == 1;
    if (show == mShowReadings)
        return;
    if (show && gHWM_Monitor != nullptr)
    {
        // Fills the window at once from the readings already held by the monitor; after that, each
        // Publish refreshes the text.
        gHWM_Monitor->GetReadings(mReadings, false);
        DM_HardwareMonitorAlert(mConsole).SetMessageText(HWM_FormatReadings(mReadings));
    }
    mShowReadings = show;
}
