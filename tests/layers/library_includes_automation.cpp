// Must not compile: the remote control of the in-memory windows is for tests and tools only.
#include "platform/windows/headless/automation.h"
