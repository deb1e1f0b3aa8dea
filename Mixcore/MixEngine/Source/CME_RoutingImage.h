// The routing tables of a DSP, written into its parameter image from the signal manager's
// routing: the transmit locations of its own signals and ROT ports, the destination and source
// tables of the bus slots, the table the DSP classes fill, the TDM RAM locations of the signals it
// handles, and the DSP's own pool of TDM RAM (taken from the node's free locations).
//
// One writer per run, made on first use; the DSP classes enter their table values per node while
// they are built. Used from the thread that builds the mix engine.
#pragma once

#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

#include <cstdint>
#include <map>

enum EMI_Routing : int32_t
{
    eMI_MaxROTPorts = 190,
    eMI_NumTDMDestinations = 549,
    eMI_NumTDMSources = 477,
    eMI_NumRoutingEntries = 591,
    eMI_TDMRAMMinPoolSize = 90,
};

// The master image's table of the eMI_NumTDMDestinations destinations: the 12-bit source code
// each one carries.
inline constexpr uint32_t cTDMDestinationTableBase = 138480;
inline constexpr uint32_t cTDMDestinationBits = 12;
// The whole table in 24-bit words, as a block read or write carries it: its last field ends halfway
// through word 275, which goes whole (6,600 bits).
inline constexpr uint32_t cTDMDestinationTableBits =
    (cTDMDestinationBits * eMI_NumTDMDestinations + 23) / 24 * 24;
static_assert(cTDMDestinationTableBits == 6600);

// The master-image address of destination inDestination's field.
constexpr uint32_t CME_TDMDestinationAddress(int32_t inDestination)
{
    return CME_ImageAddress(eCME_Image_MasterMain,
                            cTDMDestinationTableBase +
                                cTDMDestinationBits * static_cast<uint32_t>(inDestination));
}

class CME_RoutingImageWriter
{
public:
    // Bit offsets of the tables from the DSP's image base.
    static constexpr uint32_t kOwnTransmits = 177048;
    static constexpr uint32_t kROTPorts = 177144;
    static constexpr uint32_t kDestinations = 181704;
    static constexpr uint32_t kBounceDestinations = 188304;
    static constexpr uint32_t kDSPEntries = 194904;
    static constexpr uint32_t kSources = 202008;
    static constexpr uint32_t kLocations = 207744;
    static constexpr uint32_t kRAMPool = 219192;
    static constexpr uint32_t kRAMPoolReady = 225312;
    static constexpr uint32_t kRAMPoolCount = 225336;
    static constexpr uint32_t kRoutingDone = 225360;

    static CME_RoutingImageWriter& GetInstance();
    static void DeleteInstance();

    // A value of the node's table (index 0 to 590).
    void SetEntry(int32_t inNode, int32_t inIndex, int32_t inValue);
    // Writes the node's tables into the image at the base (an image address of bit 0), from the
    // signal manager of the run. inTransmitList: the DSP's transmit ROT list (groups of a count
    // and signals, ended by a negative count).
    void WriteRoutingImage(int32_t inNode, const int32_t* inTransmitList, uint32_t inImageBase);

private:
    std::map<int32_t, std::map<int32_t, int32_t>> mEntries;
};
