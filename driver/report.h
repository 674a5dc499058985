// The console report of one run.
#pragma once

// Prints a format whose text is GBK, as console_write does.
void report(const char* gbk_format, ...);

// The timing line for the elapsed time in whole seconds.
void report_elapsed(double seconds);

// The shortest length and the visiting order of the best tour.
void report_best_tour();

// A length as "%lf" prints it in the report: one that is not a number without its sign bit,
// which processors set differently, so it reads "nan" on every machine.
double printable_length(double length);
