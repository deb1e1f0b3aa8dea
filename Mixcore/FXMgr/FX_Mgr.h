// The effect manager: the catalogue of plug-in types that the console can load into its rack.
// Types come from the plug-in host's declarations (available, with the host's reference number)
// and from loaded shows (kept so that a show keeps a missing plug-in's identity). Its one listener
// hears of every change of the catalogue.
#pragma once

#include "Mixcore/FXMgr/FX_EffectType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class IPC_MessageClass_EffectType;
class St_Storage;

// What the catalogue asks of the rack whose slots use its types.
class FX_IF_RackTypeUser
{
public:
    virtual ~FX_IF_RackTypeUser() = default;
    // The rack's state: 0 Ready, 1 Busy, 2 Busy Pending, others while it is not running.
    virtual int32_t GetRackStateValue() const = 0;
    // Whether a slot wishes for or holds the type.
    virtual bool IsEffectTypeUsed(const FX_IF_EffectType* inType) const = 0;
    // The slots' part of a show's plug-in storage.
    virtual void SaveSlots(St_Storage& outStorage) const = 0;
    virtual void RestoreSlots(St_Storage& inStorage) = 0;
};

class FX_IF_MgrNotification
{
public:
    virtual ~FX_IF_MgrNotification() = default;
    virtual void EffectTypesChanged() = 0;
};

class FX_IF_Mgr
{
public:
    virtual ~FX_IF_Mgr() = default;
    virtual FX_IF_RackTypeUser* GetRack() const = 0;
    virtual int32_t GetNumberEffectTypes() const = 0;
    // 1-based; none (reported) outside 1 to the count.
    virtual const FX_IF_EffectType* GetNthEffectType(int32_t inN) const = 0;
    // Marks removed every undeclared type that no slot uses; true when any was marked.
    virtual bool PurgeUnusedEffectTypes() = 0;
    // Drops every undeclared type from the catalogue.
    virtual bool RemoveUnavailableEffectTypes() = 0;
    virtual void Save(St_Storage& outStorage) const = 0;
    virtual void Restore(St_Storage& inStorage) = 0;
    // 1-based number of the type, 0 for none.
    virtual int32_t GetEffectTypeNumber(const FX_EffectTypeID& inID) const = 0;
    // The previous listener; none when this one was already set.
    virtual FX_IF_MgrNotification* SetNotification(FX_IF_MgrNotification* inListener) = 0;
};

class FX_Mgr : public FX_IF_Mgr
{
public:
    // Host reference numbers stay below this.
    static constexpr int32_t cMaxPaliskReference = 10000;

    // The rack is not owned; none until the rack exists.
    explicit FX_Mgr(FX_IF_RackTypeUser* inRack = nullptr) : mRack(inRack) {}
    ~FX_Mgr() override;
    FX_Mgr(const FX_Mgr&) = delete;
    FX_Mgr& operator=(const FX_Mgr&) = delete;

    void SetRack(FX_IF_RackTypeUser* inRack) { mRack = inRack; }
    FX_IF_RackTypeUser* GetRack() const override { return mRack; }
    int32_t GetNumberEffectTypes() const override
    {
        return static_cast<int32_t>(mEffectTypes.size());
    }
    const FX_IF_EffectType* GetNthEffectType(int32_t inN) const override;
    bool PurgeUnusedEffectTypes() override;
    bool RemoveUnavailableEffectTypes() override;
    void Save(St_Storage& outStorage) const override;
    void Restore(St_Storage& inStorage) override;
    int32_t GetEffectTypeNumber(const FX_EffectTypeID& inID) const override;
    FX_IF_MgrNotification* SetNotification(FX_IF_MgrNotification* inListener) override;

    FX_EffectType* FindEffectType(const FX_EffectTypeID& inID) const;
    FX_EffectType* GetPaliskEffectType(int32_t inReference) const;
    // The host started, reconnected or was lost: no type is declared any more.
    void ForgetPaliskReferences();
    // The handler of a checked effect type declaration.
    void DeclareEffectType(const IPC_MessageClass_EffectType& inMessage);
    // Adds a type that a show file brought, or clears the removed mark of a known one.
    void MergeEffectType(const FX_IF_EffectType* inEffectType);
    void NotifyChanged();

private:
    void UpdateDeclaredType(FX_EffectType& ioType, const IPC_MessageClass_EffectType& inMessage);
    void Append(std::unique_ptr<FX_EffectType> inType);
    void RebuildIndex();

    FX_IF_RackTypeUser* mRack;
    FX_IF_MgrNotification* mNotification = nullptr;
    std::vector<std::unique_ptr<FX_EffectType>> mEffectTypes;
    // Types dropped from the catalogue that a slot still used; each show load lets go of those no
    // slot uses any more.
    std::vector<std::unique_ptr<FX_EffectType>> mDroppedTypes;
    std::vector<FX_EffectType*> mPaliskEffectTypes;
    std::map<FX_EffectTypeID, size_t> mEffectTypeIndex;
};

// The data model's catalogue, created on the first call; null until then.
FX_Mgr* FX_CreateMgr();
extern FX_IF_Mgr* gFXMgr;
