// The snapshot parts of the show document (DM_ShowDocumentSnapshots.cpp).
#pragma once

#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentParts.h"

#include <functional>

// "Snapshot Selection Set 3" and "Last Recalled Snapshot".
void DM_WriteSnapshotSelection(DM_ServerConsole& inConsole, St_Storage& outDocument);
void DM_WriteLastRecalled(DM_ServerConsole& inConsole, St_Storage& outDocument);
// "Snapshot List Compressed": the snapshots whose change serial moved since the document's last
// save are compressed again. inKeepGoing (the snapshots prepared so far) is asked after every
// fifth recompressed one; false gives up, and so does this.
bool DM_WriteSnapshotList(DM_ServerConsole& inConsole, LS_ShowFile& ioDocument,
                          const std::function<bool(uint32_t)>& inKeepGoing);
// "Preview State" and "Offline XFade v2.8" while a preview is on; "Preview State" removed
// otherwise.
void DM_WritePreviewState(DM_ServerConsole& inConsole, St_Storage& outDocument);

// An empty snapshot list, nothing selected.
void DM_ClearSnapshotList(DM_ServerConsole& ioConsole);
// The snapshot list (each record on the whole console as its base), its selection, and the maps
// and the chase list made again.
void DM_ReadSnapshots(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                      DM_LoadContext& ioContext);
void DM_ReadLastRecalled(DM_ServerConsole& ioConsole, const St_Storage& inDocument);
// While a preview is on: the previewed state applied to the preview values, and their glides.
void DM_ReadPreviewState(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                         DM_LoadContext& ioContext);
