// Shells, the shell routines of the library and host commands. The routines of a program's own
// shell (its start, pause and code information) are called without the block's lock, as they call
// the library again.
#include "Platform/DSPSim/Plt_DSPSimHub.h"
#include "Platform/DSPSim/Plt_DSPSimMemory.h"
#include "Platform/DSPSim/Plt_DSPSimPort.h"
#include "Platform/DSPSim/Plt_DSPSimPrograms.h"
#include "Platform/DSPSim/Plt_QELProcess.h"

#include <cstring>

namespace
{
// SGetDSPCodeInfo gives this out as two bytes for a custom shell.
constexpr uint16_t kCodeInfoValue = 100;

// The routine of this process's own shell for the selector; null when there is none.
QelShellRoutine OwnRoutine(QelDSP* inDSP, uint16_t inSelector)
{
    // This follows the handle without checking it, so callers must have validated it first,
    // through Enter or a Load that succeeded.
    QelShellRecord* shell = inDSP->mShell;
    return Plt_QELProcess::Get().IsOwnShell(shell) ? shell->GetOverrideLookup()(inSelector)
                                                   : nullptr;
}

// Before a shell replaces a running custom shell of this process, the shell's pause routine runs.
void PauseOwnShell(QelDSP* inDSP, uint32_t inIndex)
{
    const Plt_DSPSimBlock& block = Plt_QELProcess::Get().Block();
    {
        Plt_DSPSimBlock::Lock lock(block);
        const Plt_DSPSimProgram& program = block.DSP(inIndex).mProgram;
        // Nothing needs pausing unless a custom program is running. The early return also releases
        // the lock.
        if (program.mShell != ePlt_DSPSimShell_Custom || !program.mRunning)
            return;
    }
    // The lock was dropped at the end of the block above, so the pause routine can call the
    // library again. A custom shell that another process loaded has no routine here, and its
    // status counts as eQelNoErr.
    QelShellRoutine pause = OwnRoutine(inDSP, eQelShell_Pause);
    const QelStatus status =
        pause ? reinterpret_cast<QelShellOp>(pause)(inDSP) : QelStatus(eQelNoErr);
    Plt_DSPSimBlock::Lock lock(block);
    Plt_DSPSimDSP& dsp = block.DSP(inIndex);
    // The program is marked stopped whatever the routine answered. A failed pause does not hold up
    // the load, and its status goes into the log event.
    dsp.mProgram.mRunning = 0;
    block.Log(dsp, ePlt_DSPSimEvent_ShellRunning, {0, status});
}

// The checks of a shell call made before any routine of the shell runs: the driver, the handle
// and an injected status. Answers the DSP's index, or -1 with the status.
int32_t Enter(EPlt_DSPSimCall inCall, QelDSP* inDSP, QelStatus& outStatus)
{
    int32_t index = -1;
    // The body does nothing but note the index, so this runs the standard checks under the
    // caller's call id and then releases the lock.
    outStatus = Plt_QELWithDSP(inCall, inDSP,
                               [&](const Plt_DSPSimBlock&, uint32_t inIndex, Plt_DSPSimDSP&)
                               {
                                   index = static_cast<int32_t>(inIndex);
                                   return QelStatus(eQelNoErr);
                               });
    // If an injected status is itself eQelNoErr, the body is skipped and the index is still -1.
    // Callers therefore test the index, not the status, and return the status as it is.
    return outStatus == eQelNoErr ? index : -1;
}

QelStatus SetRunning(QelDSP* inDSP, EPlt_DSPSimCall inCall, bool inRunning)
{
    // Start, pause and resume share this and differ in the flag and the call id. Setting the flag
    // to the value it already has is no error and is logged again.
    return Plt_QELWithDSP(
        inCall, inDSP,
        [&](const Plt_DSPSimBlock& inBlock, uint32_t inIndex, Plt_DSPSimDSP& ioDSP)
        {
            if (ioDSP.mProgram.mShell == ePlt_DSPSimShell_None)
                return QelStatus(eQelErrNotRunning);
            // The flag is set before Drain, so that Drain works from the new running state.
            ioDSP.mProgram.mRunning = inRunning;
            inBlock.Log(ioDSP, ePlt_DSPSimEvent_ShellRunning, {inRunning});
            Plt_DSPSimPort::Drain(inBlock, inIndex);
            return QelStatus(eQelNoErr);
        });
}

QelStatus GetWord(QelDSP* inDSP, EPlt_DSPSimCall inCall, uint32_t inSpace, uint32_t inAddress,
                  int32_t* outWord)
{
    if (!outWord)
        return eQelErrBadArgument;
    // The word in memory is read first and handed to the hub, whose answer is what the caller
    // gets. Memory is addressed by the DSP's index but the hub by its node, and the two must not
    // be swapped.
    return Plt_QELWithDSP(
        inCall, inDSP,
        [&](const Plt_DSPSimBlock& inBlock, uint32_t inIndex, Plt_DSPSimDSP& ioDSP)
        {
            *outWord = static_cast<int32_t>(
                Plt_DSPSimHub::Read(inBlock, ioDSP.mNode, inSpace, inAddress,
                                    Plt_DSPSimMemory::Read(inBlock, inIndex, inSpace, inAddress)));
            return QelStatus(eQelNoErr);
        });
}

QelStatus ChangeBits(QelDSP* inDSP, EPlt_DSPSimCall inCall, uint32_t inSpace, uint32_t inAddress,
                     uint32_t inAndMask, uint32_t inOrBits)
{
    // The read, the change and the write happen under one hold of the lock, so two callers
    // changing different bits of a word do not undo each other.
    return Plt_QELWithDSP(
        inCall, inDSP,
        [&](const Plt_DSPSimBlock& inBlock, uint32_t inIndex, Plt_DSPSimDSP& ioDSP)
        {
            const uint32_t old = Plt_DSPSimMemory::Read(inBlock, inIndex, inSpace, inAddress);
            // The AND comes first, so a bit in both masks ends up set. An old value of 0xF0F0 with
            // mask 0xFF00 and bits 0x000F gives 0xF00F.
            const uint32_t value = (old & inAndMask) | inOrBits;
            // The hub gets the new value before memory does. A memory write that answers false
            // becomes eQelErrNoMemory, by which time the hub has already been given the value.
            Plt_DSPSimHub::Write(inBlock, ioDSP.mNode, inSpace, inAddress, value);
            return Plt_DSPSimMemory::Write(inBlock, inIndex, inSpace, inAddress, value)
                       ? QelStatus(eQelNoErr)
                       : QelStatus(eQelErrNoMemory);
        });
}

QelStatus Setting(QelDSP* inDSP, EPlt_DSPSimCall inCall, EPlt_DSPSimSetting inSetting,
                  int32_t inValue)
{
    return Plt_QELWithDSP(inCall, inDSP,
                          [&](const Plt_DSPSimBlock& inBlock, uint32_t, Plt_DSPSimDSP& ioDSP)
                          {
                              // The value is stored as given, without a range check. inSetting
                              // indexes the array directly, so it must be one of the enumeration's
                              // settings, as it is for the callers below.
                              ioDSP.mSetting[inSetting] = inValue;
                              inBlock.Log(ioDSP, ePlt_DSPSimEvent_Setting, {inSetting, inValue});
                              return QelStatus(eQelNoErr);
                          });
}
} // namespace

