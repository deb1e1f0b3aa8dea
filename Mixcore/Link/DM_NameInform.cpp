/*
 * Writes a strip's display name into an image as six 8-bit fields when its name property changes,
 * taking the text from the strip, not from the value passed in.
 */
#include "Mixcore/Link/DM_NameInform.h"

#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_Strip.h"

namespace
{
constexpr int32_t kNameCharacters = 6;
} // namespace

void NameInformMixEngine::OnValueChanged(DM_Property<DM_Name<16>>*, const DM_Name<16>*)
{
    const Cmn_String name = mStrip->GetDisplayName();
    const char* text = name.c_str();
    const int32_t length = name.GetLength();
    for (int32_t i = 0; i < kNameCharacters; ++i)
    {
        // A three-letter name ends in three blanks, which overwrite the letters of a longer old
        // one.
        const auto character = static_cast<unsigned char>(i < length ? text[i] : ' ');
        CME_ImageTypes::WriteImageField(mAddress + 8 * static_cast<uint32_t>(i), 8, false,
                                        character);
    }
}
