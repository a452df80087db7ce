#pragma once

// Look-ups for the platform's own use (device contexts): unlike PenOf and the rest they tell an
// unknown handle from a default record.

#include <optional>

#include "platform/objects/objects.h"
#include "platform/objects/value_objects.h"

namespace tavlo::platform::internal {

// A pen value's record; false, with `out` untouched, for anything else.
inline bool ReadPen(PenHandle handle, PenRecord& out) { return values::DecodePen(handle.id, out); }

// A pattern brush's record from the table, its 64 colours included; false, with `out` untouched,
// for an unknown handle.
bool ReadTableBrush(BrushHandle handle, BrushRecord& out);

// A brush's record: a value's without its pattern (`out.pattern` stays as it was), a table
// brush's with it. False, with `out` untouched, for an unknown handle.
inline bool ReadBrush(BrushHandle handle, BrushRecord& out) {
  return values::IsValue(handle.id) ? values::DecodeBrush(handle.id, out)
                                    : ReadTableBrush(handle, out);
}

std::optional<FontRecord> FindFont(FontHandle handle);
std::optional<RegionRecord> FindRegion(RegionHandle handle);

}  // namespace tavlo::platform::internal
