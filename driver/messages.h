// The console texts of a run, as the GBK (code page 936) bytes they are written in.
// Each stands beside its text; the escapes keep this file plain UTF-8 for every compiler.
#pragma once

// "读取文件失败": reading the city file failed
constexpr const char TEXT_READ_FAILED[] = "\xb6\xc1\xc8\xa1\xce\xc4\xbc\xfe\xca\xa7\xb0\xdc";

// "开始穷举,请等待...": starting the exhaustive search, please wait
constexpr const char TEXT_START[] = "\xbf\xaa\xca\xbc\xc7\xee\xbe\xd9,\xc7\xeb\xb5\xc8\xb4\xfd...";

// "\n用时%.0lf秒!\n": time taken: so many seconds
constexpr const char TEXT_ELAPSED[] = "\n\xd3\xc3\xca\xb1%.0lf\xc3\xeb!\n";

// "\n用时小于1秒!\n": time taken: less than one second
constexpr const char TEXT_ELAPSED_UNDER_ONE[] = "\n\xd3\xc3\xca\xb1\xd0\xa1\xd3\xda" "1\xc3\xeb!\n";

// "\n最短行程%s\n": shortest trip length, as length_as_printed gives it
constexpr const char TEXT_LENGTH[] = "\n\xd7\xee\xb6\xcc\xd0\xd0\xb3\xcc%s\n";

// "最佳访问序列:\n": best visiting order
constexpr const char TEXT_ORDER[] = "\xd7\xee\xbc\xd1\xb7\xc3\xce\xca\xd0\xf2\xc1\xd0:\n";

// "%02d\n": one city index
constexpr const char TEXT_CITY[] = "%02d\n";

// "无法写入结果文件 result.txt\n": the result file cannot be written (on standard error)
constexpr const char TEXT_RESULT_NOT_WRITTEN[] =
    "\xce\xde\xb7\xa8\xd0\xb4\xc8\xeb\xbd\xe1\xb9\xfb\xce\xc4\xbc\xfe result.txt\n";
