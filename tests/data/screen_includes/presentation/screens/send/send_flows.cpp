#include "presentation/screens/home/home_view_model.h"
