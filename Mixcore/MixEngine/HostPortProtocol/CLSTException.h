// The mix engine's internal error: thrown after an internal assertion reported a broken invariant
// (of the host-port FIFOs, say). It carries nothing; the report says what broke.
#pragma once

class CLSTException
{
};
