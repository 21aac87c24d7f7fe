#include "controls/foundation/OleControl.h"

ZEL_DEFINE_CLASS(TCustomHSOleControl, TWinControl, {})
