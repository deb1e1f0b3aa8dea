#include "tests/Storage/Kt_StorageDocument.h"

#include "Storage/St_Array.h"

namespace KtSt
{
void FillDocument(St_Document& outDocument, int32_t inVariant, uint32_t inStrips)
{
    outDocument.GetFileTypeElement()->mValue = "Kestro Test File";
    outDocument.GetFileVersionElement()->mValue = 50331649;
    St_Storage& document = outDocument.GetDocument();
    document.ProvideElement<St_String>("Last Known As")->mValue = "Show & <Tell>";
    document.ProvideElement<St_UInt64>("Last Load Time")->mValue = 0x123456789ABCull + inVariant;
    document.ProvideElement<St_Bool>("Events Active")->mValue = inVariant % 2;
    document.ProvideElement<St_Float32>("Level")->mValue = -3.5f;
    document.ProvideElement<St_Int8>("Trim")->mValue = -7;
    auto* strips = document.ProvideElement<St_Array<St_Storage>>("MicLine Strips");
    strips->SetSize(inStrips);
    for (uint32_t i = 0; i < inStrips; ++i)
    {
        St_Storage& strip = (*strips)[i];
        strip.ProvideElement<St_String>("Name")->mValue = Cmn_String("Ch ") + Cmn_String(i);
        strip.ProvideElement<St_Int32>("Fader")->mValue = int32_t(i) * 10 + inVariant;
        auto* routing = strip.ProvideElement<St_Array<St_Int32>>("Routing");
        routing->SetSize(8);
        for (uint32_t j = 0; j < 8; ++j)
            (*routing)[j].mValue = int32_t(i ^ j);
        St_Serial* options = strip.ProvideElement<St_Serial>("Options");
        options->Reserve(64);
        for (uint32_t j = 0; j < 16; ++j)
            options->Put(i * 16 + j);
    }
    auto* snapshots = document.ProvideElement<St_Array<St_Serial>>("Snapshot List Compressed");
    snapshots->SetSize(3);
    for (uint32_t i = 0; i < 3; ++i)
    {
        St_Serial plain;
        plain.Reserve(4096);
        for (uint32_t j = 0; j < 1000; ++j)
            plain.Put(j * (i + 1) + uint32_t(inVariant));
        plain.ZipTo((*snapshots)[i], 1, 0);
    }
    St_Raw* raw = document.ProvideElement<St_Raw>("Blob");
    const uint8_t bytes[5] = {0, 1, 2, 0xFE, 0xFF};
    raw->SetData(bytes, sizeof bytes);
}
} // namespace KtSt
