#pragma once
// The builders of net's published-property tables over plain data members.

#include "framework/core/PublishedFields.h"

namespace NetProp = PropField;
