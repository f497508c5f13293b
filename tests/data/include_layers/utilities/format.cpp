#include "utilities/format.h"
#include "my_app.h"
