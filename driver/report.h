// The console report of one run.
#pragma once

// Prints a format whose text is GBK, as console_write does.
void report(const char* gbk_format, ...);

// The timing line for the elapsed time in whole seconds.
void report_elapsed(double seconds);

// The shortest length and the visiting order of the best tour.
void report_best_tour();
