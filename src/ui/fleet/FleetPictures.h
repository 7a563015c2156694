#pragma once

// Makes the fleet pictures (":/fleet/...") available; cheap to call again.
void initFleetPictures();
