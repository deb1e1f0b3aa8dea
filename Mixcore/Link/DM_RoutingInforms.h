// Behaviours that change where a strip's signal comes from: they ask the strip's link helper to
// write its routing. The helpers live in one process-wide registry, one per strip.
#pragma once

#include "Mixcore/Link/CME_ImageDependant.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"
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

// On a strip's plug-in insert slots and hardware-insert position (long), its hardware-insert
// patches and its hardware insert's in-circuit switch: the strip's insert chain routed again (a
// linked pair's by its first half), then the delay compensation asked for.
template <class T> class InsertInformMixEngineOf final : public DM_ValueChangedBehavior<T>
{
public:
    explicit InsertInformMixEngineOf(DM_Strip& inStrip) : mStrip(inStrip) {}
    void OnValueChanged(DM_Property<T>* inProperty, const T* inValue) override;

private:
    DM_Strip& mStrip;
};
using InsertInformMixEngine = InsertInformMixEngineOf<int32_t>;
using HWInsertInformMixEngine = InsertInformMixEngineOf<DM_PatchBayIO>;
using HWInsertIsInCircuitInformMixEngine = InsertInformMixEngineOf<bool>;

// On an input's direct switch: its bit, then its insert chain (the switch takes the inserts out
// of the path) and the delay compensation.
class InputDirectInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    InputDirectInformMixEngine(DM_Strip& inStrip, uint32_t inAddress)
        : mStrip(inStrip), mAddress(inAddress)
    {
    }
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_Strip& mStrip;
    uint32_t mAddress;
};

// On a graphic EQ's owning strip and side: the EQ taken out of its old owner's chain and put into
// the new owner's. The owners live in one process-wide table, none at first.
class EQ31BandOwningStripAndSideInformMixEngine final
    : public DM_ValueChangedBehavior<DM_StripTypeAndSide>
{
public:
    explicit EQ31BandOwningStripAndSideInformMixEngine(int32_t inEQIndex) : mEQIndex(inEQIndex) {}
    void OnValueChanged(DM_Property<DM_StripTypeAndSide>* inProperty,
                        const DM_StripTypeAndSide* inValue) override;

private:
    int32_t mEQIndex;
};

// On a property that names an external source (a bus's main source, a side chain, a key): the
// TDM source code and the pick-off value of the source, handed to the subclass's routing, and the
// image field the code was read from followed, so that a change there routes the source again.
// A raw input gives its code; a strip gives, by its kind and pick-off point, a selector's word or
// a fixed code of its tap table. Any other combination is reported and routes no source.
class ExternalSourceInformMixEngine : public DM_ValueChangedBehavior<DM_ExternalSource>
{
public:
    // inSourceProperty: the property the behaviour is attached to.
    explicit ExternalSourceInformMixEngine(DM_Property<DM_ExternalSource>& inSourceProperty)
        : mPickOff(inSourceProperty)
    {
    }
    void OnValueChanged(DM_Property<DM_ExternalSource>* inProperty,
                        const DM_ExternalSource* inValue) override;

    // The image field followed; 0 for none.
    uint32_t GetDependency() const { return mPickOff.GetImageVal(); }

protected:
    // The pick-off value and the TDM source code, each -1 for none.
    virtual void RouteSource(int32_t inValue, int32_t inTDMSource) = 0;

private:
    CPickOffDependant mPickOff;
};
