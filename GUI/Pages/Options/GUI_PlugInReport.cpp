/*
 * Writes the installed plug-ins as HTML tables: the enabled ones, those in use first, then the
 * disabled ones in a table of their own if there are some. The rows come from the plug-ins tab's
 * collection when its controller exists, otherwise from a collection scanned just for the report.
 * Each group is a separate pass over the same items. Use is judged by whether the module can be
 * opened for writing, except for the signal generator, which is looked up in the console's rack
 * slots.
 */
#include "GUI/Pages/Options/GUI_PlugInReport.h"
#include "GUI/Pages/Options/GUI_NullObjectObserver.h"
#include "GUI/Pages/Options/GUI_PlugInController.h"

#include "GUI/Pages/Options/GUI_ReportHTML.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Handle.h"
#include "Mixcore/HTML/HTML_Writer.h"
#include "Mixcore/Public/Console/DM_ConsoleBlocks.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Shared/LS_PluginCollection.h"

#include <map>
#include <memory>

namespace
{
using namespace GUI_Report;

// Packs the first character into the highest byte: "11SG" gives 0x31315347. The fifth array
// element is the literal's closing zero, so text of another length does not compile.
constexpr uint32_t FourCharacters(const char (&inText)[5])
{
    return uint32_t(uint8_t(inText[0])) << 24 | uint32_t(uint8_t(inText[1])) << 16 |
           uint32_t(uint8_t(inText[2])) << 8 | uint32_t(uint8_t(inText[3]));
}

// The console's own signal generator, which runs in the rack like any plug-in.
constexpr FX_EffectTypeID cSignalGenerator = {FourCharacters("Halv"), FourCharacters("Sign"),
                                              FourCharacters("11SG")};

// Whether a rack slot in circuit runs the signal generator.
bool IsSignalGeneratorUsed(DM_SharedConsole& inConsole)
{
    // Held until the return, so it covers both the type numbers read from the slots and the
    // records looked up with them.
    DM_EffectTypesLock lock;
    std::map<int32_t, int32_t> inCircuit;
    int32_t signalGenerator = 0;
    for (int32_t slot = 1; slot <= cMaxNumberRackEffects; ++slot)
    {
        const DM_RackSlot& rackSlot = inConsole.mRackSlots[slot - 1];
        const int32_t type = rackSlot.mEffectType.GetValue();
        // Type numbers count from 1, so type 3 is record 2; a number outside the list means the
        // slot is passed over.
        if (type < 1 || type > inConsole.GetNumberEffectTypes())
            continue;
        // Counted for every type, because the generator's number is known only once a slot holding
        // it has been met.
        if (rackSlot.mInCircuit.GetValue())
            ++inCircuit[type];
        const DM_SharedEffectType* record = inConsole.GetNthEffectTypeRecord(type - 1);
        if (record && record->mTypeID == cSignalGenerator)
            signalGenerator = type;
    }
    // With the generator as type 4 in one slot out of circuit and one in circuit, the count is 1
    // and the answer true. Zero means no slot holds it.
    return signalGenerator != 0 && inCircuit[signalGenerator] > 0;
}

// A module that the plug-in host has loaded cannot be opened for writing by another.
bool IsHeldByTheHost(const Cmn_String& inPath)
{
    Cmn_Handle file;
    return !file.Create(inPath.c_str(), Plt_File::cGenericWrite, 0, Plt_File::cOpenExisting,
                        Plt_File::cAttributeNormal);
}

// The rows of the plug-ins in the enabled state asked for (and, for the enabled, in the use
// asked for); the number of plug-ins of the other state.
int32_t WritePlugInRows(LS_PluginCollection& inPlugins, bool inEnabled, bool inUsed,
                        bool inSignalGeneratorUsed)
{
    int32_t otherState = 0;
    for (FL_Item* item : inPlugins.mItems)
    {
        LS_PluginItem* plugin = item ? item->AsPlugin() : nullptr;
        if (!Cmn_VERIFY(plugin != 0))
            continue;
        if (plugin->IsEnabled() != inEnabled)
        {
            // Counted before the test for use: with five enabled and two disabled plug-ins, both
            // enabled passes return 2.
            ++otherState;
            continue;
        }
        const Cmn_String path = plugin->GetFullPath();
        bool used = false;
        if (inEnabled)
        {
            // A read-only file would refuse to open for writing and so pass for one in use.
            Plt_File::SetReadOnly(Cmn_FS::ToSystemPath(path.c_str()).c_str(), false);
            used = plugin->GetNameWithoutExtension() == "Signal Generator" ? inSignalGeneratorUsed
                                                                           : IsHeldByTheHost(path);
            // Splits the enabled plug-ins between two passes; the disabled ones never get here, so
            // inUsed does not matter to them.
            if (used != inUsed)
                continue;
        }
        Cmn_String product, file, company, page;
        bool critical = false;
        const LS_PluginUpdateInfo* update =
            plugin->CheckForUpdate(product, file, company, page, critical);
        Row row;
        TextCell(plugin->GetDisplayName());
        TextCell(company);
        TextCell(product);
        TextCell(file);
        {
            Cell cell;
            if (page.IsEmpty())
                Markup("&nbsp;");
            else
            {
                HTML_Element link("a", Attribute("href", HTML_Escape(page)).c_str());
                // Without an update record the link only offers a check; the critical flag matters
                // only when there is one.
                Text(!update    ? "Check for Update"
                     : critical ? "Critical Update"
                                : "Recommended Update");
            }
        }
        // Fills the sixth column, which only the table of enabled plug-ins has.
        if (inEnabled)
            TextCell(used ? "Y" : "N");
    }
    return otherState;
}

void AdoptPlugIn(FL_Object* inObject, uintptr_t /*inData*/)
{
    new GUI_NullObjectObserver(inObject);
}

// Lets the unique_ptr end the collection through its own Destroy instead of delete.
struct DestroyPlugIns
{
    void operator()(LS_PluginCollection* inPlugins) const { inPlugins->Destroy(); }
};
} // namespace