QEL_EXPORT QelStatus GetShellList(QelShellRecord** outStandardShell)
{
    if (!outStandardShell)
        return eQelErrBadArgument;
    // No DSP is concerned here, so the call runs at node -1, and the driver must have been
    // started.
    return Plt_QELWithDriver(ePlt_DSPSimCall_GetShellList, -1,
                             [&](const Plt_DSPSimBlock&)
                             {
                                 *outStandardShell = Plt_QELProcess::Get().StandardShell();
                                 return QelStatus(eQelNoErr);
                             });
}

QEL_EXPORT QelStatus ResetDSP(QelDSP* inDSP)
{
    return Plt_QELWithDSP(ePlt_DSPSimCall_ResetDSP, inDSP,
                          [&](const Plt_DSPSimBlock& inBlock, uint32_t inIndex, Plt_DSPSimDSP&)
                          {
                              inBlock.ResetDSP(inIndex, ePlt_DSPSimShell_None, 1);
                              // The record must be refreshed after the reset, as SeeShell copies
                              // what the block now says. With no shell left it clears both the
                              // shell and the handler. The shell's own pause routine is not called
                              // on this path.
                              Plt_QELProcess::Get().SeeShell(inIndex);
                              return QelStatus(eQelNoErr);
                          });
}

namespace
{
// Loads a shell (the standard one when inCode is 0) in place of the DSP's, the running custom
// shell of this process paused first; inThen(block, state) completes the load under the lock.
template <class Then>
QelStatus Load(EPlt_DSPSimCall inCall, QelDSP* inDSP, QelShellRecord* inShell, int32_t inCode,
               int32_t inOMR, Then inThen)
{
    QelStatus status = eQelNoErr;
    const int32_t index = Enter(inCall, inDSP, status);
    // An injected status or a bad handle ends the load here, before the running shell is
    // disturbed.
    if (index < 0)
        return status;
    // A code of 0 stands for the standard shell, so from another shell it means that its code was
    // not recognised. This is refused before the pause, and the running program goes on.
    if (inShell != Plt_QELProcess::Get().StandardShell() && inCode == 0)
        return eQelErrBadCode;
    // The pause needs the old shell still in inDSP->mShell, and it takes the lock itself, so it
    // has to come before both the lock below and the new assignment.
    PauseOwnShell(inDSP, static_cast<uint32_t>(index));
    const Plt_DSPSimBlock& block = Plt_QELProcess::Get().Block();
    Plt_DSPSimBlock::Lock lock(block);
    Plt_DSPSimDSP& dsp = block.DSP(static_cast<uint32_t>(index));
    // The reset pins are read under the same lock that covers the rest of the load. Either pin is
    // enough to refuse it.
    if (dsp.mResetPin || dsp.mSecondResetPin)
        return eQelErrNotRunning;
    // Words still held were sent to the program being replaced, and must not reach the new one.
    dsp.mHeld.Clear();
    // The standard shell has no code to load here. Its program state is set up by inThen instead.
    if (inCode != 0)
        Plt_DSPSimPrograms::Load(block, static_cast<uint32_t>(index), inCode,
                                 inShell->GetDSPCode()[0], inOMR);
    // This runs after the program is loaded, so what it sets, such as the running flag, is not
    // overwritten by the load.
    inThen(block, dsp);
    // The record changes once nothing can fail any more, so a refused load leaves the old shell in
    // place.
    inDSP->mShell = inShell;
    return eQelNoErr;
}
} // namespace

