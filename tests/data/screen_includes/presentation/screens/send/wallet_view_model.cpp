#include "home_view_model.h"
