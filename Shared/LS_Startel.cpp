#include "Shared/LS_Startel.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_Clipboard.h"
#include "Shared/LS_TestSupport.h"

#include <atomic>

namespace
{
// A cached answer. Written without a lock: every thread computes the same answer, so a race at
// the first call is harmless; the atomics only keep the race well defined.
struct LS_Answer
{
    std::atomic<bool> mComputed{false};
    std::atomic<bool> mValue{false};

    template <class Compute> bool Get(Compute inCompute)
    {
        if (!mComputed.load(std::memory_order_acquire))
        {
            mValue.store(inCompute(), std::memory_order_relaxed);
            mComputed.store(true, std::memory_order_release);
        }
        return mValue.load(std::memory_order_relaxed);
    }
    void Set(bool inValue)
    {
        mValue.store(inValue, std::memory_order_relaxed);
        mComputed.store(true, std::memory_order_release);
    }
    void Forget() { mComputed.store(false, std::memory_order_release); }
};

LS_Answer sEmbedded, sStandAlone, sWindowOrdering;

// Dialogs are copied as text pictures on the console's own machine (in test mode).
const bool sDialogPicturesInstalled = []
{
    Cmn_Dialog::PictureCopier = {[] { return LS_Startel::IsXPEmbedded(); },
                                 [](const char* inPicture, Cmn_DialogOwner inOwner)
                                 {
                                     LS_Startel::Clipboard_Copy(inPicture, inOwner);
                                 }};
    return true;
}();

// A bool preference of the program's preferences key; false when the key is not set up or the
// value is missing.
bool ReadPreference(const char* inName, bool& outValue)
{
    return Cmn_Preferences::Registry.Inited() && Cmn_Preferences::Registry.Read(inName, outValue);
}

bool IsDriverLibraryPresent()
{
    Cmn_FolderFinder* finder = Cmn_FolderFinder::Get();
    return finder->IsModulePresent(LS_Startel::kDriverLibraryFile) ||
           finder->IsModulePresent((Cmn_String("../") + LS_Startel::kDriverLibraryFile).c_str());
}

// Every line feed that no carriage return precedes gets one.
Cmn_String WithCarriageReturns(const Cmn_String& inText)
{
    Cmn_String text = inText;
    for (int32_t i = text.GetLength() - 1; i >= 0; --i)
        if (text.c_str()[i] == '\n' && (i == 0 || text.c_str()[i - 1] != '\r'))
            text.Insert(i, '\r');
    return text;
}
} // namespace

bool LS_Startel::IsXPEmbedded()
{
    return sEmbedded.Get(
        []
        {
            Cmn_Registry machine;
            bool appliance = false;
            return machine.Open(HKEY_LOCAL_MACHINE, kMachineKey, eRegistryAccess_ReadOnly) &&
                   machine.Read(kApplianceModeValue, appliance) && appliance;
        });
}

bool LS_Startel::IsStandAlone()
{
    return sStandAlone.Get(
        []
        {
            bool isQelDllPresent = IsDriverLibraryPresent();
            if (IsXPEmbedded())
                return false;
            bool standAlone = true;
            if (!ReadPreference("Standalone Mode", standAlone) || standAlone)
                return true;
            return !Cmn_VERIFY(isQelDllPresent);
        });
}

bool LS_Startel::EnforceWindowOrdering()
{
    return sWindowOrdering.Get(
        []
        {
            if (IsStandAlone())
                return false;
            if (IsXPEmbedded())
                return true;
            bool enforce = false;
            return ReadPreference("Enforce Window Ordering", enforce) && enforce;
        });
}

bool LS_Startel::Clipboard_Copy(const Cmn_String& inText, void* inWindow)
{
    Plt_ClipboardBackend& clipboard = Plt_GetClipboard();
    if (!clipboard.Open())
        return Cmn_Assert::FailedVerify("::OpenClipboard(inWindow)", __FILE__, __LINE__);
    clipboard.Empty();
    Cmn_String text = WithCarriageReturns(inText);
    if (!clipboard.SetText(text.ToUTF8().c_str()))
        return Cmn_Assert::FailedVerify("::SetClipboardData(CF_TEXT, hglbCopy) != 0", __FILE__,
                                        __LINE__);
    return true;
}

void LS_TestSupport::SetInstallation(bool inEmbedded, bool inStandAlone)
{
    sEmbedded.Set(inEmbedded);
    sStandAlone.Set(inStandAlone);
    sWindowOrdering.Forget();
}
