#pragma once

#include "Lib/A/One.h"
