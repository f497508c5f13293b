#include "format.h"
#include "../my_app.h"
