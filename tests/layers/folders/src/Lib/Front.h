#pragma once

#include "Lib/A/One.h"
#include "Lib/B/Two.h"
