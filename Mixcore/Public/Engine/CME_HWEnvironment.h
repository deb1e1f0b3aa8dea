// The console's hardware: the main rack type, the DSP card count and which option cards and I/O
// units are present. Constructed without detection it holds the default environment.
#pragma once

#include "LSCmn/Cmn_Assert.h"

#include <cstdint>

enum eMainRackType : int32_t
{
    eMainRackType_FOHRack = 0,
    eMainRackType_MixRack = 1,
    eMainRackType_TN48 = 2,
};

class CME_HWEnvironment
{
public:
    static constexpr int32_t cMaxNumberGEQs = 24;
    static constexpr int32_t cDefaultDSPCardCount = 2;

    // Stores the values; a rack type out of range is reported and left unchanged.
    void SetEnvironment(int32_t inMainRackType, int32_t inDSPCardCount, bool inBrel48A,
                        bool inBrel48B, bool inJessek1, bool inJessek2, bool inLurren1,
                        bool inLurren2, bool inTN48MainIO)
    {
        if (Cmn_VERIFY(inMainRackType >= eMainRackType_FOHRack &&
                       inMainRackType <= eMainRackType_TN48))
        {
            mMainRackType = inMainRackType;
        }
        mDSPCardCount = inDSPCardCount;
        mBrel48A = inBrel48A;
        mBrel48B = inBrel48B;
        mJessek1 = inJessek1;
        mJessek2 = inJessek2;
        mLurren1 = inLurren1;
        mLurren2 = inLurren2;
        mTN48MainIO = inTN48MainIO;
    }

    int32_t GetMainRackType() const { return mMainRackType; }
    int32_t GetDSPCardCount() const { return mDSPCardCount; }
    bool IsBrel48APresent() const { return mBrel48A; }
    bool IsBrel48BPresent() const { return mBrel48B; }
    bool IsJessek1Present() const { return mJessek1; }
    bool IsJessek2Present() const { return mJessek2; }
    bool IsLurren1Present() const { return mLurren1; }
    bool IsLurren2Present() const { return mLurren2; }
    bool IsTN48MainIOPresent() const { return mTN48MainIO; }

    bool operator==(const CME_HWEnvironment&) const = default;

private:
    // The value is published to other programs byte for byte: every byte is a member.
    int32_t mMainRackType = eMainRackType_FOHRack;
    int32_t mDSPCardCount = cDefaultDSPCardCount;
    bool mJessek1 = false;
    bool mJessek2 = false;
    bool mLurren1 = false;
    bool mLurren2 = false;
    bool mBrel48A = false;
    bool mBrel48B = false;
    bool mTN48MainIO = false;
    uint8_t mPadding = 0;
    // All DSPs on the cards, and those that count for the configuration; found by detection.
    int32_t mNumDSPs = 0;
    int32_t mNumMixEngineDSPs = 0;
};
static_assert(sizeof(CME_HWEnvironment) == 24);
