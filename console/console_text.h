// SPDX-License-Identifier: MIT
// Texts on the console that both programs write the same way: a GBK format filled in, the
// key prompt, and a message kept on a console that would close.
#pragma once

// "按任意键继续...": press any key to continue (GBK, code page 936)
constexpr const char TEXT_PRESS_ANY_KEY[] = "\xb0\xb4\xc8\xce\xd2\xe2\xbc\xfc\xbc\xcc\xd0\xf8...";

// Prints a format whose text is GBK, as console_write does, formatted whole first.
void console_format(const char* gbk_format, ...);

// How the message before the key prompt ended: within its line, or with a line end.
enum class message_end { within_line, line_end };

// Where the console closes when the program ends, the key prompt on a line of its own and a
// key awaited, so that the message before it can be read; elsewhere a message within its
// line gets a line end where it stands on a console, and nothing else.
void keep_message_readable(message_end end);
