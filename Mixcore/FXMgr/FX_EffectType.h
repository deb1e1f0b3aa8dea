// One entry of the effect-type catalogue: a plug-in type that the plug-in host declared or that a
// show file brought. The catalogue only stores, compares and publishes the host's numbers
// (categories, stem formats, the EQ/Comp/Gate bytes); their meaning is the host's.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Engine/FX_EffectTypeID.h"

#include <cstdint>
#include <vector>

class St_Serial;

class FX_IF_EffectType
{
public:
    virtual ~FX_IF_EffectType() = default;
    // Declared by the running plug-in host.
    virtual bool IsAvailable() const = 0;
    // Not available and used by no rack slot: left out of saved shows.
    virtual bool IsRemoved() const = 0;
    virtual FX_EffectTypeID GetTypeID() const = 0;
    virtual Cmn_String GetName(int32_t inMaxLength) const = 0;
    virtual Cmn_String GetProductName() const = 0;
    virtual int32_t GetNumberInputs() const = 0;
    virtual int32_t GetNumberOutputs() const = 0;
    // cDelayUnknown until the plug-in host reports it.
    virtual int32_t GetDelay() const = 0;
    virtual int32_t GetCategories() const = 0;
    virtual int32_t GetInputStemFormat() const = 0;
    virtual int32_t GetOutputStemFormat() const = 0;
    virtual bool SupportsSideChain() const = 0;
    virtual uint8_t GetEQ() const = 0;
    virtual uint8_t GetComp() const = 0;
    virtual uint8_t GetGate() const = 0;
};

class FX_EffectType : public FX_IF_EffectType
{
public:
    static constexpr int32_t cDelayUnknown = INT32_MIN;
    // The length of a name as the console shows and compares it.
    static constexpr int32_t cShownNameLength = 31;

    FX_EffectType() = default;
    // A copy of another type's values (name cut to the shown length), not declared, not removed,
    // without page counts: what a show file's type becomes in the catalogue.
    explicit FX_EffectType(const FX_IF_EffectType& inOther);

    bool IsAvailable() const override { return mPaliskReference >= 0; }
    bool IsRemoved() const override { return mRemoved; }
    FX_EffectTypeID GetTypeID() const override { return mID; }
    Cmn_String GetName(int32_t inMaxLength) const override;
    Cmn_String GetProductName() const override { return mProductName; }
    int32_t GetNumberInputs() const override { return mNumberInputs; }
    int32_t GetNumberOutputs() const override { return mNumberOutputs; }
    int32_t GetDelay() const override { return mDelay; }
    int32_t GetCategories() const override { return mCategories; }
    int32_t GetInputStemFormat() const override { return mInputStemFormat; }
    int32_t GetOutputStemFormat() const override { return mOutputStemFormat; }
    bool SupportsSideChain() const override { return mSupportsSideChain; }
    uint8_t GetEQ() const override { return mEQ; }
    uint8_t GetComp() const override { return mComp; }
    uint8_t GetGate() const override { return mGate; }

    void SetName(const Cmn_String& inName) { mName = inName; }
    void SetProductName(const Cmn_String& inName) { mProductName = inName; }
    void SetID(const FX_EffectTypeID& inID) { mID = inID; }
    void SetChannels(int32_t inInputs, int32_t inOutputs, int32_t inInputStem,
                     int32_t inOutputStem);
    void SetCategories(int32_t inCategories) { mCategories = inCategories; }
    void SetSupportsSideChain(bool inSupports) { mSupportsSideChain = inSupports; }
    void SetExtraInfo(uint8_t inEQ, uint8_t inComp, uint8_t inGate);
    void SetDelay(int32_t inDelay) { mDelay = inDelay; }
    // A reference of 0 or more also clears the removed mark: the host offers the type again.
    void SetPaliskReference(int32_t inReference);
    int32_t GetPaliskReference() const { return mPaliskReference; }
    void SetRemoved(bool inRemoved) { mRemoved = inRemoved; }
    // The number of pages of the observer at that index, -1 outside the known counts.
    int32_t GetPageCount(int32_t inObserverIndex) const;
    int32_t GetNumberPageCounts() const { return static_cast<int32_t>(mPageCounts.size()); }
    void AddPageCount(int32_t inCount) { mPageCounts.push_back(inCount); }
    void ClearPageCounts() { mPageCounts.clear(); }

    // The saved form of a show file's "Effect Type List" element.
    void Save(St_Serial& outSerial) const;
    // False when an item is missing; the reference is -1 afterwards in any case.
    bool Restore(St_Serial& inSerial);

private:
    Cmn_String mName;
    Cmn_String mProductName;
    FX_EffectTypeID mID;
    int32_t mNumberInputs = 0;
    int32_t mNumberOutputs = 0;
    int32_t mDelay = cDelayUnknown;
    int32_t mCategories = 0;
    int32_t mInputStemFormat = 0;
    int32_t mOutputStemFormat = 0;
    bool mSupportsSideChain = false;
    uint8_t mEQ = 0;
    uint8_t mComp = 0;
    uint8_t mGate = 0;
    bool mRemoved = false;
    int32_t mPaliskReference = -1;
    std::vector<int32_t> mPageCounts;
};
