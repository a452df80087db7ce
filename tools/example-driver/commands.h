#pragma once

// The driver's commands, one a line, each answered with one line: "ok" and what it found, or
// "error" and why. Each command finishes before the next is read.
//
//   window TITLE             waits until the window TITLE is shown; ok WIDTH HEIGHT
//   hold                     stops the example at its next KeyWaiting or NextKey
//   step [N]                 holds the example, lets it run N frames (1 unless told) and stops
//                            it again
//   release                  lets the example run freely
//   picture PATH             the window, once it shows all that was drawn (.png, else PPM)
//   page N PATH              page N (0 to 3) through its colour table (.png, else PPM)
//   indices N PATH           page N's palette indices (PGM)
//   gif PATH K EVERY DELAY SHRINK
//                            K pictures of the window EVERY frames apart, shown DELAY
//                            hundredths of a second each, every SHRINK-th pixel; needs a hold
//   key VK [shift] [control] [alt]
//                            a key-down of virtual key VK (a system key-down with alt)
//   char CODE                a character message
//   close                    the close box
//   mouse KIND X Y [FLAGS] [TURN]
//                            a mouse message at (X, Y); KIND is move, left-down, left-up,
//                            right-down, right-up, middle-down, middle-up or wheel; FLAGS is
//                            none or names joined by "+" (left, right, middle, shift, control);
//                            TURN is a wheel's turn. Answered once the mouse hook has had it.

#include <string>

namespace tavlo::driver {

std::string RunCommand(const std::string& line);

}  // namespace tavlo::driver
