// SPDX-License-Identifier: MIT
// The page's words, in Chinese and in English, and the program's phrases in English; the
// language the page speaks now. The program's own texts come from the program, in Chinese
// as the console shows them; in English the phrases of the report are put into words here.
'use strict';

const MAX_CITIES = 20;

// What is wrong where the program's reader stopped, in each language: the kind of the stop
// (city_text.js finds it) and the character there.
const STOP_WHY = {
  zh: {
    letter: (c) => `“${c}” 不是数字: 程序只读数字, 如 12.5, -3, 2e5`,
    wide_comma: () => '“，” 是全角逗号: 程序只读半角逗号 “,”',
    separator: (c) => `数字后面要紧跟一个逗号 “,”, 这里却是 ${c}`,
    blank_before_comma: () => '逗号前不能有空白',
    number_wanted: (c) => `这里应是一个数字, 却是 ${c}`,
    not_text: (c) => `有一个不是文字的字节 (${c})`,
    blank: '空格', tab: '制表符',
  },
  en: {
    letter: (c) => `“${c}” is no number: the program reads only numbers such as 12.5, -3 or 2e5`,
    wide_comma: () => '“，” is a full-width comma: the program reads only “,”',
    separator: (c) => `a number must be followed right away by a comma “,”, not by ${c}`,
    blank_before_comma: () => 'no blank may stand before the comma',
    number_wanted: (c) => `a number belongs here, not ${c}`,
    not_text: (c) => `a byte that is no text (${c})`,
    blank: 'a blank', tab: 'a tab',
  },
};

function stop_words(stop) {
  const why = STOP_WHY[language];
  const shown = stop.character === ' ' ? why.blank : stop.character === '\t' ? why.tab : `“${stop.character}”`;
  const said = why[stop.kind](stop.kind === 'letter' ? stop.character : shown);
  return language === 'zh' ? `第 ${stop.line} 行第 ${stop.column} 个字符: ${said}` : `line ${stop.line}, character ${stop.column}: ${said}`;
}

