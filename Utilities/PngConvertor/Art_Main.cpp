// kestro-artwork: draws the console's artwork and writes
//   --pack            the image resource pack beside the GUI program (GUIRes.pack)
//   --program-pack    the resources built into the GUI program (its font strips)
//   --program-source  the source that builds that pack into the program
//   --sheet, --index  the contact sheet (PNG) and its index (one tab-separated line per resource:
//                     type, number, picture width, height, pictures, bits, storage, name)
#include "Platform/GUI/Plt_Png.h"
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_ContactSheet.h"
#include "Utilities/PngConvertor/Art_FontStrips.h"
#include "Utilities/PngConvertor/Art_Pack.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{
// The five paths to write. Each is required, and an empty string means that the option has not
// been given.
struct Outputs
{
    std::string pack;
    std::string programPack;
    std::string programSource;
    std::string sheet;
    std::string index;
};

// Reads the arguments as pairs of option and path. An option given twice keeps its last path.
Outputs ParseArguments(int argc, char** argv)
{
    Outputs outputs;
    // Each option points at the field it fills, so parsing and the check for missing options share
    // one table.
    const std::map<std::string, std::string*> options = {
        {"--pack", &outputs.pack},
        {"--program-pack", &outputs.programPack},
        {"--program-source", &outputs.programSource},
        {"--sheet", &outputs.sheet},
        {"--index", &outputs.index},
    };
    // Stops before a last argument that has no partner, so argv[i + 1] always exists. An option
    // left without its path stays empty and is then reported as missing, unless an earlier pair
    // set it.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const auto option = options.find(argv[i]);
        if (option == options.end())
        {
            throw std::runtime_error(std::string("unknown option ") + argv[i]);
        }
        *option->second = argv[i + 1];
    }
    // The map is sorted by name, so with no arguments at all the first one reported is --index.
    for (const auto& [name, value] : options)
    {
        if (value->empty())
        {
            throw std::runtime_error("missing " + name);
        }
    }
    return outputs;
}

// Renders all of an image's pictures side by side on one canvas. Picture 3 of a 146-pixel header
// tab, for example, gets the cell from 438 to 584; the drawing function must place itself by that
// cell.
Plt_Bitmap Draw(const Art_Image& inImage)
{
    Art_Canvas canvas(inImage.Width(), inImage.pictureHeight);
    for (int32_t picture = 0; picture < inImage.pictures; ++picture)
    {
        const int32_t left = picture * inImage.pictureWidth;
        inImage.draw(canvas, picture,
                     {left, 0, left + inImage.pictureWidth, inImage.pictureHeight});
    }
    // Either condition is enough: 661 is opaque by its positive number, -111 by its 24 bits, while
    // the 32-bit tab -330 keeps its alpha.
    const bool opaque = inImage.id > 0 || inImage.bitsPerPixel == 24;
    return opaque ? canvas.ToOpaque(Art_Look::PanelDark()) : canvas.ToPremultiplied();
}

