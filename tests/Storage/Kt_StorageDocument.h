// A document with content of every kind, shared by the document tests and the save-loop peer.
#pragma once

#include "Storage/St_Document.h"

namespace KtSt
{
// Fills the document with a Description and a Document of every fragment kind; inVariant changes
// a few values, inStrips sets the size.
void FillDocument(St_Document& outDocument, int32_t inVariant, uint32_t inStrips);
} // namespace KtSt
