// The link of one audio strip to the mix engine: where it is processed, its insert and input
// points, its direct-out code and its insert chain (graphic EQs, plug-ins and the hardware
// insert, routed through the TDM bus). One per strip, made by the linker's registry.
#pragma once

#include "Mixcore/Link/CME_ImagePositions.h"

#include <cstdint>
#include <vector>

class DM_Strip;

// One point of an insert chain: the TDM destination feeding it and the source returning from it.
struct CME_InsertPoint
{
    int32_t mDestination = cMI_NoTDMDestination;
    int32_t mSource = -1;
    bool mInCircuit = false;
    bool operator==(const CME_InsertPoint&) const = default;
};

struct CME_InsertChain
{
    int32_t mNumberSides = 0;
    bool mInsertBypass = false;
    std::vector<CME_InsertPoint> mPoints[cNumberSides];
    bool operator==(const CME_InsertChain&) const = default;
};

// Per side: the insert send code, the default return code and the return selector's address.
struct CME_InsertPoints
{
    int32_t mToFXDest[cNumberSides] = {-1, -1};
    int32_t mDefaultReturn[cNumberSides] = {-1, -1};
    uint32_t mFromFXSource[cNumberSides] = {0, 0};
    bool operator==(const CME_InsertPoints&) const = default;
};

// Per side of an input strip: the input selector's address, the insert send code, the return
// selector's address and the insert return code.
struct CME_InputPoints
{
    uint32_t mInputSelector[cNumberSides] = {0, 0};
    int32_t mInsertSend[cNumberSides] = {-1, -1};
    uint32_t mReturnSelector[cNumberSides] = {0, 0};
    int32_t mInsertReturn[cNumberSides] = {-1, -1};
};

class CStripLinkHelper
{
public:
    explicit CStripLinkHelper(DM_Strip& inStrip);
    CStripLinkHelper(const CStripLinkHelper&) = delete;
    CStripLinkHelper& operator=(const CStripLinkHelper&) = delete;

    void GetStripPosition(int32_t& outPosition, bool& outIsOnChannelDSP, bool& outIsOnFXReturnDSP,
                          bool& outIsSummingMaster, bool& outIsMtxPQMaster) const;
    // 1 for mains, else 2 while the strip is stereo (online value), else 1.
    int32_t GetNumberSides() const;
    // The master position of an output strip, 0..50.
    int32_t GetMasterIndex() const;
    CME_InsertPoints GetInsertPoints() const;
    CME_InputPoints GetInputPoints() const;
    int32_t GetDirectOutCode(int32_t inSide) const;
    // The master block base of an input strip.
    uint32_t GetBlockBase() const;
    // An input strip's input selectors from its input patches (online values), or from the
    // outputs of the rack effect that feeds it, sent, each selector's image dependants told.
    void UpdateInputSources() const;
    // The rack effect (rack index; -1 none) whose outputs feed the strip's sides, side i from
    // output port i modulo inPortModulo; then the input selectors again.
    void SetInputFromRack(int32_t inRackIndex, int32_t inPortModulo);
    int32_t GetInputRack() const { return mInputRack; }

    // The chain of the strip's sides (inSideOffset 1: the second half of a linked pair, built by
    // the first half's helper from inStrip, the partner): per side its graphic EQ, then per insert
    // slot the hardware insert at its position and the active plug-in placed there, the hardware
    // insert after the last slot; a side's graphic EQ is fed as its points ask.
    CME_InsertChain BuildInsertChain(int32_t inSideOffset, DM_Strip& inStrip) const;
    // The strip becomes the owner of the plug-ins in its slots, and of no others.
    void UpdateRackOwnership();
    // Routes the chain through the TDM bus in place of the one routed before: the insert send into
    // its first point, each point into the next, the last point's source into the return
    // selector. Nothing happens when neither the chain nor the strip's insert points changed.
    void ApplyInsertChain(const CME_InsertChain& inChain);
    // The strip's chain built and applied (a linked pair's both halves, by its first half); a
    // master's graphic-EQ-only words follow.
    void UpdateInserts();
    // The graphic EQ (0-23; -1 none) of a side, then the chain again.
    void SetSideGEQ(int32_t inSide, int32_t inGEQ);
    int32_t GetSideGEQ(int32_t inSide) const { return mSideGEQ[inSide]; }
    // A master's word saying that only a graphic EQ is in the side's chain.
    void WriteGEQOnlyBit(int32_t inSide, bool inMatrixKind, bool inPartner) const;

    DM_Strip& GetStrip() const { return mDMStrip; }

private:
    // The chain as the TDM bus carries it: each side's points with the sources they pass on, and
    // the strip's insert points it was routed with.
    struct CME_RoutedChain
    {
        CME_InsertChain mChain;
        CME_InsertPoints mPoints;
    };
    bool IsMaster() const;
    bool HardwareInsertTakesPart(const DM_Strip& inStrip) const;

    DM_Strip& mDMStrip;
    int32_t mSideGEQ[cNumberSides] = {-1, -1};
    std::vector<int32_t> mOwnedEffects; // rack slots 1-100
    CME_InsertChain mInsertChain;       // as built
    CME_RoutedChain mRouted;            // as routed
    int32_t mInputRack = -1;
    int32_t mInputRackPortModulo = 1;
};
