// SPDX-License-Identifier: MIT
// The console texts of tour_picture, as the GBK (code page 936) bytes they are written in.
// Each stands beside its text; the escapes keep this file plain UTF-8 for every compiler.
#pragma once

// "已画出行程: tour.svg (%d 个城市, 最短行程%s)\n": the tour is drawn, so many cities, the length
constexpr const char TEXT_PICTURE_WRITTEN[] =
    "\xd2\xd1\xbb\xad\xb3\xf6\xd0\xd0\xb3\xcc: tour.svg (%d \xb8\xf6\xb3\xc7\xca\xd0, \xd7\xee\xb6\xcc\xd0\xd0\xb3\xcc%s)\n";

// "读取文件失败: citys.txt\n": reading citys.txt failed
constexpr const char TEXT_PICTURE_NO_CITIES[] = "\xb6\xc1\xc8\xa1\xce\xc4\xbc\xfe\xca\xa7\xb0\xdc: citys.txt\n";

// "无法画图: citys.txt 中城市 %02d 的坐标不是有限的数\n": cannot draw, a coordinate is not finite
constexpr const char TEXT_PICTURE_NOT_FINITE[] =
    "\xce\xde\xb7\xa8\xbb\xad\xcd\xbc: citys.txt \xd6\xd0\xb3\xc7\xca\xd0 %02d "
    "\xb5\xc4\xd7\xf8\xb1\xea\xb2\xbb\xca\xc7\xd3\xd0\xcf\xde\xb5\xc4\xca\xfd\n";

// "读取文件失败: result.txt\n": reading result.txt failed
constexpr const char TEXT_PICTURE_NO_RESULT[] = "\xb6\xc1\xc8\xa1\xce\xc4\xbc\xfe\xca\xa7\xb0\xdc: result.txt\n";

// "result.txt 第 %d 行不是城市编号\n": line N of result.txt is not a city number
constexpr const char TEXT_PICTURE_NOT_A_CITY[] =
    "result.txt \xb5\xda %d \xd0\xd0\xb2\xbb\xca\xc7\xb3\xc7\xca\xd0\xb1\xe0\xba\xc5\n";

// "result.txt 第 %d 行: 城市 %02d 出现了两次\n": line N, city NN comes twice
constexpr const char TEXT_PICTURE_TWICE[] =
    "result.txt \xb5\xda %d \xd0\xd0: \xb3\xc7\xca\xd0 %02d \xb3\xf6\xcf\xd6\xc1\xcb\xc1\xbd\xb4\xce\n";

// "result.txt 第 %d 行: citys.txt 中没有城市 %02d\n": line N, citys.txt has no city NN
constexpr const char TEXT_PICTURE_UNKNOWN_CITY[] =
    "result.txt \xb5\xda %d \xd0\xd0: citys.txt \xd6\xd0\xc3\xbb\xd3\xd0\xb3\xc7\xca\xd0 %02d\n";

// "result.txt 第 1 行应为 0: 行程从城市 00 出发\n": line 1 must be 0, the tour starts at city 00
constexpr const char TEXT_PICTURE_NOT_FROM_START[] =
    "result.txt \xb5\xda 1 \xd0\xd0\xd3\xa6\xce\xaa 0: \xd0\xd0\xb3\xcc\xb4\xd3\xb3\xc7\xca\xd0 00 \xb3\xf6\xb7\xa2\n";

// "result.txt 有 %d 个城市, citys.txt 有 %d 个\n": result.txt has N cities, citys.txt has M
constexpr const char TEXT_PICTURE_WRONG_COUNT[] =
    "result.txt \xd3\xd0 %d \xb8\xf6\xb3\xc7\xca\xd0, citys.txt \xd3\xd0 %d \xb8\xf6\n";

// "result.txt 不是 citys.txt 的最短行程, 请重新运行 shortest_tour\n": result.txt is not the
// shortest tour of citys.txt (it is left from another one), run shortest_tour again
constexpr const char TEXT_PICTURE_NOT_THE_ANSWER[] =
    "result.txt \xb2\xbb\xca\xc7 citys.txt \xb5\xc4\xd7\xee\xb6\xcc\xd0\xd0\xb3\xcc, "
    "\xc7\xeb\xd6\xd8\xd0\xc2\xd4\xcb\xd0\xd0 shortest_tour\n";

// "无法写入 tour.svg\n": tour.svg cannot be written
constexpr const char TEXT_PICTURE_NOT_WRITTEN[] = "\xce\xde\xb7\xa8\xd0\xb4\xc8\xeb tour.svg\n";