// FNV-1a of the pack: the source that builds the pack in changes whenever the pack does, so that
// no build cache hands out an object made from an older pack.
uint64_t Digest(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    uint64_t hash = 1469598103934665603ull;
    char c;
    while (file.get(c))
    {
        // The cast matters where char is signed: a byte such as 0x80 would otherwise be
        // sign-extended and flip the upper bits of the hash. The multiplication is meant to wrap
        // at 64 bits.
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    return hash;
}

// Writes a source file whose assembler block includes the pack byte for byte between two symbols.
// The pack must already be complete on disk, because its digest is read here. The path is written
// as given, so a relative one is looked up by the assembler when that source is built.
void WriteProgramSource(const std::string& inSourcePath, const std::string& inPackPath)
{
    std::ofstream source(inSourcePath);
    // The digest stands in an assembler comment: it changes the text of the source without adding
    // a byte to the program. The end symbol directly follows the last byte, so the difference of
    // the two symbols is the pack's size.
    source << "// Written by the artwork generator: the resources built into the GUI program (its\n"
              "// font strips), as the pack between two symbols that Plt_ResourceModule::Program "
              "finds.\n"
           << "asm(\".section .rodata\\n\"\n"
           << "    \".balign 16\\n\"\n"
           << "    \".globl kestro_program_resources\\n\"\n"
           << "    \".type kestro_program_resources, @object\\n\"\n"
           << "    \"kestro_program_resources:\\n\"\n"
           << "    \".incbin \\\"" << inPackPath << "\\\"\\n\"\n"
           << "    \".globl kestro_program_resources_end\\n\"\n"
           << "    \"kestro_program_resources_end:\\n\"\n"
           << "    \"# pack digest " << std::hex << Digest(inPackPath) << std::dec << "\\n\"\n"
           << "    \".previous\\n\");\n";
    // A stream stays failed once an operation fails, so this one test covers the opening as well
    // as the insertions.
    if (!source)
    {
        throw std::runtime_error("cannot write " + inSourcePath);
    }
}

// The name comes last and nothing is escaped, so a name must hold no tab or line break. The line
// break is added when the index is written.
std::string IndexLine(const char* inType, int32_t inID, int32_t inWidth, int32_t inHeight,
                      int32_t inPictures, int32_t inBits, const char* inStorage,
                      const std::string& inName)
{
    std::ostringstream line;
    line << inType << '\t' << inID << '\t' << inWidth << '\t' << inHeight << '\t' << inPictures
         << '\t' << inBits << '\t' << inStorage << '\t' << inName;
    return line.str();
}

int Run(int argc, char** argv)
{
    const Outputs outputs = ParseArguments(argc, argv);
    const std::vector<Art_Image> catalogue = Art_Catalogue();

    Art_PackWriter pack;
    std::vector<Plt_Bitmap> strips;
    // The sheet entries keep pointers to these bitmaps. Without the reserved space, a later
    // push_back could move the vector's elements and leave those pointers dangling.
    strips.reserve(catalogue.size());
    std::vector<Art_SheetEntry> sheet;
    std::set<EArt_Storage> storages;
    for (const Art_Image& image : catalogue)
    {
        strips.push_back(Draw(image));
        const Plt_Bitmap& strip = strips.back();
        // The sign of the number chooses the resource type, and with it the way the pixels are
        // encoded.
        const bool alphaBitmap = image.id < 0;
        const int32_t bits = alphaBitmap ? image.bitsPerPixel : 24;
        const Art_Resource resource =
            alphaBitmap ? Art_MakeAlphaBitmap(strip, bits) : Art_MakeBitmap(strip);
        // Plain bitmaps do not count towards the check after the loop.
        if (alphaBitmap)
        {
            storages.insert(resource.storage);
        }
        // The pack holds the number without its sign, -330 as ALPHABITMAP 330, and it must fit in
        // 16 bits. The type keeps it apart from a BITMAP of the same number.
        pack.Add(alphaBitmap ? "ALPHABITMAP" : "BITMAP",
                 static_cast<uint16_t>(alphaBitmap ? -image.id : image.id), resource.bytes);
        std::ostringstream caption;
        caption << image.id << "  " << image.name << "  " << image.pictureWidth << " x "
                << image.pictureHeight << ", " << image.pictures
                << (image.pictures == 1 ? " picture" : " pictures") << ", " << bits << "-bit "
                << Art_StorageName(resource.storage);
        // The index keeps the signed number, unlike the pack. The last field tells the sheet
        // whether the picture is a 32-bit one.
        sheet.push_back({caption.str(),
                         IndexLine(alphaBitmap ? "ALPHABITMAP" : "BITMAP", image.id,
                                   image.pictureWidth, image.pictureHeight, image.pictures, bits,
                                   Art_StorageName(resource.storage), image.name),
                         &strip, image.pictures, bits == 32});
    }
    // The pack must exercise every way the bitmap cache reads pixels.
    if (storages.size() != 3)
    {
        throw std::runtime_error("the pack does not hold raw, method-1 and method-2 images");
    }

    Art_PackWriter program;
    std::vector<Art_FontStrip> fonts;
    // All fonts are rendered before the next loop takes pointers to their strips, so the vector no
    // longer grows once those pointers exist.
    for (const Art_FontStripSpec& spec : Art_FontStripSpecs())
    {
        fonts.push_back(Art_RenderFontStrip(spec));
    }
    for (const Art_FontStrip& font : fonts)
    {
        program.Add("FONTSTRIP", static_cast<uint16_t>(font.spec.id), font.Resource());
        // The index counts all 256 characters, while the sheet gets 32, the number of cells across
        // the strip.
        sheet.push_back(
            {"FONTSTRIP " + std::to_string(font.spec.id) + "  " +
                 std::to_string(font.spec.cellWidth) + " x " +
                 std::to_string(font.spec.cellHeight) + " cells, 8 rows of 32",
             IndexLine("FONTSTRIP", font.spec.id, font.spec.cellWidth, font.spec.cellHeight,
                       Art_FontStrip::cCharacters, 32, "raw", "font strip"),
             &font.strip, Art_FontStrip::cColumns, true});
    }

    // Both packs come before the program source, which reads the finished program pack for its
    // digest. If the first write fails, the second is not attempted.
    if (!pack.Write(outputs.pack) || !program.Write(outputs.programPack))
    {
        throw std::runtime_error("cannot write the packs");
    }
    WriteProgramSource(outputs.programSource, outputs.programPack);
    // Follows the pointers in the entries, so the strips and fonts above must still be alive and
    // unmoved here.
    if (!Plt_Png::Write(Art_ComposeContactSheet(sheet), outputs.sheet, Plt_Png::eAlpha_None))
    {
        throw std::runtime_error("cannot write " + outputs.sheet);
    }
    std::ofstream index(outputs.index);
    // The lines follow the order of the contact sheet: the catalogue's images first, then the font
    // strips.
    for (const Art_SheetEntry& entry : sheet)
    {
        index << entry.indexLine << '\n';
    }
    if (!index)
    {
        throw std::runtime_error("cannot write " + outputs.index);
    }
    return 0;
}
} // namespace

// Errors from parsing, checking and writing arrive here as exceptions and become a message and
// exit code 1, which a build can act on. Files written before the error stay on disk.
int main(int argc, char** argv)
{
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "kestro-artwork: %s\n", error.what());
        return 1;
    }
}
