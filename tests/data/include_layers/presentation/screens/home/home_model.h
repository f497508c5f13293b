#pragma once

#include "utilities/format.h"
