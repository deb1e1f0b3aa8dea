/*
 * Owns plug-in settings in one process-wide table and hands out nonzero 32-bit handles for them.
 * Adopt takes ownership, Find lends the pointer until Delete destroys the object, and handle 0
 * stands for no settings.
 */
#include "Mixcore/Public/Snapshots/DM_PlugInSettingsTable.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"

#include <memory>
#include <unordered_map>

namespace
{
struct Table
{
    std::unordered_map<uint32_t, std::unique_ptr<FX_EffectSetting>> mEntries;
    uint32_t mLastHandle = 0;
};

Table& GetTable()
{
    static Table sTable;
    return sTable;
}
} // namespace

uint32_t DM_PlugInSettingsTable::Adopt(FX_EffectSetting* inSettings)
{
    if (inSettings == nullptr)
        return 0;
    Table& table = GetTable();
    // Steps past 0 when the counter wraps, and past handles still in use, so no live entry is
    // replaced.
    do
        ++table.mLastHandle;
    while (table.mLastHandle == 0 || table.mEntries.contains(table.mLastHandle));
    table.mEntries.emplace(table.mLastHandle, inSettings);
    return table.mLastHandle;
}

FX_EffectSetting* DM_PlugInSettingsTable::Find(uint32_t inHandle)
{
    if (inHandle == 0)
        return nullptr;
    Table& table = GetTable();
    auto entry = table.mEntries.find(inHandle);
    // A nonzero handle must be live: an unknown one is reported, whereas 0 returns quietly above.
    if (!Cmn_VERIFY(entry != table.mEntries.end()))
        return nullptr;
    return entry->second.get();
}

void DM_PlugInSettingsTable::Delete(uint32_t inHandle)
{
    if (inHandle == 0)
        return;
    Table& table = GetTable();
    auto entry = table.mEntries.find(inHandle);
    if (!Cmn_VERIFY(entry != table.mEntries.end()))
        return;
    table.mEntries.erase(entry);
}

uint32_t DM_PlugInSettingsTable::GetCount()
{
    return static_cast<uint32_t>(GetTable().mEntries.size());
}
