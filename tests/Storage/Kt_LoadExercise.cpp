#include "tests/Storage/Kt_LoadExercise.h"

#include "Shared/LS_ShowFile.h"
#include "Storage/St_Array.h"

namespace
{
void ExpandSerials(const St_Storage& inStorage)
{
    for (const auto& [key, fragment] : inStorage)
    {
        if (auto* serials = dynamic_cast<St_Array<St_Serial>*>(fragment.get()))
        {
            for (uint32_t i = 0; i < serials->GetSize(); ++i)
            {
                St_Serial expanded;
                expanded.UnzipFrom((*serials)[i], 131072);
            }
        }
        else if (const auto* storages = dynamic_cast<const St_Array<St_Storage>*>(fragment.get()))
        {
            for (uint32_t i = 0; i < storages->GetSize(); ++i)
                ExpandSerials((*storages)[i]);
        }
        else if (const auto* storage = dynamic_cast<const St_Storage*>(fragment.get()))
        {
            ExpandSerials(*storage);
        }
    }
}
} // namespace

namespace KtSt
{
void ExerciseLoad(const std::string& inPath)
{
    LS_ShowFile show;
    show.SetPath(inPath.c_str());
    if (show.Load(false) == eSTResult_Success)
    {
        ExpandSerials(show.GetDocument());
        St_Serial xml;
        xml.Reserve(65536);
        show.GetDescription().WriteXML(xml);
        show.GetDocument().WriteXML(xml);
        const St_Storage empty;
        show.GetDocument().Diff(empty, xml);
    }
    show.GetStatus();
    show.GetCreatedByText();
}
} // namespace KtSt
