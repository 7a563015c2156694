#pragma once

#include "framework/HelpTopic.h"

// The help page of the trip editor.
HelpTopic serviziHelp();
