#include "framework/events/ARTargetEvents.h"
