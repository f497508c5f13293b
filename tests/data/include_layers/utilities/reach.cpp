#include "format.h"
#include "send/send_view_model.h"
