#pragma once

// Makes the trip log's pictures (":/trips/...") and its sheet design available;
// cheap to call again.
void initTripPictures();
