/*
 * Writes one PNG. OpenAndRun opens the effect's window and runs its steps; then the window picture
 * as RGB, or the named page indexed with its depth and palette, is shrunk and handed to the PNG
 * writer.
 */
#include "tools/snapshot/still.h"

#include <tavlo/graphics.h>
#include "testing/inspect.h"
#include "tools/png/png.h"
#include "tools/snapshot/pictures.h"
#include "tools/snapshot/run.h"

namespace tavlo::snapshot {

namespace {

bool WritePicture(const Arguments& arguments) {
  if (arguments.page) {
    const inspect::IndexedPicture page =
        Shrink(inspect::PagePicture(*arguments.page), arguments.shrink);
    return png::WriteIndexed(arguments.out, page.width, page.height, page.bits_per_pixel, page.rows,
                             page.palette);
  }
  const inspect::RgbPicture window = Shrink(inspect::WindowPicture(), arguments.shrink);
  return png::WriteRgb(arguments.out, window.width, window.height, window.pixels);
}

}  // namespace

Outcome WriteStill(const Arguments& arguments) {
  switch (OpenAndRun(*arguments.effect, arguments.steps)) {
    case RunOutcome::kShown:
      break;
    // Unlike kNotShown and success, kNoWindow returns without calling CloseGraphics.
    case RunOutcome::kNoWindow:
      return Outcome::kNoWindow;
    case RunOutcome::kNotShown:
      CloseGraphics();
      return Outcome::kNotShown;
  }
  // Graphics close only once the picture has been taken and written, whether or not the write
  // succeeded.
  const bool written = WritePicture(arguments);
  CloseGraphics();
  return written ? Outcome::kWritten : Outcome::kNotWritten;
}

}  // namespace tavlo::snapshot
