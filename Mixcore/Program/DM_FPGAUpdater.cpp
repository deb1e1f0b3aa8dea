/*
 * Runs one firmware update and tells the user how it went. RunUpdate looks for a device, counts
 * the attempt in the crash monitor, shows the dialog and starts the updater, which reports its
 * steps back through Progress. The same dialog is then reset to serve as the result box.
 */
#include "Mixcore/Program/DM_FPGAUpdater.h"

#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_Log.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace
{
constexpr const char* kUpdateTitle = "Brel48 Firmware Update";
constexpr const char* kFailedTitle = "Brel48 Firmware Update Failed";
constexpr const char* kCompleteTitle = "Brel48 Firmware Update Complete";
// The blanks give the box the width that the later progress texts need.
constexpr const char* kPreparing = "Preparing to update your Brel48 Firmware..."
                                   "                                               ";
constexpr uint32_t kWaitStyle = 69700;    // 0x11044
constexpr uint32_t kFailedStyle = 65552;  // 0x10010: stop icon, brought to the front
constexpr uint32_t kSuccessStyle = 65600; // 0x10040: information icon, brought to the front
constexpr auto kRepaintPause = std::chrono::milliseconds(15);
} // namespace

DM_FPGAUpdater::DM_FPGAUpdater(int32_t inUnit, CME_IF_HubUpdater& inUpdater)
    : Cmn_WaitDialog(Cmn_String(kPreparing), Cmn_String(kUpdateTitle), kWaitStyle, ""),
      mUpdater(inUpdater), mUnit(inUnit)
{
}

void DM_FPGAUpdater::Progress(const Cmn_String& inMessage)
{
    UpdateMessage(inMessage, Cmn_String());
    // The pause holds up the caller, so it adds to the update's length: 200 messages cost 3
    // seconds.
    std::this_thread::sleep_for(kRepaintPause);
}

void DM_FPGAUpdater::RunUpdate(Cmn_CrashMonitor& ioMonitor)
{
    if (!mUpdater.FindsProgrammableDevice())
    {
        Cmn_Warning("Brel48 firmware update failed: CPLD not found.");
        Cmn_Dialog::Ask("The Brel48 firmware update failed: no functional Brel48 could be found."
                        "\n\nPlease contact Corvane Live Sound Support.",
                        kFailedTitle, kFailedStyle, "OK");
        // Nothing was programmed, so no attempt may stay counted as cut off.
        ioMonitor.Complete();
        return;
    }
    // The attempt must be counted before the programming starts; counted later, an update that was
    // cut off would leave no trace.
    ioMonitor.Try(INT32_MAX);
    Show();
    // The updater returns its error as text, and an empty text means success.
    const Cmn_String error = mUpdater.Update(*this);
    const bool succeeded = error.IsEmpty();
    Cmn_String message("The Brel48 firmware was successfully updated!");
    if (!succeeded)
    {
        message = Cmn_String("The Brel48 firmware update failed: ") + error + ".";
        Cmn_Warning("%s", message.c_str());
    }
    Cmn_Trace("Brel48 firmware update of unit %d: %s\n", mUnit, message.c_str());
    Reset(message, Cmn_String(succeeded ? kCompleteTitle : kFailedTitle),
          succeeded ? kSuccessStyle : kFailedStyle, "OK");
    Show();
    // The success box closes after a minute at the latest, while a failure stays up until it is
    // answered.
    Wait(nullptr, succeeded ? cSuccessWait : kPlt_Infinite);
    Close();
    // A failed update stays counted: the next start says that it did not complete.
    if (succeeded)
        ioMonitor.Complete();
}
