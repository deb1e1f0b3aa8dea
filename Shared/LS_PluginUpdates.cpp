/*
 * Decides whether an installed plug-in module is older than the version the user should have, and
 * which web page to show for it. LookUpPluginUpdate reads the version texts from the module file,
 * turns the file name into a lower-case key and tries it against the critical and then the
 * recommended records. Both maps and the default page are shared by the whole process and filled
 * at the first look-up, from the external database file or else from the built-in tables. Nothing
 * here locks them, so look-ups belong on one thread.
 */
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Version.h"
#include "Shared/LS_PluginCollection.h"
#include "Storage/St_Document.h"

#include <map>

namespace
{
// The advice of the database when its file is missing or is not one of this software's.
constexpr const char* cCritical = "A critical update is available for this plug-in.\n\nVisit the "
                                  "website shown below to download the latest version.";
constexpr const char* cRestoreCD =
    "A newer version of this plug-in is available.\n\nVisit the website shown below to download "
    "the latest version, or use the version from Kestro System Restore CD 2.7.";
constexpr const char* cPack2 =
    "A newer version of this plug-in is available.\n\nVisit the website shown below to download "
    "the latest version, or use the version from TolvaPack 2.0 CD.";
constexpr const char* cPack3 =
    "A newer version of this plug-in is available.\n\nVisit the website shown below to download "
    "the latest version, or use the version from TolvaPack 3.0 CD.";
// Serves as the page of every built-in record and also as the default page when the built-in
// tables are used.
constexpr const char* cBuiltInPage = "http://www.kestro.example/plugins/console";

// A row holds only pointers to literals, so the tables can be compile-time constants. The page has
// no column here; EnterBuiltIn adds it when it makes the full record.
struct BuiltInUpdate
{
    const char* mFileName;
    const char* mMinimumVersion;
    const char* mMessage;
};
// Names are written without extension, and their case does not matter because EnterBuiltIn lowers
// them for the key. Each minimum has to be a text that Cmn_Version can parse, or its row is left
// out of the map.
constexpr BuiltInUpdate cBuiltInCritical[] = {
    {"CompressorLimiter", "2.1.0", cCritical}, {"DeEsser", "1.3.2", cCritical},
    {"StereoDelay", "3.0.1", cCritical},       {"PlateReverb", "2.2.0", cCritical},
    {"GraphicEQ", "1.1.4", cCritical},         {"NoiseGate", "1.0.3", cCritical},
    {"ChannelStrip", "2.5.0", cCritical},      {"MultibandDynamics", "1.2.1", cCritical},
    {"PitchShifter", "1.4.0", cCritical},      {"TapeDelay", "2.0.2", cCritical},
    {"RoomReverb", "2.2.0", cCritical},        {"Exciter", "1.0.5", cCritical},
    {"TransientShaper", "1.1.0", cCritical},
};
// A module listed both here and in the critical table would get this advice only when the critical
// record gives none, as the critical map is asked first.
constexpr BuiltInUpdate cBuiltInRecommended[] = {
    {"Chorus", "1.2.0", cRestoreCD},
    {"Flanger", "1.2.0", cRestoreCD},
    {"Phaser", "1.1.3", cRestoreCD},
    {"Tremolo", "1.0.2", cRestoreCD},
    {"AutoPan", "1.0.4", cRestoreCD},
    {"StereoWidener", "1.1.0", cRestoreCD},
    {"BassEnhancer", "1.3.0", cRestoreCD},
    {"VocalRider", "2.0.0", cRestoreCD},
    {"ParametricEQ", "2.1.1", cRestoreCD},
    {"HighPassFilter", "1.0.1", cRestoreCD},
    {"LowPassFilter", "1.0.1", cRestoreCD},
    {"SpectrumAnalyser", "1.5.0", cRestoreCD},
    {"SignalTools", "2.0.3", cPack2},
    {"HallReverb", "3.1.0", cPack3},
    {"SpringReverb", "1.2.2", cPack3},
    {"ChamberReverb", "1.1.1", cPack3},
    {"GatedReverb", "1.0.6", cPack3},
    {"PingPongDelay", "1.3.1", cPack3},
    {"MultiTapDelay", "2.0.4", cPack3},
    {"ModulationDelay", "1.4.2", cPack3},
    {"Leveler", "1.1.2", cPack3},
    {"PeakLimiter", "2.3.0", cPack3},
    {"BrickwallLimiter", "1.0.8", cPack3},
    {"OpticalCompressor", "2.2.1", cPack3},
    {"VintageCompressor", "1.6.0", cPack3},
    {"ValveEQ", "1.2.3", cPack3},
    {"ConsoleEQ", "2.4.0", cPack3},
    {"TiltEQ", "1.0.2", cPack3},
    {"DynamicEQ", "1.1.5", cPack3},
    {"Expander", "1.3.3", cPack3},
    {"Ducker", "1.0.9", cPack3},
    {"Saturator", "1.2.4", cPack3},
    {"Distortion", "1.1.6", cPack3},
    {"Rotary", "1.0.7", cPack3},
    {"Vibrato", "1.0.3", cPack3},
    {"Doubler", "1.2.5", cPack3},
    {"Harmonizer", "2.1.0", cPack3},
    {"Vocoder", "1.3.4", cPack3},
    {"Meter", "3.0.2", cPack3},
};

constexpr const char* cDatabaseName = "KestroPlugInCompatDataBase.pidb";
constexpr const char* cDatabaseType = "Kestro Plug-In Compat Database";
// Compared for equality, so a database with a higher number is refused just like one with a lower
// number.
constexpr int32_t cDatabaseVersion = 1;
// This software's version as the storage descriptions pack it: 3.0.0.1.
constexpr int32_t cThisSoftware = 0x03000001;

using UpdateMap = std::map<Cmn_String, LS_PluginUpdateInfo>;
// Keyed by the lower-case module name without extension, while the record keeps the original
// spelling. Two empty maps mean that nothing is loaded yet. Look-ups return pointers into these
// maps; they stay valid because std::map does not move its elements and LoadDatabase changes
// nothing once either map holds a record.
UpdateMap sCriticalUpdates;
UpdateMap sRecommendedUpdates;
// Handed out when a look-up would otherwise end with an empty page.
Cmn_String sDefaultPluginsPage;

// Used both when records are entered and when a module is looked up; lowering only one side would
// make a name such as "DeEsser" impossible to find.
Cmn_String Lowered(const Cmn_String& inText)
{
    Cmn_String lower = inText;
    lower.ToLower();
    return lower;
}

// The records of a stream: four texts each; an incomplete last one is dropped.
void ReadRecords(St_Serial* inStream, UpdateMap& outMap)
{
    // A null stream leaves the map as it is and does not make the load fail.
    if (!inStream)
        return;
    inStream->ResetReadPositions();
    LS_PluginUpdateInfo info;
    // The order of the four reads is the record format. The chain stops at the first text that
    // cannot be read, so only whole records reach the map, and a later record with the same name
    // replaces the earlier one.
    while (inStream->ReadString(info.mFileName) && inStream->ReadString(info.mMinimumVersion) &&
           inStream->ReadString(info.mMessage) && inStream->ReadString(info.mPage))
        outMap[Lowered(info.mFileName)] = info;
}

// False means that both maps are still untouched, so the caller can fill them from the built-in
// tables.
bool LoadExternalDatabase()
{
    Cmn_String folder;
    if (!Cmn_FolderFinder::Get()->FindFolder(folder, eCmn_Folder_Bin, false))
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(folder, eCmn_Folder_Bin)", __FILE__,
                                 __LINE__);
    St_Document database("pidb");
    // The name is appended without a separator, so the folder text has to bring its own closing
    // slash.
    database.SetPath(folder + cDatabaseName);
    if (!database.FileExists() || database.Load(false) != eSTResult_Success)
        return false;
    const St_String* type = database.GetDescription().FindElement<St_String>("File Type");
    const St_Int32* version = database.GetDescription().FindElement<St_Int32>("Version");
    const St_Int32* partial =
        database.GetDescription().FindElement<St_Int32>("Partial Support SW Version");
    // All three elements must be present and fit before a single record is read. The last one acts
    // as the lowest software version that may use the file: 0x03000001 is accepted here,
    // 0x03000002 is refused.
    if (!type || type->mValue != cDatabaseType || !version || version->mValue != cDatabaseVersion ||
        !partial || partial->mValue > cThisSoftware)
        return false;
    Cmn_Trace("Using external PI compat database.\n");
    St_Storage& document = database.GetDocument();
    ReadRecords(document.FindElement<St_Serial>("Critical Updates"), sCriticalUpdates);
    ReadRecords(document.FindElement<St_Serial>("Recommended Updates"), sRecommendedUpdates);
    if (const St_String* page = document.FindElement<St_String>("Default Plug-Ins Page"))
        sDefaultPluginsPage = page->mValue;
    return true;
}