const WORDS = {
  zh: {
    title: '最短行程 · shortest_tour',
    capacity: (n) => `最多 ${MAX_CITIES} 个城市 · 已有 ${n} 个`,
    language: 'English',
    cities: '城市',
    plane: '城市平面',
    how_mouse: '点击平面添加城市 (第一个是起点), 拖动城市移动它, 右键点击城市 (或选中后按 Delete) 删除它.',
    how_touch: '轻点平面添加城市 (第一个是起点), 按住城市拖动它, 长按城市删除它; 滑动可滚动页面.',
    keys: '键盘: 方向键移动光标或所选城市 (加 Shift 移动十格), Enter 在光标处添加城市, PageDown / PageUp 选下一个 / 上一个城市, Esc 取消选择, Delete 删除所选城市; Ctrl+Z 撤销, Ctrl+Shift+Z 或 Ctrl+Y 重做.',
    fit: '适合视图',
    remove: '删除所选城市',
    clear: '清空',
    undo: '撤销',
    redo: '重做',
    random: '随机城市',
    random_count: '随机城市的个数 (1 到 20)',
    file: 'citys.txt (每行一个城市: x, y)',
    open: '打开 citys.txt…',
    save_cities: '保存 citys.txt',
    answer: '结果',
    save_result: '保存 result.txt',
    save_picture: '保存 tour.svg',
    save_png: '保存 tour.png',
    console: '控制台 (shortest_tour 显示的内容)',
    full: `已有 ${MAX_CITIES} 个城市: 程序最多读取 ${MAX_CITIES} 个, 这次点击没有添加城市.`,
    refused: ({ name, stop }) => `读取文件失败: ${name} — 程序读不了这个文件${stop ? ' (' + stop_words(stop) + ')' : ''}, 城市保持原样.`,
    opened: (name) => `已打开 ${name}.`,
    unreadable_text: (stop) => `程序读不了这段文本 (读取文件失败)${stop ? ': ' + stop_words(stop) : ''}. 改正它, 或清空后重新点击.`,
    blank: '还没有城市: 点击平面添加起点. (空的 citys.txt, 程序读作 (0, 0) 处的一个城市.)',
    outside: '有城市在视图之外: 点 “适合视图” 看到全部.',
    not_finite: '有城市的坐标不是有限的数, 平面上画不出来.',
    too_fine: '这些坐标离 0 太远, 这个比例下分不清: 点 “适合视图”.',
    large: '文件太大, 这里只显示它的开头, 不能在这里编辑; 程序读的是整个文件.',
    ignored: ({ line }) => `第 ${line} 行起的内容不读: 程序只读前 ${MAX_CITIES} 个城市.`,
    offer: (form) => `看起来是${form}. 程序只读 “x, y” 格式; 可以改写成下面这样的行 (保存的就是改写后的文本):`,
    offer_forms: { tab: '用制表符分隔的两列 (如表格软件复制的)', semicolon: '用分号分隔的两列', wide_comma: '用全角逗号分隔的两列', blank: '用空格分隔的两列', heading: '带标题行的两列' },
    offer_take: '改写为 x, y 行',
    few_none: '没有城市: 程序把空文件读作 (0, 0) 处的一个城市. 只有一个城市时没有可比较的行程, 所以长度是搜索的初始值 1e200.',
    few_one: '只有一个城市: 没有可比较的行程, 所以长度是搜索的初始值 1e200.',
    link: '本页地址保存着这些城市: 复制地址即可分享.',
    link_too_large: '文件太大, 本页地址里放不下; 地址不保存这些城市.',
    chosen: ({ k, c }) => `已选中城市 ${String(k).padStart(2, '0')}: ${coordinate_text(c.x)}, ${coordinate_text(c.y)}`,
    cursor: (c) => `光标: ${coordinate_text(c.x)}, ${coordinate_text(c.y)}`,
    removed: (k) => `已删除城市 ${String(k).padStart(2, '0')}.`,
    nothing_to_undo: '没有可撤销的操作.',
    nothing_to_redo: '没有可重做的操作.',
    order: '访问顺序: ',
    timing: (page, search) => `网页内作答用时 ${page} 毫秒 (其中搜索 ${search} 毫秒).`,
    working: '正在计算…',
    failed: (why) => `无法运行程序: ${why}`,
    picture_alt: 'tour_picture 画的行程图',
    walk_kind: '行程: ',
    walk_closed: '闭合回路 (回到起点)',
    walk_open: '开放路径 (不回起点)',
    walk_to: '到指定终点的路径',
    walk_start: '起点: ',
    walk_end: '终点: ',
    walk_named: ({ kind, start, end }) => kind === 'closed' ? `从 ${city_number(start)} 出发的闭合回路`
      : kind === 'open' ? `从 ${city_number(start)} 出发的开放路径` : `从 ${city_number(start)} 到 ${city_number(end)} 的路径`,
    walk_note: (w) => `这是库的搜索找到的${words().walk_named(w)}. 下面的控制台和 “保存 result.txt” 是程序自己的答案: 从 00 出发的闭合回路.`,
    walk_picture_alt: (w) => `${words().walk_named(w)}的图, 按 tour_picture 的画法`,
    walk_failed: '内存不够: 库的搜索找不到这条路径.',
  },
  en: {
    title: 'Shortest tour · shortest_tour',
    capacity: (n) => `At most ${MAX_CITIES} cities · ${n} so far`,
    language: '中文',
    cities: 'Cities',
    plane: 'The plane of cities',
    how_mouse: 'Click the plane to add a city (the first is the start), drag a city to move it, right-click a city (or select it and press Delete) to remove it.',
    how_touch: 'Tap the plane to add a city (the first is the start), hold a city and drag it to move it, press a city long to remove it; swipe to scroll the page.',
    keys: 'Keys: the arrows move the cursor or the selected city (with Shift ten steps), Enter adds a city at the cursor, Page Down / Page Up select the next / previous city, Esc lets go of it, Delete removes it; Ctrl+Z undoes, Ctrl+Shift+Z or Ctrl+Y redoes.',
    fit: 'Fit the cities',
    remove: 'Remove the selected city',
    clear: 'Clear',
    undo: 'Undo',
    redo: 'Redo',
    random: 'Random cities',
    random_count: 'How many random cities (1 to 20)',
    file: 'citys.txt (one city a line: x, y)',
    open: 'Open citys.txt…',
    save_cities: 'Save citys.txt',
    answer: 'The answer',
    save_result: 'Save result.txt',
    save_picture: 'Save tour.svg',
    save_png: 'Save tour.png',
    console: 'Console (what shortest_tour shows)',
    full: `${MAX_CITIES} cities already: the program reads at most ${MAX_CITIES}, so this click adds none.`,
    refused: ({ name, stop }) => `Reading the file failed: ${name} — the program cannot read it${stop ? ' (' + stop_words(stop) + ')' : ''}; the cities stay as they were.`,
    opened: (name) => `Opened ${name}.`,
    unreadable_text: (stop) => `The program cannot read this text (reading the file failed)${stop ? ': ' + stop_words(stop) : ''}. Correct it, or clear it and click again.`,
    blank: 'No cities yet: click the plane to add the start. (An empty citys.txt, which the program reads as one city at 0, 0.)',
    outside: 'Some cities lie outside the view: press “Fit the cities” to see them all.',
    not_finite: 'A city has a coordinate that is not a finite number; the plane cannot show it.',
    too_fine: 'These coordinates lie too far from 0 to tell apart at this scale: press “Fit the cities”.',
    large: 'The file is too large to show whole or to edit here: this is its beginning; the program reads all of it.',
    ignored: ({ line }) => `From line ${line} on, nothing is read: the program reads the first ${MAX_CITIES} cities only.`,
    offer: (form) => `This looks like ${form}. The program reads only “x, y” lines; it can be written as the lines below (what is saved is the text as written then):`,
    offer_forms: { tab: 'two columns separated by tabs (as a spreadsheet copies them)', semicolon: 'two columns separated by semicolons', wide_comma: 'two columns separated by full-width commas', blank: 'two columns separated by blanks', heading: 'two columns under a heading line' },
    offer_take: 'Write as x, y lines',
    few_none: 'No cities: the program reads an empty file as one city at 0, 0. With one city there is no tour to compare, so the length is the start value of the search, 1e200.',
    few_one: 'One city only: there is no tour to compare, so the length is the start value of the search, 1e200.',
    link: 'The address of this page holds these cities: copy it to share them.',
    link_too_large: 'The file is too large for the address of the page; the address does not hold these cities.',
    chosen: ({ k, c }) => `City ${String(k).padStart(2, '0')} selected: ${coordinate_text(c.x)}, ${coordinate_text(c.y)}`,
    cursor: (c) => `Cursor: ${coordinate_text(c.x)}, ${coordinate_text(c.y)}`,
    removed: (k) => `City ${String(k).padStart(2, '0')} removed.`,
    nothing_to_undo: 'Nothing to undo.',
    nothing_to_redo: 'Nothing to redo.',
    order: 'Visiting order: ',
    timing: (page, search) => `Answered on the page in ${page} ms (the search ${search} ms).`,
    working: 'Working…',
    failed: (why) => `The program cannot run: ${why}`,
    picture_alt: 'The tour as tour_picture draws it',
    walk_kind: 'Walk: ',
    walk_closed: 'Closed tour (back to the start)',
    walk_open: 'Open path (ends anywhere)',
    walk_to: 'Path to a chosen end',
    walk_start: 'Start: ',
    walk_end: 'End: ',
    walk_named: ({ kind, start, end }) => kind === 'closed' ? `the closed tour from ${city_number(start)}`
      : kind === 'open' ? `the open path from ${city_number(start)}` : `the path from ${city_number(start)} to ${city_number(end)}`,
    walk_note: (w) => `This is ${words().walk_named(w)}, as the library's search finds it. The console below and “Save result.txt” are the program's own answer: the closed tour from 00.`,
    walk_picture_alt: (w) => `The picture of ${words().walk_named(w)}, drawn as tour_picture draws`,
    walk_failed: 'Not enough memory: the library\'s search cannot find this walk.',
  },
};

