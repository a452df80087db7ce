// The message numbers and mouse flags of the public header are the window system's own: a hook
// receives the window system's messages unchanged and reads them with the public names.

#include <tavlo/graphics.h>

#include "platform/base/messages.h"

namespace tavlo {
namespace {

namespace pf = platform;

static_assert(MessageCreate == pf::kMsgCreate);
static_assert(MessageDestroy == pf::kMsgDestroy);
static_assert(MessageMouseMove == pf::kMsgMouseMove);
static_assert(MessageLeftButtonDown == pf::kMsgLeftButtonDown);
static_assert(MessageLeftButtonUp == pf::kMsgLeftButtonUp);
static_assert(MessageRightButtonDown == pf::kMsgRightButtonDown);
static_assert(MessageRightButtonUp == pf::kMsgRightButtonUp);
static_assert(MessageMiddleButtonDown == pf::kMsgMiddleButtonDown);
static_assert(MessageMiddleButtonUp == pf::kMsgMiddleButtonUp);
static_assert(MessageMouseWheel == pf::kMsgMouseWheel);

static_assert(MouseLeftButton == pf::kMouseLeftButton);
static_assert(MouseRightButton == pf::kMouseRightButton);
static_assert(MouseMiddleButton == pf::kMouseMiddleButton);
static_assert(MouseShift == pf::kMouseShift);
static_assert(MouseControl == pf::kMouseControl);

// What the window systems pack, the public helpers unpack: the ends of the 16-bit ranges too.
static_assert(MouseX(pf::PackMousePosition(-32768, 32767)) == -32768);
static_assert(MouseY(pf::PackMousePosition(-32768, 32767)) == 32767);
static_assert(MouseX(pf::PackMousePosition(639, -1)) == 639);
static_assert(MouseY(pf::PackMousePosition(639, -1)) == -1);
static_assert(MouseWheelDelta(pf::PackWheel(-pf::kWheelNotch, pf::kMouseShift)) == -120);
static_assert(MouseButtons(pf::PackWheel(-pf::kWheelNotch, pf::kMouseShift)) == MouseShift);

}  // namespace
}  // namespace tavlo
