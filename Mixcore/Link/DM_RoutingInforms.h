// Behaviours that change where a strip's signal comes from: they ask the strip's link helper to
// write its routing. The helpers live in one process-wide registry, one per strip.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

class CStripLinkHelper;
class DM_Strip;

// The strip's link helper, made on first use and kept for the life of the process.
CStripLinkHelper& GetStripLinkHelper(DM_Strip& inStrip);

// On an input patch of a channel or effect return: the strip's input selectors.
class StripInputInformMixEngine final : public DM_ValueChangedBehavior<DM_PatchBayIO>
{
public:
    explicit StripInputInformMixEngine(DM_Strip& inStrip) : mStrip(inStrip) {}
    void OnValueChanged(DM_Property<DM_PatchBayIO>* inProperty,
                        const DM_PatchBayIO* inValue) override;

private:
    DM_Strip& mStrip;
};
