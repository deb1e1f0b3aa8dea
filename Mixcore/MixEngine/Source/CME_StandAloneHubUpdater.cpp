/*
 * Provides one shared hub updater that finds no programmable device and answers an update with a
 * fixed text, leaving the progress callback unused.
 */
#include "Mixcore/MixEngine/Source/CME_IF_HubUpdater.h"

namespace
{
class CME_StandAloneHubUpdater : public CME_IF_HubUpdater
{
public:
    bool FindsProgrammableDevice() override { return false; }
    Cmn_String Update(CME_ProgressCallback&) override { return Cmn_String("no hub answers"); }
};
} // namespace

CME_IF_HubUpdater& CME_GetStandAloneHubUpdater()
{
    static CME_StandAloneHubUpdater sUpdater;
    return sUpdater;
}