void EnterBuiltIn(const BuiltInUpdate* inBegin, const BuiltInUpdate* inEnd, UpdateMap& outMap)
{
    for (const BuiltInUpdate* infos = inBegin; infos != inEnd; ++infos)
    {
        // Parsed only to check the text; the record stores the text itself and Advise parses it
        // again. An unreadable minimum costs just its own row.
        Cmn_Version version;
        if (!version.SetVersion(infos->mMinimumVersion))
        {
            Cmn_Assert::FailedVerify("version.SetVersion(infos->mMinimumVersion)", __FILE__,
                                     __LINE__);
            continue;
        }
        outMap[Lowered(infos->mFileName)] = {infos->mFileName, infos->mMinimumVersion,
                                             infos->mMessage, cBuiltInPage};
    }
}

void LoadDatabase()
{
    // One filled map is enough to count as loaded, since a database may carry only one kind of
    // advice.
    if (!sCriticalUpdates.empty() || !sRecommendedUpdates.empty())
        return;
    // The built-in tables are entered only when the external file was not accepted, so records of
    // the two sources are never mixed.
    if (LoadExternalDatabase())
        return;
    Cmn_Trace("Using internal PI compat database.\n");
    EnterBuiltIn(std::begin(cBuiltInRecommended), std::end(cBuiltInRecommended),
                 sRecommendedUpdates);
    EnterBuiltIn(std::begin(cBuiltInCritical), std::end(cBuiltInCritical), sCriticalUpdates);
    sDefaultPluginsPage = cBuiltInPage;
}