QEL_EXPORT QelStatus LoadShell(QelDSP* inDSP, QelShellRecord* inShell, int32_t inFlags)
{
    if (!inShell)
        return eQelErrBadArgument;
    const bool standard = inShell == Plt_QELProcess::Get().StandardShell();
    // Recognise is asked about custom shells alone, since 0 is passed directly for the standard
    // one. A custom shell loaded this way gets 0 for inOMR, and its start routine is not called.
    return Load(ePlt_DSPSimCall_LoadShell, inDSP, inShell,
                standard ? 0 : Plt_DSPSimPrograms::Recognise(inShell->GetDSPCode()), 0,
                [&](const Plt_DSPSimBlock& inBlock, Plt_DSPSimDSP& ioDSP)
                {
                    // A custom shell waits stopped for its start; the standard shell runs.
                    if (!standard)
                        return;
                    // The whole program state is replaced, so nothing of the former program, such
                    // as its name or position, remains. The parser is reset for the same reason.
                    ioDSP.mProgram = Plt_DSPSimProgram{};
                    ioDSP.mProgram.mShell = ePlt_DSPSimShell_Standard;
                    ioDSP.mProgram.mRunning = 1;
                    ioDSP.mParser = Plt_DSPSimParser{};
                    // This log event is the one place where inFlags goes.
                    inBlock.Log(ioDSP, ePlt_DSPSimEvent_StandardShell, {inFlags});
                    // The handler belonged to the shell that was replaced.
                    inDSP->mHandler = nullptr;
                });
}

