/*
 * Hooks the program's first steps into two ordered-initialiser slots and ties them to one static
 * record. The accepted constructor saves what each slot held and installs its own function, which
 * runs the saved one first so the chain stays whole. Order 1 makes process-wide settings without
 * the record; order 3 reaches it through sRecord to log the start, and the destructor logs an end
 * only after that.
 */
#include "Shared/LS_SingletonProcess.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/Plt_CPUAffinity.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"

namespace
{
LS_SingletonProcess* sRecord = nullptr;
// The functions that were in the slots before ours; each slot runs them first.
Cmn_OrderedInitFunction sBeforeOrder1 = nullptr;
Cmn_OrderedInitFunction sBeforeOrder3 = nullptr;
// Boxes of the console's own machine stay on top of everything and hold every program.
constexpr uint32_t kTopMostSystemModal = 0x41000;
} // namespace

LS_SingletonProcess::LS_SingletonProcess(const char* inName) : mMarker(inName), mProcessName(inName)
{
    // Registering twice would save our own functions as the earlier ones, and each would then call
    // itself without end.
    if (!Cmn_VERIFY(sRecord == nullptr))
        return;
    sRecord = this;
    sBeforeOrder1 = Cmn_OrderedInit(InitOrder1, EOrderedInitPriority_1);
    sBeforeOrder3 = Cmn_OrderedInit(InitOrder3, EOrderedInitPriority_3);
}

LS_SingletonProcess::~LS_SingletonProcess()
{
    // A refused second record must not clear the pointer to the accepted one.
    if (sRecord != this)
        return;
    if (mStartLogged)
        Cmn_Trace("End of %s.\n", mProcessName.c_str());
    sRecord = nullptr;
}

void LS_SingletonProcess::InitOrder1()
{
    if (sBeforeOrder1)
        sBeforeOrder1();
    Cmn_Preferences::SetRoot(kPreferencesRoot);
    Cmn_Assert::SoftwareVersion = kSoftwareVersion;
    if (Cmn_InTestMode())
        Cmn_Log::TraceInTerminal = true;
    if (LS_Startel::IsXPEmbedded())
        Cmn_Dialog::ForcedFlags |= kTopMostSystemModal;
    gLSFolderFinder.Init();
}

void LS_SingletonProcess::InitOrder3()
{
    if (sBeforeOrder3)
        sBeforeOrder3();
    // The slot keeps our function after the record is destroyed, so the pointer may be null here.
    if (sRecord)
        sRecord->LogStart();
}

void LS_SingletonProcess::LogStart()
{
    if (mStartLogged)
        return;
    mStartLogged = true;
    Cmn_Trace("%s %s started %s.\n", mProcessName.c_str(), kBuildText,
              Cmn_Time::GetAsString("ddd, MMM d yyyy", "H:mm:ss", " at ").c_str());
    // Tells the launcher's start count that this start succeeded.
    Cmn_CrashMonitor(Cmn_String("Launching ") + mProcessName).Complete();
    if (Plt_MayRunOnFirstCPU())
    {
        Cmn_Trace("Forcing all processs threads to run on the first CPU.\n");
        Plt_RunOnFirstCPUOnly();
    }
}
