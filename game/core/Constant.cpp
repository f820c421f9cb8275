#include "game/core/Constant.h"
