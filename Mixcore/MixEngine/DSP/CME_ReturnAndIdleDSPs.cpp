/*
 * Brings up the effect-return DSPs and the idle and unit-test DSPs. An effect-return DSP that
 * starts fresh gets strip numbers and tables first, then its signal lists, and last the routing
 * that is worked out from those lists. The idle and unit-test kinds share one constructor and
 * differ in the kind record and shell passed to it. A reconnect rebuilds the lists but repeats no
 * priming, table load or routing.
 */
#include "Mixcore/MixEngine/DSP/CME_ReturnAndIdleDSPs.h"

#include "Mixcore/MixEngine/DSP/CME_DSPTableLoad.h"
#include "Mixcore/MixEngine/DSP/CME_QELShell.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

namespace
{
constexpr int32_t kFXReturnCode = 8;
constexpr int32_t kIdleCode = 11;
constexpr int32_t kUnitTestCode = 12;
constexpr int32_t kMinorOMR = 0xFFFFFF;
constexpr uint32_t kStripBlockWords = 40;
constexpr uint32_t kStripPhysicalIndexWord = 57;
constexpr uint32_t kIdleDitherWord = 9598;

uint32_t FXReturnImage(int32_t inIndex)
{
    return eCME_Image_EffectReturn + static_cast<uint32_t>(inIndex);
}

// The channel DSPs of the layout that is built.
int32_t NumberChannelDSPs()
{
    // The first effect-return node ends the channel range and is not part of it: first nodes 2 and
    // 8 give 6 channel DSPs.
    const CME_ConfigInfo& layout = CME_ConfigInfo::GetInstance();
    return layout.mFirstFXReturnNode - layout.mFirstChannelNode;
}
} // namespace

CME_QELShell& CME_FXReturnDSP::GetShell()
{
    return CME_KindShell(kFXReturnCode);
}

CME_FXReturnDSP::CME_FXReturnDSP(int32_t inIndex, int32_t, int32_t inNode, bool inReconnect)
    : CME_DSP({eCME_DSPKind_FXReturn, "FX Return DSP", FXReturnImage(inIndex)}, inNode, GetShell(),
              inReconnect, kMinorOMR),
      mIndex(inIndex)
{
    CheckIndex(inIndex);
    HostPortDevice& device = CheckOrWriteSignature(inReconnect);
    mImage.emplace(FXReturnImage(inIndex), kImageBits, device, 0);
    if (!inReconnect)
        Prime();
    FillSignalLists();
    RegisterSignalLists();
    if (!inReconnect)
        EnterRouting();
}

void CME_FXReturnDSP::Prime()
{
    const int32_t first = cCME_StripsPerEffectReturnDSP * mIndex;
    for (int32_t k = 0; k < cCME_StripsPerEffectReturnDSP; ++k)
    {
        const uint32_t strip = static_cast<uint32_t>(first + k);
        WriteImageWord(static_cast<uint32_t>(k), strip);
        // Slot k is local to this DSP, but the block is chosen by the strip's overall number:
        // strip 2 goes to word 57 + 80 = 137 and strip 16 to word 697.
        WriteImageWord(kStripPhysicalIndexWord + kStripBlockWords * strip, strip);
    }
    WriteImageWord(17, static_cast<uint32_t>(first));
    // Three for each DSP ahead of this one, channel DSPs included: with 6 of those, index 1 gives
    // 3 * (6 + 1) = 21.
    WriteImageWord(18, static_cast<uint32_t>(3 * (NumberChannelDSPs() + mIndex)));
    CME_DSPTableLoad::LoadTablesByMemory(*this);
    CME_DSPTableLoad::LoadDitherTable(*this, eCME_DitherPlace_Fixed);
}

