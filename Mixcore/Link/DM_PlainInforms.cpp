/*
 * Passes property values on to single image fields. The behaviours share one write helper and
 * differ in the width, in the code they derive and in what they do besides: the delay-compensation
 * ones run their base class's write and then raise a flag, and the mute-group state can also go
 * the other way, from the image into its property.
 */
#include "Mixcore/Link/DM_PlainInforms.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

namespace
{
// The cast keeps the bit pattern, so -1 fills a 24-bit field with 0xFFFFFF.
void WritePlainField(uint32_t inAddress, uint32_t inWidth, int32_t inValue)
{
    CME_ImageTypes::WriteImageField(inAddress, inWidth, false, static_cast<uint32_t>(inValue));
}
} // namespace

void BoolInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    WritePlainField(mAddress, 1, *inValue ? 1 : 0);
}

void SInt32InformMixEngine::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    WritePlainField(mAddress, 24, *inValue);
}

void SInt12InformMixEngine::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    WritePlainField(mAddress, 12, *inValue);
}

void DelayCompBoolInformMixEngine::OnValueChanged(DM_Property<bool>* inProperty,
                                                  const bool* inValue)
{
    BoolInformMixEngine::OnValueChanged(inProperty, inValue);
    // Raised after the write, so that whoever acts on the flag finds the new bit in the image.
    gDelayCompDirty = true;
}

void AuxBusPrePickoffPointInformMixEngine::OnValueChanged(DM_Property<int32_t>* inProperty,
                                                          const int32_t* inValue)
{
    SInt32InformMixEngine::OnValueChanged(inProperty, inValue);
    gDelayCompDirty = true;
}

void MuteGroupMembershipInformMixEngine::OnValueChanged(DM_Property<DM_GroupMask>*,
                                                        const DM_GroupMask* inValue)
{
    WritePlainField(mAddress, 24, inValue->mBits);
}

void MuteGroupStateInformMixEngineResync::OnValueChanged(DM_Property<DM_GroupMask>* inProperty,
                                                         const DM_GroupMask* inValue)
{
    DM_InformScope scope;
    if (!scope.ShouldReadBack())
    {
        WritePlainField(mAddress, 24, inValue->mBits);
        return;
    }
    const uint32_t word = CME_ImageTypes::ReadImageField(mAddress, 24, true, true);
    // The states are the low 8 of the 24 bits read; the mask drops the rest, so 0x000105 sets
    // 0x05.
    inProperty->SetValue(DM_GroupMask{static_cast<unsigned char>(word & 0xFF)});
}

void DirectOutPickOffInformMixEngine::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    int32_t code = 0;
    // Any other value leaves the code at 0, which is still written once the failed verify returns.
    if (*inValue >= 0 && *inValue <= 2)
        code = *inValue;
    else
        Cmn_VERIFY(false);
    WritePlainField(mAddress, 24, code);
}

void MasterDirectOutPickOffInformMixEngine::OnValueChanged(DM_Property<int32_t>*,
                                                           const int32_t* inValue)
{
    int32_t code = 0;
    switch (*inValue)
    {
    case 0:
        break;
    case 3:
    case 4:
    case 5:
        // Points 3, 4 and 5 become 1, 2 and 3. Points 1 and 2, valid for
        // DirectOutPickOffInformMixEngine, end in the default case here and are written as 0.
        code = *inValue - 2;
        break;
    default:
        Cmn_VERIFY(false);
        break;
    }
    WritePlainField(mAddress, 24, code);
}
