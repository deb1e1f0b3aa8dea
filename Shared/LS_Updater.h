// Updates and installers that reach the console on a drive other than the system drive: batch
// files and programs found by name on every mounted drive, each described by the texts it carries
// (a program's version information, a batch file's leading comment lines) for the confirmation
// that the GUI asks before running it.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"

#include <vector>

class COREKIT_API LS_Updater
{
public:
    // The default texts.
    LS_Updater();

    // The file's own texts followed by where the file lies (its full path and its drive), so that
    // the user sees what will run whatever the file says of itself.
    Cmn_String GetConfirmationText() const;

    Cmn_String mPath;        // full path of the batch file or program
    Cmn_String mTitle;       // the confirmation's title
    Cmn_String mDescription; // the confirmation's text; lines separated by "\n"
    Cmn_String mButton;      // the label of the button that starts the update
};

// Runs a confirmed updater: the launcher quits the console's programs and runs it.
class COREKIT_API LS_UpdaterRunner
{
public:
    virtual ~LS_UpdaterRunner();
    virtual bool Run(const Cmn_String& inPath) = 0;
};

namespace LS_Startel
{
// Empties the list and fills it with the updaters of the drives from Z down to D, without
// duplicates; true when it found one.
COREKIT_API bool FindUpdaters(std::vector<LS_Updater>& outUpdaters);
// The first substitute of the hardware diagnostics program on the drives from D on; false (the
// record unchanged) when there is none.
COREKIT_API bool FindHalvtestSubstitute(LS_Updater& outUpdater);
// Asks the user with the updater's title, its confirmation text and its button beside "Cancel";
// true only when the update button was chosen.
COREKIT_API bool ConfirmUpdater(const LS_Updater& inUpdater);
// Runs the updater only after the user confirmed it; false when declined or the run failed.
COREKIT_API bool RunUpdater(const LS_Updater& inUpdater, LS_UpdaterRunner& inRunner);
} // namespace LS_Startel
