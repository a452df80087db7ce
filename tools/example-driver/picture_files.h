#pragma once

// The driver's pictures as files: binary PPM (RGB) and PGM (palette indices), which a test reads
// in a few lines, PNG for the gallery, and animated GIF.

#include <span>
#include <string>
#include <vector>

#include "testing/inspect.h"
#include "tools/gif/gif.h"

namespace tavlo::driver {

// Writes an RGB picture as a PNG when `path` ends in ".png", otherwise as a binary PPM. False
// when the picture is empty or the file cannot be written.
bool WriteRgbFile(const std::string& path, const inspect::RgbPicture& picture);
// Writes a page's indices (8 bits a pixel or fewer) as a binary PGM, one byte a pixel.
bool WriteIndexFile(const std::string& path, const inspect::IndexedPicture& page);
// A page's pixels through its own colour table.
inspect::RgbPicture PageColors(const inspect::IndexedPicture& page);
// Every `factor`-th pixel of every `factor`-th row.
inspect::RgbPicture Shrink(const inspect::RgbPicture& picture, int factor);

}  // namespace tavlo::driver
