// Text in the four built-in faces at a few sizes, styles and directions; a key ends it.

#include <cstdio>

#include "examples/text/text_example.h"

int main() { return tavlo::examples::RunTextExample(stderr); }
