// The save-loop peer: saves one document over the same file again and again, alternating two
// contents (and keeping a history copy every fourth time), until it is killed. It prints "saved"
// once the first save is complete.
#include "LSCmn/Cmn_FolderFinder.h"
#include "tests/Storage/Kt_StorageDocument.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Cmn_FolderFinder finder;
    finder.Init(false, "Kestro");
    St_Document document(".kro");
    document.SetPath(argv[1]);
    for (int32_t count = 0;; ++count)
    {
        document.Clear();
        KtSt::FillDocument(document, count % 2, 40);
        St_SaveParameters parameters;
        if (count % 4 == 3)
            parameters.mHistoryComment = "loop";
        if (document.ImmediateSave(&parameters) != eSTResult_Success)
            return 1;
        if (count == 0)
        {
            std::printf("saved\n");
            std::fflush(stdout);
        }
    }
}
