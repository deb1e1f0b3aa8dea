// What a strip's Read needs to know about the load it belongs to: the stored file's version and
// configuration, the console's configuration now, the checks that accept stored sources, and the
// words in which the read reports back to the loader.
#pragma once

#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"

#include <cstdint>

class DM_ExternalSource;
struct DM_StripLoadContext;

// File versions before the packed form: "1.0" and "1.1".
constexpr int32_t cStripFileVersion_1_0 = 18;
constexpr int32_t cStripFileVersion_1_1 = 22;
// Set in the warnings word when a stored patch-bay point is not valid in this console.
constexpr uint32_t cStripLoadWarning_InvalidPatchPoint = 0x20;

// The console's acceptance of stored sources for a load. Each may rewrite the value it is given
// into its form in this console; a refused value is not applied.
class DM_IF_StripLoadChecks
{
public:
    virtual bool AcceptExternalSource(const DM_StripLoadContext& inContext,
                                      DM_ExternalSource& ioSource) = 0;
    // A matrix or ZK send's source index (0..35).
    virtual bool AcceptMatrixSourceIndex(const DM_StripLoadContext& inContext,
                                         int32_t& ioIndex) = 0;

protected:
    ~DM_IF_StripLoadChecks() = default;
};

struct DM_StripLoadContext
{
    int32_t mLoadKind = 0;
    int32_t mVersion = 0;
    // The configuration the file was written with; null: the console's own.
    const CME_ConfigDescriptor* mStoredConfig = nullptr;
    CME_ConfigDescriptor mCurrentConfig{};
    // Null: the console's standard checks (DM_StripLoadContext::AcceptExternalSource and
    // AcceptMatrixSourceIndex).
    DM_IF_StripLoadChecks* mChecks = nullptr;
    uint32_t mWarnings = 0;
    uint8_t mSkipSolo = 0;

    // The stored and current main-bus (panning) modes are the same.
    bool MainBusModesMatch() const;
    // The current configuration has 16 (or more) auxes.
    bool Has16Auxes() const { return mCurrentConfig.mBusConfigMode != 0; }
    bool AcceptExternalSource(DM_ExternalSource& ioSource) const;
    bool AcceptMatrixSourceIndex(int32_t& ioIndex) const;

    // The standard checks. A source is accepted when its word is valid. A source index is accepted
    // when it lies in 0..35; it moves between the bus ranges when the stored and current bus modes
    // differ, and the centre main (3) becomes none when the panning modes differ.
    static bool IsAcceptableSource(const DM_ExternalSource& inSource);
    static bool ConvertMatrixSourceIndex(const CME_ConfigDescriptor& inStored,
                                         const CME_ConfigDescriptor& inCurrent, int32_t& ioIndex);
};
