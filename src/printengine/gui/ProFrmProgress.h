#pragma once

// Printing and PDF export show the shared progress window while they run.
void InstallPrintProgressWindow();
