#pragma once
#include "game/util/extension.h"
