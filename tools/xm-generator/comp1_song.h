// "comp-1", the About box's music: a short cheerful loop in C major whose
// instruments are synthesised here, sample by sample.
#pragma once

#include "xm_writer.h"

xm::Module composeComp1();
