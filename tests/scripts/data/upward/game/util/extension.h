#pragma once
#include "game/localize/language.h"
#include "tests/support/temp_dir.h"
