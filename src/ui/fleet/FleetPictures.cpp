#include "FleetPictures.h"

#include <QtGlobal>

// Resources compiled into a static library have to be registered by hand.
static bool registerFleetPictures()
{
    Q_INIT_RESOURCE(fleet);
    return true;
}

void initFleetPictures()
{
    static const bool registered = registerFleetPictures();
    Q_UNUSED(registered);
}
