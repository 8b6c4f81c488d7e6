#include "banking/DirectPayPrompts.h"

DirectPayPrompts::~DirectPayPrompts() = default;

DirectPayPrompts::Progress::~Progress() = default;
