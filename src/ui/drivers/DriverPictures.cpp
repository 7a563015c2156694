/*
 * Registers the drivers' picture resources on the first call only; later calls do nothing.
 */
#include "DriverPictures.h"

#include <QtGlobal>

static bool registerDriverPictures()
{
    Q_INIT_RESOURCE(drivers);
    return true;
}

void initDriverPictures()
{
    static const bool registered = registerDriverPictures();
    Q_UNUSED(registered);
}
