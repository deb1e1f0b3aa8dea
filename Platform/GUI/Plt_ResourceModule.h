// Resources by type and number, as a program finds them in a module: the image resource pack
// beside the GUI program, mapped for its resources only (nothing in it is run), and the resources
// built into the program itself. The layout is Plt_ResourcePack.h's; a pack that is damaged or
// holds an entry outside the file is refused as a whole, so a resource found is always whole.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Plt_ResourceModule
{
public:
    // The pack file mapped read-only; null when it cannot be opened or is not a whole pack.
    static std::unique_ptr<Plt_ResourceModule> Load(const std::string& inPath);
    // A pack held in memory that outlives the module (the program's own resources).
    static std::unique_ptr<Plt_ResourceModule> FromMemory(std::span<const uint8_t> inPack);
    // The resources built into this program; empty when it has none.
    static const Plt_ResourceModule& Program();
    ~Plt_ResourceModule();
    Plt_ResourceModule(const Plt_ResourceModule&) = delete;
    Plt_ResourceModule& operator=(const Plt_ResourceModule&) = delete;

    // The resource's bytes; empty when the module holds none of that type and number.
    std::span<const uint8_t> Find(std::string_view inType, uint16_t inId) const;
    size_t Count() const { return mEntries.size(); }

private:
    struct Entry
    {
        std::string type;
        uint16_t id;
        std::span<const uint8_t> bytes;
    };

    Plt_ResourceModule() = default;
    bool Index(std::span<const uint8_t> inPack);

    void* mMapping = nullptr;
    size_t mMappingSize = 0;
    std::vector<Entry> mEntries;
};
