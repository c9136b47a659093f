#pragma once

#include "Top/Top.h"
