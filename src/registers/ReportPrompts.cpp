#include "registers/ReportPrompts.h"

ReportPrompts::~ReportPrompts() = default;
