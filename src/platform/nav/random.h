#pragma once
// The seeded random source lives with the core now; kept here for the code that
// includes it from navigation.
#include "platform/core/random.h"
