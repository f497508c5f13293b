#include "presentation/routes/app_router.h"
