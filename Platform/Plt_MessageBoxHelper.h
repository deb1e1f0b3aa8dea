// The exit codes of the message-box helper program beside the button indexes it answers with.
#pragma once

// Closed without a button, or ended by its program.
constexpr int kPlt_MsgBoxNoButton = 255;
// The box could not be shown at all (a stale display, say): the caller answers as if headless.
constexpr int kPlt_MsgBoxNotShown = 254;
