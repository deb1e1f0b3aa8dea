// The stereo links of the A-Net stage output pairs, worked out from who feeds the outputs: a card
// with its link setting on links each pair of its outputs that one stereo strip's two sides, or a
// strip and its linked partner, feed. The second card of a double-width A-Net output follows the
// first card's link setting.
#pragma once

class DM_SharedConsole;

// Requests the new pair links and card links and says in the run log how many pairs are linked.
void DM_RefreshOutputPairLinks(DM_SharedConsole& inConsole);