// The record of the key when the file version lies below its minimum; its page in any case.
const LS_PluginUpdateInfo* Advise(const UpdateMap& inMap, const Cmn_String& inKey,
                                  const Cmn_String& inFileVersion, Cmn_String& outPage)
{
    const auto found = inMap.find(inKey);
    if (found == inMap.end())
        return nullptr;
    const LS_PluginUpdateInfo& record = found->second;
    Cmn_Version file;
    Cmn_Version minimum;
    // Both texts must parse and the comparison is strict: with a minimum of 2.1.0, a file at 2.0.9
    // gets the advice and one at 2.1.0 does not.
    const bool below = file.SetVersion(inFileVersion) &&
                       minimum.SetVersion(record.mMinimumVersion) && file < minimum;
    // Set even when no advice follows, so an up-to-date module still leads to its own page instead
    // of the default one.
    if (!record.mPage.IsEmpty())
        outPage = record.mPage;
    return below ? &record : nullptr;
}
} // namespace

const LS_PluginUpdateInfo* LS_PluginItem::CheckForUpdate(Cmn_String& outProductVersion,
                                                         Cmn_String& outFileVersion,
                                                         Cmn_String& outCompany,
                                                         Cmn_String& outPage, bool& outCritical)
{
    return LookUpPluginUpdate(GetFullPath().c_str(), outProductVersion, outFileVersion, outCompany,
                              outPage, outCritical);
}

// The path needs forward slashes, as the key is cut from the text after the last one. The returned
// record belongs to the maps, so the caller must not delete it.
const LS_PluginUpdateInfo* LS_PluginItem::LookUpPluginUpdate(const char* inPath,
                                                             Cmn_String& outProductVersion,
                                                             Cmn_String& outFileVersion,
                                                             Cmn_String& outCompany,
                                                             Cmn_String& outPage, bool& outCritical)
{
    LoadDatabase();
    outProductVersion.Clear();
    outFileVersion.Clear();
    outCritical = false;
    const LS_PluginUpdateInfo* result = nullptr;
    Cmn_VersionResource resource;
    const Cmn_String path(inPath ? inPath : "");
    const int32_t slash = path.RevFind('/');
    // A module whose version cannot be read never gets advice.
    const bool loaded = resource.Load(path.c_str());
    if (loaded)
    {
        resource.GetInfo("ProductVersion", outProductVersion);
        resource.GetInfo("FileVersion", outFileVersion);
        resource.GetInfo("CompanyName", outCompany);
    }
    // A bare file name without a slash still gets its version texts but no key, and therefore no
    // advice.
    if (loaded && slash >= 0)
    {
        Cmn_String key = Lowered(path.SubString(slash + 1, INT32_MAX));
        // Both extensions are four characters long with the dot, so the enabled and the disabled
        // form share one key: "DeEsser.rvq" is lowered to "deesser.rvq" and cut to "deesser".
        if (key.EndsWith(".rvk", false) || key.EndsWith(".rvq", false))
            key.SetLength(key.GetLength() - 4, ' ');
        // A critical record wins, and the recommended map is asked only when the critical one
        // gives no advice. A CompressorLimiter at 2.0.9 lies below 2.1.0 and ends here with
        // outCritical true.
        if ((result = Advise(sCriticalUpdates, key, outFileVersion, outPage)))
            outCritical = true;
        else
            result = Advise(sRecommendedUpdates, key, outFileVersion, outPage);
    }
    // This has to come after both calls of Advise, because either may set a page while returning
    // null.
    if (outPage.IsEmpty())
        outPage = sDefaultPluginsPage;
    return result;
}
