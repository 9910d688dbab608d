// The tables that the course compiler generates. Read them through rkCourse.h.
#pragma once

#include "Vorna/Course/rkCourse.h"

namespace rk::course_data {

// Indexed by id; entry 0 is empty.
extern SArea g_areas[kAreaCount];  ///< Only the sections are counted yet.
extern const SStage kStages[kStageCount];
extern const SRamp kRamps[kRampCount];

}  // namespace rk::course_data
