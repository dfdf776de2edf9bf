#pragma once
#include "engine/core/node.h"
