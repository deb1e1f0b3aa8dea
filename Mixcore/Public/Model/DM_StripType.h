// The name of a channel strip: its kind and its index within that kind in one 16-bit word. The low
// 12 bits are packed into routing words, effect patches and snapshots, so the layout is stored in
// show files and must not change.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

enum EStripType : int32_t
{
    eStripType_None = 0,
    eStripType_Input_MicLine = 1,
    eStripType_Input_FXReturn = 2,
    eStripType_Output_Aux = 3,
    eStripType_Output_Group = 4,
    eStripType_Output_Matrix = 5,
    eStripType_Output_ZK = 6,
    eStripType_Output_LCR = 7,
    eStripType_VCA = 8,
};

enum ESide : int32_t
{
    eSide_Left = 0,
    eSide_Right = 1,
    eSide_Center = 2,
};

constexpr int32_t cNumberSides = 2;
constexpr int32_t cMaxNumberMicLineInputStrips = 96;
constexpr int32_t cMaxNumberFXReturnInputStrips = 16;
constexpr int32_t cMaxNumberAuxOutputStrips = 16;
constexpr int32_t cMaxNumberGroupOutputStrips = 8;
constexpr int32_t cMaxNumberMatrixOutputStrips = 8;
constexpr int32_t cMaxNumberZKOutputStrips = 8;
constexpr int32_t cMaxNumberLCROutputStrips = 3;
constexpr int32_t cMaxNumberVCAStrips = 8;
constexpr int32_t cMaxNumberInputStrips = 112;
constexpr int32_t cMaxNumberAudioMasterStrips = 43;
constexpr int32_t cMaxNumberAudioStrips = 155;
constexpr int32_t cMaxNumberStrips = 163;
// The 24 aux sends of an input strip, in pairs of neighbouring buses.
constexpr int32_t cMaxNumberAuxSendBusPairs = 12;
// The eight matrix strips, in pairs of neighbours that may be linked.
constexpr int32_t cMaxNumberMatrixOutputStripPairs = 4;

// The console settings that strip names and bus numbers depend on. The console object installs
// itself; without one the first bus mode and mains without a centre are assumed.
class DM_IF_StripConfiguration
{
public:
    // 0 "8 Auxes + 8 Stereo Groups", 1 "16 Auxes + 8 Mono Groups", 2 "16 Auxes + 8 Variable Groups
    // (24 bus)".
    virtual int32_t GetBusConfigMode() const = 0;
    // The third mains side is a centre (LCR panning) rather than a mono bus.
    virtual bool IsLCRPanning() const = 0;

    static DM_IF_StripConfiguration* sConfiguration;
    // The installed bus mode, or 0.
    static int32_t CurrentBusConfigMode();

protected:
    ~DM_IF_StripConfiguration() = default;
};

// A strip kind that behaves as an aux bus: Aux, and Group in bus mode 2 (variable groups).
bool DM_IsAuxLikeStripType(int32_t inType);

struct DM_StripType
{
    uint16_t mValue = 0;

    DM_StripType() = default;
    // No check: the caller names an existing strip.
    DM_StripType(EStripType inType, int32_t inIndex)
        : mValue(static_cast<uint16_t>((static_cast<uint32_t>(inType) << 8) |
                                       static_cast<uint32_t>(inIndex)))
    {
    }

    // From a type code and an index, each cut to its field.
    static DM_StripType Make(uint32_t inType, uint32_t inIndex)
    {
        DM_StripType strip;
        strip.mValue = static_cast<uint16_t>(((inType & 0xF) << 8) | (inIndex & 0xFF));
        return strip;
    }

    EStripType GetType() const { return static_cast<EStripType>((mValue >> 8) & 0xF); }
    int32_t GetIndex() const { return mValue & 0xFF; }
    bool IsNone() const { return GetType() == eStripType_None; }
    bool IsValid() const { return IsValid12Bits(mValue); }
    bool IsAnInput() const { return GetType() == 1 || GetType() == 2; }
    bool IsAnAudio() const { return GetType() >= 1 && GetType() <= 7; }
    bool IsAnAudioMaster() const { return GetType() >= 3 && GetType() <= 7; }
    bool IsAnAuxOrVarGroup() const;

    // Per type code 0-8: the strips of the type and the linear index of its first.
    static constexpr int32_t cStripCounts[] = {0, 96, 16, 16, 8, 8, 8, 3, 8};
    static constexpr int32_t cLinearBases[] = {0, 0, 96, 112, 128, 136, 144, 152, 155};

    // Inline, as the next two: a snapshot read asks them of every strip it carries.
    static bool IsValid12Bits(uint16_t inValue)
    {
        const uint32_t type = (inValue >> 8) & 0xF;
        return type == eStripType_None ||
               (type <= eStripType_VCA && (inValue & 0xFF) < cStripCounts[type]);
    }
    // Takes the value when it names a strip (or None); otherwise becomes None and answers false.
    bool SetFrom12Bits(uint16_t inValue)
    {
        const bool valid = IsValid12Bits(inValue);
        mValue = valid ? inValue : 0;
        return valid;
    }

    // 0-162 in the linear strip order; None or a type beyond the last is reported.
    int32_t GetLinearIndex() const
    {
        const int32_t type = GetType();
        if (type == eStripType_None || type > eStripType_VCA)
            return ReportedLinearIndex();
        return cLinearBases[type] + GetIndex();
    }
    int32_t GetAudioStripIndex() const { return GetLinearIndex(); }
    int32_t GetInputStripIndex() const { return GetLinearIndex(); }
    int32_t GetAudioMasterStripIndex() const { return GetLinearIndex() - cMaxNumberInputStrips; }

    static Cmn_String GetTypeName(EStripType inType, bool inShort);
    static Cmn_String GetSideName(ESide inSide);
    // "Ch 1", "Aux 3", or the side of a mains strip.
    Cmn_String GetShortName() const;
    // From a 0-based aux-send bus number under the console's bus mode; None and false when the
    // mode has no such bus.
    bool SetToAuxOrVarGroup(int32_t inBus);

    // Display order: None, Channel, FX Return, Aux, ZK, Matrix, Group, VCA, Mains (left, centre,
    // right).
    static bool SortsBefore(DM_StripType inLeft, DM_StripType inRight);

    bool operator==(const DM_StripType&) const = default;

private:
    int32_t ReportedLinearIndex() const;
};
static_assert(sizeof(DM_StripType) == 2);

// One side of a strip that owns a graphic EQ: a 12-bit strip type and the left-side flag in bit 15.
struct DM_StripTypeAndSide
{
    static constexpr uint16_t cLeftSide = 0x8000;

    uint16_t mValue = cLeftSide;

    void Set(DM_StripType inStrip, bool inLeftSide)
    {
        mValue = static_cast<uint16_t>(inStrip.mValue | (inLeftSide ? cLeftSide : 0));
    }
    DM_StripType GetStripType() const;
    bool IsLeftSide() const { return (mValue & cLeftSide) != 0; }
    // None, or an audio master.
    bool IsValid() const;
    bool SetFromRaw(uint16_t inValue);

    bool operator==(const DM_StripTypeAndSide&) const = default;
};
static_assert(sizeof(DM_StripTypeAndSide) == 2);
