// SPDX-License-Identifier: MIT
// The texts shortest_tour prints, as the literal bytes the user's console gets: GBK where
// output is redirected or the terminal speaks GBK, UTF-8 on other terminals and on wine's
// console as the terminal receives it. Written out here, never taken from the program's
// own constants, so that a test compares the program with what the user must see.
#pragma once

#include <string>

namespace gbk {

// 开始穷举,请等待...: starting the exhaustive search, please wait
const std::string START = "\xbf\xaa\xca\xbc\xc7\xee\xbe\xd9,\xc7\xeb\xb5\xc8\xb4\xfd...";
// \n用时小于1秒!\n: time taken, less than 1 second
const std::string UNDER_ONE_SECOND = "\n\xd3\xc3\xca\xb1\xd0\xa1\xd3\xda" "1\xc3\xeb!\n";
// \n用时1秒!\n: time taken, 1 second
const std::string ONE_SECOND = "\n\xd3\xc3\xca\xb1" "1\xc3\xeb!\n";
// \n用时12秒!\n: time taken, 12 seconds
const std::string TWELVE_SECONDS = "\n\xd3\xc3\xca\xb1" "12\xc3\xeb!\n";
// \n最短行程: shortest trip length
const std::string LENGTH = "\n\xd7\xee\xb6\xcc\xd0\xd0\xb3\xcc";
// 最佳访问序列:\n: best visiting order
const std::string ORDER = "\xd7\xee\xbc\xd1\xb7\xc3\xce\xca\xd0\xf2\xc1\xd0:\n";
// 按任意键继续...: press any key to continue
const std::string PROMPT = "\xb0\xb4\xc8\xce\xd2\xe2\xbc\xfc\xbc\xcc\xd0\xf8...";
// 读取文件失败: reading the file failed
const std::string READ_FAILED = "\xb6\xc1\xc8\xa1\xce\xc4\xbc\xfe\xca\xa7\xb0\xdc";
// 无法写入结果文件 result.txt\n: the result file cannot be written
const std::string RESULT_NOT_WRITTEN = "\xce\xde\xb7\xa8\xd0\xb4\xc8\xeb\xbd\xe1\xb9\xfb\xce\xc4\xbc\xfe result.txt\n";

}  // namespace gbk

namespace utf8 {

// 开始穷举,请等待...
const std::string START = "\xe5\xbc\x80\xe5\xa7\x8b\xe7\xa9\xb7\xe4\xb8\xbe,\xe8\xaf\xb7\xe7\xad\x89\xe5\xbe\x85...";
// 用时小于1秒!
const std::string UNDER_ONE_SECOND = "\xe7\x94\xa8\xe6\x97\xb6\xe5\xb0\x8f\xe4\xba\x8e" "1\xe7\xa7\x92!";
// 用时1秒!
const std::string ONE_SECOND = "\xe7\x94\xa8\xe6\x97\xb6" "1\xe7\xa7\x92!";
// 用时: time taken, how the timing line begins
const std::string ELAPSED = "\xe7\x94\xa8\xe6\x97\xb6";
// 最短行程: shortest trip length
const std::string LENGTH = "\xe6\x9c\x80\xe7\x9f\xad\xe8\xa1\x8c\xe7\xa8\x8b";
// 最佳访问序列:
const std::string ORDER = "\xe6\x9c\x80\xe4\xbd\xb3\xe8\xae\xbf\xe9\x97\xae\xe5\xba\x8f\xe5\x88\x97:";
// 按任意键继续...
const std::string PROMPT = "\xe6\x8c\x89\xe4\xbb\xbb\xe6\x84\x8f\xe9\x94\xae\xe7\xbb\xa7\xe7\xbb\xad...";
// 读取文件失败
const std::string READ_FAILED = "\xe8\xaf\xbb\xe5\x8f\x96\xe6\x96\x87\xe4\xbb\xb6\xe5\xa4\xb1\xe8\xb4\xa5";

}  // namespace utf8

// The report of a run as the program writes it, "\n" line ends and all: the start message,
// the timing line, the length, the heading, one line a city (order as "00\n01\n..."), the
// key prompt. In GBK, with the timing line as the program words it (UNDER_ONE_SECOND...).
inline std::string gbk_report(const std::string& elapsed, const std::string& length, const std::string& order)
{
    return gbk::START + elapsed + gbk::LENGTH + length + "\n" + gbk::ORDER + order + gbk::PROMPT;
}

// The same in UTF-8, for a run within a second or one that crossed a second boundary.
inline std::string utf8_report(bool one_second, const std::string& length, const std::string& order)
{
    return utf8::START + "\n" + (one_second ? utf8::ONE_SECOND : utf8::UNDER_ONE_SECOND) + "\n\n" + utf8::LENGTH +
           length + "\n" + utf8::ORDER + "\n" + order + utf8::PROMPT;
}

// A text with each line end as CR LF: as a terminal receives it, whose output processing
// turns LF into CR LF, and as a Windows program writes it in text mode.
inline std::string with_crlf(const std::string& text)
{
    std::string received;
    for (char c : text)
        received += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return received;
}

// Of the report of a run within one second and that of a run that crossed a second
// boundary, the one the output is; the first where it is neither, for a test to show how
// the output differs from it.
inline const std::string& either_second(const std::string& output, const std::string& under_one,
                                        const std::string& one_second)
{
    return output == one_second ? one_second : under_one;
}
