#include "presentation/screens/home/home_view_model.h"
#include "presentation/screens/send/send_view_model.h"
