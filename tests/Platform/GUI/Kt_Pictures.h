// Pictures for drawing tests: a bitmap compared with a small character drawing (one character
// per pixel, each character standing for one colour), or with a golden PNG file kept in the
// source tree (KESTRO_UPDATE_GOLDEN=1 rewrites the golden files instead of comparing).
#pragma once

#include "Platform/GUI/Plt_Bitmap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Kt
{
// The pixels as characters, one string per row; a pixel whose colour is not in the legend
// shows as '?'. Alpha bytes are ignored.
std::vector<std::string> Picture(const Plt_Bitmap& inBitmap,
                                 const std::map<char, Plt_Colour>& inLegend);

testing::AssertionResult MatchesGolden(const Plt_Bitmap& inBitmap, const std::string& inName);
} // namespace Kt