namespace GUI_SystemReport
{
void WriteInstalledPlugIns(DM_SharedConsole& inConsole)
{
    // The plug-ins tab's list, made current, where the tab exists; else a listing of its own.
    std::unique_ptr<LS_PluginCollection, DestroyPlugIns> own;
    GUI_PlugInController* controller = GUI_PlugInController::GetUniqueInstance();
    LS_PluginCollection* plugins =
        controller != nullptr ? controller->GetModel().GetPlugInCollection(true) : nullptr;
    // Depends on the controller, not on the pointer: when the tab exists but yields no collection,
    // no other listing is tried and the section is left out.
    if (controller == nullptr)
    {
        own.reset(LS_Collection::CreatePluginCollection());
        plugins = own.get();
        if (plugins != nullptr)
        {
            plugins->GetInstallers()->ScanWithCallback(&AdoptPlugIn, 0);
            plugins->ScanWithCallback(&AdoptPlugIn, 0);
        }
    }
    if (!Cmn_VERIFY(plugins != 0))
        return;
    const bool signalGenerator = IsSignalGeneratorUsed(inConsole);
    int32_t disabled = 0;
    {
        // The enclosing braces end this table before the break and the second heading are written.
        Table table(100, 1);
        {
            Row header;
            for (const char* title : {"Plug-In Name", "Manufacturer", "Product Version",
                                      "File Version", "Update Available"})
                TextCell(title, {}, true);
            TextCell("Used in Current Show File", {.mWidth = 8}, true);
        }
        disabled = WritePlugInRows(*plugins, true, true, signalGenerator);
        WritePlugInRows(*plugins, true, false, signalGenerator);
    }
    if (disabled == 0)
        return;
    Markup("<br>");
    Bold("Installed but Disabled Plug-Ins");
    Table table(92, 1);
    {
        Row header;
        for (const char* title : {"Plug-In Name", "Manufacturer", "Product Version", "File Version",
                                  "Update Available"})
            TextCell(title, {}, true);
    }
    // The returned count, here that of the enabled plug-ins, is not needed.
    WritePlugInRows(*plugins, false, false, signalGenerator);
}
} // namespace GUI_SystemReport
