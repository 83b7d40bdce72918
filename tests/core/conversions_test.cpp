#include "core/conversions.h"