QEL_EXPORT QelStatus PellinLoadShell(QelDSP* inDSP, QelShellRecord* inShell, void* inHandler,
                                     int32_t inOMR)
{
    // The standard shell is refused because it has no start routine or handler of its own here. It
    // is loaded through LoadShell.
    if (!inShell || inShell == Plt_QELProcess::Get().StandardShell())
        return eQelErrBadArgument;
    const QelStatus status = Load(ePlt_DSPSimCall_PellinLoadShell, inDSP, inShell,
                                  Plt_DSPSimPrograms::Recognise(inShell->GetDSPCode()), inOMR,
                                  [&](const Plt_DSPSimBlock& inBlock, Plt_DSPSimDSP& ioDSP)
                                  {
                                      ioDSP.mProgram.mRunning = 1;
                                      inBlock.Log(ioDSP, ePlt_DSPSimEvent_ShellRunning, {1});
                                      // The handler is stored before the start routine is called
                                      // below, so that routine already finds it in the record.
                                      inDSP->mHandler = inHandler;
                                  });
    if (status != eQelNoErr)
        return status;
    // The program runs; its owner starts its side of the shell before the load returns.
    QelShellRoutine start = OwnRoutine(inDSP, eQelShell_Start);
    // The start routine runs after Load has released the lock, and its status becomes the answer.
    // If it fails, the program nevertheless stays loaded and marked as running.
    return start ? reinterpret_cast<QelShellOp>(start)(inDSP) : QelStatus(eQelNoErr);
}

QEL_EXPORT QelStatus SStartShell(QelDSP* inDSP)
{
    // This changes the simulated program directly. The shell's own start routine is not called
    // from here, so that routine can itself call this function without looping.
    return SetRunning(inDSP, ePlt_DSPSimCall_SStartShell, true);
}

QEL_EXPORT QelStatus SPauseShell(QelDSP* inDSP)
{
    return SetRunning(inDSP, ePlt_DSPSimCall_SPauseShell, false);
}

QEL_EXPORT QelStatus SResumeShell(QelDSP* inDSP)
{
    return SetRunning(inDSP, ePlt_DSPSimCall_SResumeShell, true);
}

QEL_EXPORT QelStatus SInitShell(QelDSP* inDSP)
{
    return Plt_QELWithDSP(ePlt_DSPSimCall_SInitShell, inDSP,
                          [&](const Plt_DSPSimBlock& inBlock, uint32_t, Plt_DSPSimDSP& ioDSP)
                          {
                              if (ioDSP.mProgram.mShell == ePlt_DSPSimShell_None)
                                  return QelStatus(eQelErrNotRunning);
                              // The program stays loaded and its running flag is left alone. The
                              // protocol, the position and the parser go back to their beginnings,
                              // so a message that was half received is forgotten.
                              ioDSP.mProgram.mProtocol = 0;
                              ioDSP.mProgram.mPosition = 0;
                              ioDSP.mParser = Plt_DSPSimParser{};
                              inBlock.Log(ioDSP, ePlt_DSPSimEvent_ShellInit);
                              return QelStatus(eQelNoErr);
                          });
}

QEL_EXPORT QelStatus SGetDSPCodeInfo(QelDSP* inDSP, uint16_t inSelector, void* outInfo)
{
    if (!outInfo)
        return eQelErrBadArgument;
    return Plt_QELWithDSP(
        ePlt_DSPSimCall_SGetDSPCodeInfo, inDSP,
        [&](const Plt_DSPSimBlock&, uint32_t, Plt_DSPSimDSP& ioDSP)
        {
            const Plt_DSPSimProgram& program = ioDSP.mProgram;
            if (program.mShell == ePlt_DSPSimShell_None)
                return QelStatus(eQelErrNotRunning);
            if (inSelector == eQelCodeInfo_Name)
            {
                const char* name =
                    program.mShell == ePlt_DSPSimShell_Custom ? program.mName : "Standard Shell";
                auto* out = static_cast<uint8_t*>(outInfo);
                // A stored name may fill its field without a terminator, so the length is bounded
                // by the field's size. The result is a length byte and the characters: "Demo" is
                // written as 4 and then four letters. The caller's buffer needs room for kNameSize
                // + 1 bytes.
                out[0] = static_cast<uint8_t>(strnlen(name, Plt_DSPSim::kNameSize));
                std::memcpy(out + 1, name, out[0]);
                return QelStatus(eQelNoErr);
            }
            // The standard shell has no such value and falls through to eQelErrNoItem, as do
            // unknown selectors.
            if (inSelector == eQelCodeInfo_Value && program.mShell == ePlt_DSPSimShell_Custom)
            {
                // The bytes are copied because outInfo is untyped and may not be aligned for a
                // 16-bit store.
                std::memcpy(outInfo, &kCodeInfoValue, sizeof kCodeInfoValue);
                return QelStatus(eQelNoErr);
            }
            return QelStatus(eQelErrNoItem);
        });
}