// The program's phrases in English, as the README puts them; numbers stay as printed.
const PHRASES = [
  [/开始穷举,请等待\.\.\./g, 'Starting the exhaustive search, please wait...'],
  [/用时小于1秒!/g, 'Time taken: less than 1 second!'],
  [/用时1秒!/g, 'Time taken: 1 second!'],
  [/用时(\d+)秒!/g, 'Time taken: $1 seconds!'],
  [/最短行程/g, 'Shortest trip length '],
  [/最佳访问序列:/g, 'Best visiting order:'],
  [/读取文件失败/g, 'Reading the file failed'],
  [/无法画图: citys\.txt 中城市 (\d+) 的坐标不是有限的数/g,
   'Cannot draw: city $1 of citys.txt has a coordinate that is not a finite number'],
];

// The language the page speaks: 'zh' or 'en'.
let language = 'zh';

function words() {
  return WORDS[language];
}

function translated(text) {
  if (language === 'zh')
    return text;
  return PHRASES.reduce((t, [phrase, english]) => t.replace(phrase, english), text);
}

// The page's fixed words in its language, then everything that says something in words.
function render_words() {
  document.documentElement.lang = language === 'zh' ? 'zh-CN' : 'en';
  for (const element of document.querySelectorAll('[data-text]'))
    element.textContent = words()[element.dataset.text];
  // The other language's name, in that language.
  $('language').textContent = words().language;
  $('language').lang = language === 'zh' ? 'en' : 'zh-CN';
  $('plane').setAttribute('aria-label', words().plane);
  $('random-count').setAttribute('aria-label', words().random_count);
  render_hint();
  render_status();
  render_answer();
  render_timing();
  render_offer();
  render_link_note();
}
