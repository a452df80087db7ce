/*
 * Records an animation by opening a stepper on the named effect and advancing it in stages. After
 * each stage it takes a picture of the window or the named page, shrunk, as a GIF frame. Graphics
 * are closed on every path once the stepper has opened. Window frames then go through
 * SharePalette, and all frames go to the GIF writer with the last picture's size.
 */
#include "tools/snapshot/animation.h"

#include <memory>
#include <vector>

#include <tavlo/graphics.h>
#include "testing/inspect.h"
#include "tools/gif/colours.h"
#include "tools/gif/gif.h"
#include "tools/snapshot/pictures.h"
#include "tools/snapshot/run.h"

namespace tavlo::snapshot {

namespace {

// The picture the frames show, as it is now, with its size.
struct Picture {
  gif::Frame frame;
  int width = 0;
  int height = 0;
};

Picture TakePicture(const Arguments& arguments) {
  if (arguments.page) {
    const inspect::IndexedPicture page =
        Shrink(inspect::PagePicture(*arguments.page), arguments.shrink);
    return Picture{PageFrame(page), page.width, page.height};
  }
  const inspect::RgbPicture window = Shrink(inspect::WindowPicture(), arguments.shrink);
  return Picture{gif::IndexColours(window.pixels), window.width, window.height};
}

}  // namespace

Outcome RecordAnimation(const Arguments& arguments) {
  const std::unique_ptr<Stepper> stepper = OpenStepper(*arguments.effect);
  if (!stepper) return Outcome::kNoWindow;
  std::vector<gif::Frame> frames;
  int width = 0;
  int height = 0;
  for (int i = 0; i < arguments.frames; ++i) {
    // The first Advance runs the start steps and each later one runs `every` more, so frame i
    // comes after steps + i * every steps in all: with steps 10 and every 5, frames follow steps
    // 10, 15 and 20.
    if (stepper->Advance(i == 0 ? arguments.steps : arguments.every) != RunOutcome::kShown) {
      CloseGraphics();
      return Outcome::kNotShown;
    }
    Picture picture = TakePicture(arguments);
    // Each picture overwrites the size, so the writer gets the last frame's width and height.
    width = picture.width;
    height = picture.height;
    frames.push_back(std::move(picture.frame));
  }
  CloseGraphics();
  // Pages keep their own indices and colour tables, as the PNG of a page does.
  if (!arguments.page) gif::SharePalette(frames);
  return gif::WriteAnimation(arguments.out, width, height, frames, arguments.delay)
             ? Outcome::kWritten
             : Outcome::kNotWritten;
}

}  // namespace tavlo::snapshot
