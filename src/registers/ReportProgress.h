#pragma once

#include "registers/RunProgress.h"

// The progress window of a report routine is the one every run over persons shows.
using ReportProgress = RunProgress;
