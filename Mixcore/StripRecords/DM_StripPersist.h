// Strip persistence: every channel strip writes its settings into one storage, one serial record
// per class level of the strip ("Strip", "AudioStrip", ...), and reads them back in one of five
// modes. Show files keep one such storage per strip; copy, paste, presets and the stereo/mono
// conversions reuse the records.
#pragma once

#include <cstdint>

class DM_Strip;
class St_Storage;
struct DM_MatrixSend;
struct DM_StripLoadContext;

enum EStripReadMode : int32_t
{
    // A whole strip into a strip of the same form.
    eStripReadMode_Same = 0,
    // A stereo record into a mono strip: pans centred.
    eStripReadMode_StereoToMono = 1,
    // A second mono record into the right side of a stereo strip: only its left patches, as the
    // strip's right ones.
    eStripReadMode_MergeRight = 2,
    // The left or right half of a stereo record into a mono strip: name "-L"/"-R", pans hard.
    eStripReadMode_LeftHalf = 3,
    eStripReadMode_RightHalf = 4,
};

// What the records read and change of the console beyond the strip. The data model's console
// installs itself; without one the select buttons count as in mode 0, no mains are linked, the
// matrix sources are in option 0 and every graphic EQ is in use.
class DM_IF_StripPersistConsole
{
public:
    virtual int32_t GetSelectButtonMode() const = 0;
    // The link flag of mains strip 0..2.
    virtual bool GetMainsLink(int32_t inIndex) const = 0;
    virtual void RequestMainsLink(int32_t inIndex, bool inLinked) = 0;
    // Sets the flag under which matrix sends are restored; answers the flag's previous value.
    virtual bool ExchangeMatrixSendRestore(bool inRestoring) = 0;
    // The console's source option of the matrices (or of the ZK mixes).
    virtual int32_t GetMatrixSourceOption(bool inZK) const = 0;
    virtual int32_t GetNumberGEQsInUse() const = 0;

    static DM_IF_StripPersistConsole* sConsole;

protected:
    ~DM_IF_StripPersistConsole() = default;
};

class DM_StripPersist
{
public:
    // Writes every record of the strip's class chain into the storage, replacing what they held.
    static void Write(const DM_Strip& inStrip, St_Storage& outStorage);
    // Applies the records found in the storage through the members' request paths. A record or
    // field that is missing leaves its members as they are (the explicit mute becomes true).
    static void Read(DM_Strip& inOutStrip, St_Storage& inStorage, int32_t inMode,
                     DM_StripLoadContext& inOutContext);
    // Copies one matrix (or ZK) send onto another: its five properties (on, level, pan, source,
    // solo) each requested on the target with the source's current value, so that the target's
    // behaviours run as for a client's request.
    static void CopyMatrixSend(const DM_MatrixSend& inSource, DM_MatrixSend& outTarget);
};
