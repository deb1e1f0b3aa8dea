// Hooks for the property system's own tests and benchmarks; never called by the product.
#pragma once

namespace DM_PropertyTestSupport
{
// Forgets every property of every list, switches the preview mode to off without touching a value
// and clears the notifier, the counter, the callback and the register-as-previewable byte, as at
// the start of a process. Properties of an earlier case may be gone; nothing of theirs is touched.
void ResetProcessState();
} // namespace DM_PropertyTestSupport
