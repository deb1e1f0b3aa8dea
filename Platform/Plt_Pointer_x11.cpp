/*
 * Keeps the pointer speed and the button order in the current user's registry and, on request,
 * passes them to the display server by running a tool. Both getters go through ReadMouseValue and
 * both setters through WriteMouseValue, so the values share one key and one type. A setter stores
 * first and then runs its tool, and the getters report what is stored, not what the display server
 * uses.
 */
#include "Platform/Plt_Pointer.h"

#include "Platform/Plt_Registry.h"
#include "Platform/Plt_SystemActions.h"

#include <string>

namespace
{
constexpr const char* kMouseKey = "Control Panel\\Mouse";
constexpr const char* kSpeedValue = "MouseSensitivity";
constexpr const char* kSwapValue = "SwapMouseButtons";
constexpr uint32_t kPointerToolBound = 5000;
// xset's acceleration is a factor and a threshold in pixels.
constexpr const char* kAccelerationThreshold = "4";

// True only for a DWORD of full size. On false the callers ignore outValue, which may not hold a
// usable number.
bool ReadMouseValue(const char* inName, uint32_t& outValue)
{
    Plt_Registry::HKey key = Plt_Registry::kNoKey;
    if (Plt_Registry::OpenKey(Plt_Registry::kCurrentUser, kMouseKey, false, key) !=
        Plt_Registry::eStatus_Ok)
        return false;
    uint32_t type = 0, size = sizeof(outValue);
    const bool read = Plt_Registry::QueryValue(key, inName, &type, &outValue, &size) ==
                          Plt_Registry::eStatus_Ok &&
                      type == Plt_Registry::eType_DWord && size == sizeof(outValue);
    Plt_Registry::CloseKey(key);
    return read;
}

bool WriteMouseValue(const char* inName, uint32_t inValue)
{
    Plt_Registry::HKey key = Plt_Registry::kNoKey;
    if (Plt_Registry::CreateKey(Plt_Registry::kCurrentUser, kMouseKey, true, key, nullptr) !=
        Plt_Registry::eStatus_Ok)
        return false;
    const bool written = Plt_Registry::SetValue(key, inName, Plt_Registry::eType_DWord, &inValue,
                                                sizeof(inValue)) == Plt_Registry::eStatus_Ok;
    Plt_Registry::CloseKey(key);
    return written;
}
} // namespace

int32_t Plt_GetPointerSpeed()
{
    uint32_t speed = 0;
    // The comparison is unsigned, so a stored 0xFFFFFFFF counts as above 20 and gives the default,
    // not -1.
    if (!ReadMouseValue(kSpeedValue, speed) || speed < kPlt_PointerSpeedMinimum ||
        speed > kPlt_PointerSpeedMaximum)
        return kPlt_PointerSpeedDefault;
    return static_cast<int32_t>(speed);
}

bool Plt_SetPointerSpeed(int32_t inSpeed, bool inApply)
{
    if (inSpeed < kPlt_PointerSpeedMinimum || inSpeed > kPlt_PointerSpeedMaximum)
        return false;
    const bool stored = WriteMouseValue(kSpeedValue, static_cast<uint32_t>(inSpeed));
    if (!inApply)
        return stored;
    // The default speed moves the pointer as far as the hand: a factor of 1.
    const std::string factor =
        std::to_string(inSpeed) + "/" + std::to_string(kPlt_PointerSpeedDefault);
    // The tool call stands before stored so that it runs even when the registry write failed; the
    // result is true only if both succeeded. Speed 20 passes "20/10", twice the default factor,
    // and speed 5 passes "5/10", half of it.
    return Plt_GetSystemActions().RunTool({"xset", "m", factor, kAccelerationThreshold},
                                          kPointerToolBound) &&
           stored;
}

bool Plt_GetPointerButtonsSwapped()
{
    uint32_t swapped = 0;
    return ReadMouseValue(kSwapValue, swapped) && swapped != 0;
}

bool Plt_SetPointerButtonsSwapped(bool inSwapped, bool inApply)
{
    const bool stored = WriteMouseValue(kSwapValue, inSwapped ? 1 : 0);
    if (!inApply)
        return stored;
    // Both orders are written out in full, so false actively restores 1 2 3. Swapping exchanges
    // buttons 1 and 3 and leaves 2 in place.
    return Plt_GetSystemActions().RunTool(
               {"xmodmap", "-e", inSwapped ? "pointer = 3 2 1" : "pointer = 1 2 3"},
               kPointerToolBound) &&
           stored;
}
