#pragma once

#include "framework/HelpTopic.h"

// The help page of the driver editor.
HelpTopic anagraficaHelp();
