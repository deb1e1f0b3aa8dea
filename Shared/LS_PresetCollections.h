// The console's preset files: plug-in presets (".kpr"), scope sets (".scs") and input-channel
// presets (".ich") lie in the "Effect Presets" folder, one folder per category ("Factory Presets"
// or the user's own), and in each category one kind folder per preset kind: a plug-in's is named
// after the plug-in and its type ("Delay [001A2B]"). A preset collection lists the categories and
// opens one category's kind folder, made on first use and removed again when it stayed empty.
// The import spreads preset files from outside (the plug-in settings folder of the studio
// software, an installer's presets) into the kind folders their headers name.
#pragma once

#include "Shared/LS_Collection.h"

#include <cstddef>
#include <cstdint>

// The first 24 bytes of a plug-in preset file, its numbers big-endian.
struct LS_PresetHeader
{
    static constexpr size_t cSize = 24;
    uint32_t mChunkSize = 0; // bytes 0 to 3
    uint32_t mTypeID1 = 0;   // bytes 8 to 11
    uint32_t mTypeID2 = 0;   // bytes 12 to 15: names the plug-in's kind folder

    // False when fewer than cSize bytes are given.
    bool Read(const uint8_t* inData, size_t inSize);
    // A chunk that fits in a file of the size and holds at least the header.
    bool FitsFileOfSize(uint32_t inFileSize) const
    {
        return mChunkSize >= cSize && mChunkSize <= inFileSize;
    }
};

class LS_PresetCollection : public LS_Collection
{
public:
    ~LS_PresetCollection() override;

    // Opens the kind folder of the category at the index, making it when missing.
    FL_Collection* SelectSubCollection(int32_t inIndex) override;
    // Removes the kind folder when it is empty, then destroys its collection.
    void ReleaseSubCollection() override;
    virtual Cmn_String GetPresetFolderName() const = 0;
    // A collection of the same kind over the kind folder of a category.
    virtual LS_PresetCollection* CreateForFolder(const Cmn_String& inFolder,
                                                 const FL_DirectoryEntry& inEntry) const = 0;

protected:
    LS_PresetCollection(ELS_CollectionType inCollectionType, const FL_Partition* inPartition,
                        const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry,
                        const char* inSuffix);

    const char* mSuffix;
};

class LS_EffectPresetCollection : public LS_PresetCollection
{
public:
    LS_EffectPresetCollection(const FL_Partition* inPartition, const char* inPlugInName,
                              uint32_t inTypeID1, uint32_t inTypeID2, const Cmn_String& inFolder,
                              const FL_DirectoryEntry& inEntry);
    ~LS_EffectPresetCollection() override;

    // A file is listed only when its header names this plug-in type.
    bool AcceptObject(FL_Object* inObject) override;
    // "Name [00ID2]": the second identifier in upper-case hexadecimal, at least six places.
    Cmn_String GetPresetFolderName() const override;
    LS_PresetCollection* CreateForFolder(const Cmn_String& inFolder,
                                         const FL_DirectoryEntry& inEntry) const override;

    // Imports the plug-in folders of the studio software's plug-in settings folder into the
    // category (null: "Factory Presets"); with inMove the imported sources are deleted.
    static bool ImportFactoryPresets(const char* inCategory, bool inMove);
    // The same from any folder (ending in "/") whose sub-folders are named after plug-ins.
    static bool ImportPresets(const char* inSource, const char* inCategory, bool inMove);
    // The preset files of one plug-in folder and its sub-folders into the kind folders of the
    // category folder (ending in "/"); never overwrites a preset. Always true.
    static bool ImportPresetFolder(const char* inSource, const char* inPlugInName,
                                   const char* inDestinationRoot, bool inMove);

    const Cmn_String& GetPlugInName() const { return mPlugInName; }

private:
    Cmn_String mPlugInName;
    uint32_t mTypeID1;
    uint32_t mTypeID2;
};

class LS_ScopeSetCollection : public LS_PresetCollection
{
public:
    LS_ScopeSetCollection(const FL_Partition* inPartition, const Cmn_String& inFolder,
                          const FL_DirectoryEntry& inEntry);
    ~LS_ScopeSetCollection() override;
    Cmn_String GetPresetFolderName() const override { return "Kestro Scope Set"; }
    LS_PresetCollection* CreateForFolder(const Cmn_String& inFolder,
                                         const FL_DirectoryEntry& inEntry) const override;
};

class LS_InputChannelCollection : public LS_PresetCollection
{
public:
    LS_InputChannelCollection(const FL_Partition* inPartition, const Cmn_String& inFolder,
                              const FL_DirectoryEntry& inEntry);
    ~LS_InputChannelCollection() override;
    Cmn_String GetPresetFolderName() const override { return "Kestro Input Channel"; }
    LS_PresetCollection* CreateForFolder(const Cmn_String& inFolder,
                                         const FL_DirectoryEntry& inEntry) const override;
};
