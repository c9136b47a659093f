#pragma once

#include "Lib/B/Two.h"
#include "Lib/Front.h"
