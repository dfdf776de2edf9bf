#pragma once
#include "engine/ui/canvas.h"
