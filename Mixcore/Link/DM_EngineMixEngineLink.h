// The mix-engine link of a console whose mix engine runs: the start-up link of every property (a
// resync when the master DSP says a data model linked it before) and the tick's matrix and
// personal-monitor delay compensation and the rerouting of every rack slot act on the console's
// DSP images. The rack's periodic engine step is not linked yet: it goes to inRackLink, the link
// the program would use without a mix engine.
#pragma once

#include "Mixcore/Link/DM_IF_MixEngineLink.h"
#include "Mixcore/Link/DM_PropertyLinker.h"

#include <memory>

class DM_SharedConsole;

std::unique_ptr<DM_IF_MixEngineLink> DM_MakeEngineMixEngineLink(DM_SharedConsole& ioConsole,
                                                                DM_StageMuting inStageMuting,
                                                                DM_IF_MixEngineLink& inRackLink);
