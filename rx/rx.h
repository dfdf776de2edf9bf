#pragma once

// The whole reactive streams layer. Prefer the narrower headers in widely included files.
#include "rx/composite_disposable.h"
#include "rx/disposable.h"
#include "rx/from_async.h"
#include "rx/main_thread_scheduler.h"
#include "rx/observable.h"
#include "rx/observer.h"
#include "rx/reactive_property.h"
#include "rx/subject.h"
#include "rx/time_streams.h"
#include "rx/unit.h"
