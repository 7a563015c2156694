#include "TripPictures.h"

#include <QtGlobal>

// Resources compiled into a static library have to be registered by hand.
static bool registerTripPictures()
{
    Q_INIT_RESOURCE(trips);
    Q_INIT_RESOURCE(trip_reports);
    return true;
}

void initTripPictures()
{
    static const bool registered = registerTripPictures();
    Q_UNUSED(registered);
}