QEL_EXPORT QelStatus GetDSPCodeInfo(QelDSP* inDSP, uint16_t inSelector, void* outInfo)
{
    if (!outInfo)
        return eQelErrBadArgument;
    QelStatus status = eQelNoErr;
    // The handle is checked here because OwnRoutine follows it. The index itself is not needed.
    if (Enter(ePlt_DSPSimCall_GetDSPCodeInfo, inDSP, status) < 0)
        return status;
    // The running program's owner in this process answers for it; otherwise the library does.
    if (QelShellRoutine info = OwnRoutine(inDSP, eQelShell_CodeInfo))
        return reinterpret_cast<QelShellCodeInfo>(info)(inDSP, inSelector, outInfo);
    // The library's answer goes through its own checks under a second call id, so a status
    // injected for SGetDSPCodeInfo also shows up here.
    return SGetDSPCodeInfo(inDSP, inSelector, outInfo);
}

QEL_EXPORT QelStatus SGetXWord(QelDSP* inDSP, uint32_t inAddress, int32_t* outWord)
{
    // The three word readers differ in the memory space and in the call id, which lets a status be
    // injected for one of them alone.
    return GetWord(inDSP, ePlt_DSPSimCall_SGetXWord, ePlt_DSPSimSpace_X, inAddress, outWord);
}

QEL_EXPORT QelStatus SGetYWord(QelDSP* inDSP, uint32_t inAddress, int32_t* outWord)
{
    return GetWord(inDSP, ePlt_DSPSimCall_SGetYWord, ePlt_DSPSimSpace_Y, inAddress, outWord);
}

QEL_EXPORT QelStatus SGetPWord(QelDSP* inDSP, uint32_t inAddress, int32_t* outWord)
{
    return GetWord(inDSP, ePlt_DSPSimCall_SGetPWord, ePlt_DSPSimSpace_P, inAddress, outWord);
}

QEL_EXPORT QelStatus SChangeXBits(QelDSP* inDSP, uint32_t inAddress, uint32_t inAndMask,
                                  uint32_t inOrBits)
{
    // A mask of 0 stores inOrBits as the whole word, and a mask of all ones keeps the old bits and
    // adds the new.
    return ChangeBits(inDSP, ePlt_DSPSimCall_SChangeXBits, ePlt_DSPSimSpace_X, inAddress, inAndMask,
                      inOrBits);
}

QEL_EXPORT QelStatus SChangeYBits(QelDSP* inDSP, uint32_t inAddress, uint32_t inAndMask,
                                  uint32_t inOrBits)
{
    return ChangeBits(inDSP, ePlt_DSPSimCall_SChangeYBits, ePlt_DSPSimSpace_Y, inAddress, inAndMask,
                      inOrBits);
}

QEL_EXPORT QelStatus SChangePBits(QelDSP* inDSP, uint32_t inAddress, uint32_t inAndMask,
                                  uint32_t inOrBits)
{
    return ChangeBits(inDSP, ePlt_DSPSimCall_SChangePBits, ePlt_DSPSimSpace_P, inAddress, inAndMask,
                      inOrBits);
}

QEL_EXPORT QelStatus QelDoHostCommand(QelDSP* inDSP, int32_t inVector, uint32_t inTimeoutMs)
{
    return Plt_QELWithDSP(ePlt_DSPSimCall_QelDoHostCommand, inDSP,
                          [&](const Plt_DSPSimBlock& inBlock, uint32_t inIndex, Plt_DSPSimDSP&)
                          {
                              // The command is carried out under the lock within this call. A
                              // false answer from the port is reported as eQelErrNotRunning.
                              return Plt_DSPSimPort::HostCommand(inBlock, inIndex, inVector)
                                         ? QelStatus(eQelNoErr)
                                         : QelStatus(eQelErrNotRunning);
                          });
}

