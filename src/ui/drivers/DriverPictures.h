#pragma once

// Registers the drivers' pictures (a resource of the static UI library).
void initDriverPictures();
