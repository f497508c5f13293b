#pragma once

#include "send/send_view_model.h"
