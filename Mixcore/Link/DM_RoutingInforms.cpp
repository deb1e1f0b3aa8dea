#include "Mixcore/Link/DM_RoutingInforms.h"

#include "Mixcore/Link/CStripLinkHelper.h"
#include "Mixcore/Public/Strips/DM_Strip.h"

#include <map>
#include <memory>

CStripLinkHelper& GetStripLinkHelper(DM_Strip& inStrip)
{
    static std::map<uint16_t, std::unique_ptr<CStripLinkHelper>> sHelpers;
    std::unique_ptr<CStripLinkHelper>& helper = sHelpers[inStrip.GetStripType().mValue];
    // A strip object other than the entry's belongs to a console made again: its helper is new.
    if (!helper || &helper->GetStrip() != &inStrip)
        helper = std::make_unique<CStripLinkHelper>(inStrip);
    return *helper;
}

void StripInputInformMixEngine::OnValueChanged(DM_Property<DM_PatchBayIO>*, const DM_PatchBayIO*)
{
    GetStripLinkHelper(mStrip).UpdateInputSources();
}
