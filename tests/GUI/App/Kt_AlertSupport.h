// What the tests of the GUI's alerts share: the bytes of a request as the recording writer keeps
// them, a shell that records the Options panes it is asked to show, and a device status of the
// hardware monitor built from its two words.
#pragma once

#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Messages/DM_StatusProperties.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KtGUI
{
using Bytes = std::vector<uint8_t>;

inline Bytes RequestBytes(const DM_ClientRequest& inRequest)
{
    const auto* data = reinterpret_cast<const uint8_t*>(inRequest.Data());
    return Bytes(data, data + inRequest.Size());
}
// The request that sets the property to the value.
template <class T> Bytes RequestBytes(const DM_PropertyBase& inProperty, const T& inValue)
{
    return RequestBytes(DM_ClientRequest::Set(inProperty.GetPropertyID(), inValue));
}

// Installed for its lifetime; "7 with page" for pane 7 shown with the switch to the Options page.
class PaneShell : public GUI_Shell
{
public:
    PaneShell() { GUI_Shell::Install(this); }
    ~PaneShell() override { GUI_Shell::Install(nullptr); }
    void ShowOptionsPane(int32_t inPane, bool inSwitch) override
    {
        panes.push_back(std::to_string(inPane) + (inSwitch ? " with page" : ""));
    }
    std::vector<std::string> panes;
};

// The monitor's state and sensor words over the status's first eight bytes, as the data model
// stores them.
inline SModuleStateInformation DeviceStatus(uint32_t inState, uint32_t inSensors)
{
    SModuleStateInformation status;
    const uint32_t words[2] = {inState, inSensors};
    std::memcpy(static_cast<void*>(&status), words, sizeof words);
    return status;
}
} // namespace KtGUI
