/*
 * Asks getItInstance for a SendViewModel and drops the result.
 */
#include "presentation/screens/send/send_view_model.h"

void openSend()
{
    getItInstance()
        .get<SendViewModel>();
}
