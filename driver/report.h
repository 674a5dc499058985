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

// Where the console closes when the program ends, the key prompt on a line of its own and a
// key awaited, so that the message before it can be read; elsewhere nothing.
void keep_message_readable();
