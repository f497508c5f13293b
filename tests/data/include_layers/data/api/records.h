#include "presentation/screens/home/home_model.h"
#include "presentation/screens/home/home_view_model.h"
