#pragma once

#include "framework/HelpTopic.h"

// The help page of the vehicle editor.
HelpTopic autoparcoHelp();
