// A strip's name on the DSPs' displays: six 8-bit characters, three to a word.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

class DM_Strip;

// Writes the strip's display name (its default name while the name is empty), cut or padded
// with blanks to six characters, one packet per character.
class NameInformMixEngine final : public DM_ValueChangedBehavior<DM_Name<16>>
{
public:
    NameInformMixEngine(uint32_t inAddress, const DM_Strip* inStrip)
        : mAddress(inAddress), mStrip(inStrip)
    {
    }
    void OnValueChanged(DM_Property<DM_Name<16>>* inProperty, const DM_Name<16>* inValue) override;

private:
    uint32_t mAddress;
    const DM_Strip* mStrip;
};