void CME_FXReturnDSP::FillSignalLists()
{
    const int32_t first = cCME_StripsPerEffectReturnDSP * mIndex;
    const bool firstDSP = mIndex == 0;
    mReceiveList.AddRuns(29, 2, 1536);
    mReceiveList.AddFilled(16, 3168 + first);
    mReceiveList.Add(16);
    mReceiveList.AddValues({612, 613});
    mReceiveList.AddValues({614, 615});
    mReceiveList.AddValues({609});
    // Only the first DSP lists 8192; the others put 1 in its place, so the array keeps its size.
    mReceiveList.AddValues({firstDSP ? 8192 : 1});
    mReceiveList.AddFilled(5, 32);

    // These three arrays must stay first and in this order, because EnterRouting picks them by
    // their positions 0, 1 and 2.
    mTransmitList.AddFilled(16, 3168 + first);
    mTransmitList.AddFilled(16, 5216 + first);
    mTransmitList.AddFilled(16, 5728 + first);
    mTransmitList.AddValues({64, 65});
    mTransmitList.AddFilled(4, 4096 + 4 * GetNode());
    mTransmitList.AddRuns(29, 2, 1536);
    mTransmitList.AddFilled(6, firstDSP ? 256 : 1, firstDSP ? 1 : 0);
}

void CME_FXReturnDSP::EnterRouting()
{
    const int32_t first = cCME_StripsPerEffectReturnDSP * mIndex;
    for (int32_t k = 0; k < cCME_StripsPerEffectReturnDSP; ++k)
    {
        // A strip has the same offset in all three ranges: strip 16 fills entries 139, 267 and
        // 395.
        SetRoutingEntry(123 + first + k, mTransmitList.ROTIndex(0, k));
        SetRoutingEntry(251 + first + k, mTransmitList.ROTIndex(1, k));
        SetRoutingEntry(379 + first + k, mTransmitList.ROTIndex(2, k));
    }
    WriteRouting(mImage->Base());
}

CME_QELShell& CME_IdleDSP::GetShell()
{
    return CME_KindShell(kIdleCode);
}

CME_IdleDSP::CME_IdleDSP(int32_t inIndex, int32_t, int32_t inNode, bool inReconnect)
    : CME_IdleDSP({eCME_DSPKind_Idle, "Reserved", eCME_Image_Idle + static_cast<uint32_t>(inIndex)},
                  GetShell(), inNode, inReconnect)
{
    // The shared constructor has finished by now, so here the index is checked after the set-up.
    // It cannot be checked there, as that constructor gets no index.
    CheckIndex(inIndex);
}

CME_IdleDSP::CME_IdleDSP(const Kind& inKind, CME_QELShell& inShell, int32_t inNode,
                         bool inReconnect)
    : CME_DSP(inKind, inNode, inShell, inReconnect, kMinorOMR)
{
    HostPortDevice& device = CheckOrWriteSignature(inReconnect);
    mImage.emplace(inKind.mMainImage, kImageBits, device, 0);
    // The address is read from image word 9598 and the seed goes into word 9597 before it.
    if (!inReconnect)
        CME_DSPTableLoad::LoadDitherTable(*this, eCME_DitherPlace_Image, kIdleDitherWord);
    mReceiveList.AddFilled(5, 32);
    mTransmitList.AddValues({64, 65});
    mTransmitList.AddFilled(4, 4096 + 4 * inNode);
    RegisterSignalLists();
    // This constructor sets no routing entries, yet a fresh start still writes the routing to the
    // image.
    if (!inReconnect)
        WriteRouting(mImage->Base());
}

CME_QELShell& CME_UnitTestDSP::GetShell()
{
    return CME_KindShell(kUnitTestCode);
}

// The unit-test kind has a single image, so there is no index to add or check.
CME_UnitTestDSP::CME_UnitTestDSP(int32_t inNode, bool inReconnect)
    : CME_IdleDSP({eCME_DSPKind_UnitTest, "Reserved", eCME_Image_UnitTest}, GetShell(), inNode,
                  inReconnect)
{
}