QEL_EXPORT QelStatus QelRestartShells(int32_t inLastNode)
{
    return Plt_QELWithDriver(
        ePlt_DSPSimCall_QelRestartShells, -1,
        [&](const Plt_DSPSimBlock& inBlock)
        {
            // inLastNode is inclusive: with 4 DSPs, 0 to 3 are accepted and 4 is refused. The
            // negative test comes first, because the cast would turn -1 into a huge number.
            if (inLastNode < 0 || static_cast<uint32_t>(inLastNode) >= inBlock.DSPCount())
                return QelStatus(eQelErrBadNode);
            // The shells that run go on; a paused one resumes. A DSP held in reset fails.
            QelStatus status = eQelNoErr;
            // A failure does not stop the loop. With a last node of 3 and DSP 1 held in reset,
            // DSPs 2 and 3 are still resumed and the answer is eQelErrNotRunning. A DSP without a
            // shell is passed over and is no error.
            for (uint32_t i = 0; i <= static_cast<uint32_t>(inLastNode); ++i)
            {
                Plt_DSPSimDSP& dsp = inBlock.DSP(i);
                if (dsp.mResetPin || dsp.mSecondResetPin)
                    status = eQelErrNotRunning;
                else if (dsp.mProgram.mShell != ePlt_DSPSimShell_None && !dsp.mProgram.mRunning)
                {
                    dsp.mProgram.mRunning = 1;
                    inBlock.Log(dsp, ePlt_DSPSimEvent_ShellRunning, {1});
                    // A resumed DSP is drained after its flag is set, as in SetRunning. Those
                    // already running are not touched or logged.
                    Plt_DSPSimPort::Drain(inBlock, i);
                }
            }
            return status;
        });
}

QEL_EXPORT QelStatus SExecute(QelDSP* inDSP, uint32_t inAddress)
{
    // The address is recorded as a setting and logged, and no program state changes here. The cast
    // keeps the bits, so 0xFFFFFFFF is stored as -1.
    return Setting(inDSP, ePlt_DSPSimCall_SExecute, ePlt_DSPSimSetting_Execute,
                   static_cast<int32_t>(inAddress));
}

QEL_EXPORT QelStatus SSetLeftRightBit(QelDSP* inDSP, int32_t inValue)
{
    return Setting(inDSP, ePlt_DSPSimCall_SSetLeftRightBit, ePlt_DSPSimSetting_LeftRight, inValue);
}

QEL_EXPORT QelStatus SGetControlLatch(QelDSP* inDSP, int32_t* outValue)
{
    if (!outValue)
        return eQelErrBadArgument;
    // This reads the slot that SSetControlLatch writes, so it gives back the last value set unless
    // something else has changed the slot. Unlike the setters it leaves no log event.
    return Plt_QELWithDSP(ePlt_DSPSimCall_SGetControlLatch, inDSP,
                          [&](const Plt_DSPSimBlock&, uint32_t, Plt_DSPSimDSP& inOne)
                          {
                              *outValue = inOne.mSetting[ePlt_DSPSimSetting_Latch];
                              return QelStatus(eQelNoErr);
                          });
}

QEL_EXPORT QelStatus SSetControlLatch(QelDSP* inDSP, int32_t inValue)
{
    return Setting(inDSP, ePlt_DSPSimCall_SSetControlLatch, ePlt_DSPSimSetting_Latch, inValue);
}

QEL_EXPORT QelStatus SSetInputDelay(QelDSP* inDSP, int32_t inSamples)
{
    // The delay is stored in samples, as passed, with no conversion or limit. The output delay
    // below has a slot of its own, so the two do not affect each other.
    return Setting(inDSP, ePlt_DSPSimCall_SSetInputDelay, ePlt_DSPSimSetting_InputDelay, inSamples);
}

QEL_EXPORT QelStatus SSetOutputDelay(QelDSP* inDSP, int32_t inSamples)
{
    return Setting(inDSP, ePlt_DSPSimCall_SSetOutputDelay, ePlt_DSPSimSetting_OutputDelay,
                   inSamples);
}

QEL_EXPORT QelStatus SUpdateDSPPeripheral(QelDSP* inDSP, int32_t inValue)
{
    return Setting(inDSP, ePlt_DSPSimCall_SUpdateDSPPeripheral, ePlt_DSPSimSetting_Peripheral,
                   inValue);
}
