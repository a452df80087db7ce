#pragma once

namespace tavlo::snapshot {

// How writing a picture or an animation ended.
enum class Outcome {
  kWritten,
  kNoWindow,    // the window did not open; LastResult() says why
  kNotShown,    // the window never showed a frame's page
  kNotWritten,  // the file could not be written
};

}  // namespace tavlo::snapshot
