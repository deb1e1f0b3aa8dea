// The stored form of a strip-settings record, as input-channel preset files hold it: seven serial
// elements of the Document storage, each value in its width, little-endian, flags as one byte,
// the fields one after the other in the record's order.
#pragma once

class DM_StripSettings;
class St_Storage;

void DM_WriteStripSettings(const DM_StripSettings& inSettings, St_Storage& outDocument);
// Reads all seven serials into ioSettings; false, with ioSettings as it was, when one is missing,
// has the wrong size or names no strip. The name is taken only when the file holds one.
bool DM_ReadStripSettings(St_Storage& inDocument, DM_StripSettings& ioSettings);
