// Objects that must run again when a field of a DSP image changes (an input or return selector),
// registered under that field's image address.
#pragma once

#include <cstdint>
#include <map>
#include <set>

class CME_ImageDependant
{
public:
    // Stores the address without registering: only SetImageVal registers.
    explicit CME_ImageDependant(uint32_t inImageVal);
    virtual ~CME_ImageDependant();
    CME_ImageDependant(const CME_ImageDependant&) = delete;
    CME_ImageDependant& operator=(const CME_ImageDependant&) = delete;

    virtual void Update() = 0;

    // Moves the registration to the address (0: none).
    void SetImageVal(uint32_t inImageVal);
    uint32_t GetImageVal() const { return mImageVal; }

    // Updates every dependant registered under the address, in set order; one that an earlier
    // update moved away or deleted is not run.
    static void NotifyImageDependants(uint32_t inImageVal);

private:
    void Register();
    void Unregister();

    uint32_t mImageVal = 0;
    bool mIsRegistered = false;
    static std::map<uint32_t, std::set<CME_ImageDependant*>> sMap;
};

class DM_PropertyBase;

// Re-runs the behaviours of an external-source property when the image field it follows changes.
class CPickOffDependant : public CME_ImageDependant
{
public:
    explicit CPickOffDependant(DM_PropertyBase& inOwner);
    void Update() override;

private:
    DM_PropertyBase& mOwner;
};
