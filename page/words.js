// SPDX-License-Identifier: MIT
// The page's words, in Chinese and in English, and the program's phrases in English; the
// language the page speaks now. The program's own texts come from the program, in Chinese
// as the console shows them; in English the phrases of the report are put into words here.
'use strict';

const MAX_CITIES = 20;

const WORDS = {
  zh: {
    title: '最短行程 · shortest_tour',
    capacity: (n) => `最多 ${MAX_CITIES} 个城市 · 已有 ${n} 个`,
    language: 'English',
    cities: '城市',
    how: '点击平面添加城市 (第一个是起点), 拖动城市移动它, 右键点击城市 (或选中后按 Delete) 删除它.',
    fit: '适合视图',
    remove: '删除所选城市',
    clear: '清空',
    file: 'citys.txt (每行一个城市: x, y)',
    open: '打开 citys.txt…',
    save_cities: '保存 citys.txt',
    answer: '结果',
    save_result: '保存 result.txt',
    save_picture: '保存 tour.svg',
    console: '控制台 (shortest_tour 显示的内容)',
    full: `已有 ${MAX_CITIES} 个城市: 程序最多读取 ${MAX_CITIES} 个, 这次点击没有添加城市.`,
    refused: (name) => `读取文件失败: ${name} — 程序读不了这个文件, 城市保持原样.`,
    opened: (name) => `已打开 ${name}.`,
    unreadable_text: '程序读不了这段文本 (读取文件失败): 改正它, 或清空后重新点击.',
    blank: '还没有城市: 点击平面添加起点. (空的 citys.txt, 程序读作 (0, 0) 处的一个城市.)',
    outside: '有城市在视图之外: 点 “适合视图” 看到全部.',
    not_finite: '有城市的坐标不是有限的数, 平面上画不出来.',
    large: '文件太大, 这里只显示它的开头, 不能在这里编辑; 程序读的是整个文件.',
    order: '访问顺序: ',
    timing: (page, search) => `网页内作答用时 ${page} 毫秒 (其中搜索 ${search} 毫秒).`,
    working: '正在计算…',
    failed: (why) => `无法运行程序: ${why}`,
    picture_alt: 'tour_picture 画的行程图',
  },
  en: {
    title: 'Shortest tour · shortest_tour',
    capacity: (n) => `At most ${MAX_CITIES} cities · ${n} so far`,
    language: '中文',
    cities: 'Cities',
    how: 'Click the plane to add a city (the first is the start), drag a city to move it, right-click a city (or select it and press Delete) to remove it.',
    fit: 'Fit the cities',
    remove: 'Remove the selected city',
    clear: 'Clear',
    file: 'citys.txt (one city a line: x, y)',
    open: 'Open citys.txt…',
    save_cities: 'Save citys.txt',
    answer: 'The answer',
    save_result: 'Save result.txt',
    save_picture: 'Save tour.svg',
    console: 'Console (what shortest_tour shows)',
    full: `${MAX_CITIES} cities already: the program reads at most ${MAX_CITIES}, so this click adds none.`,
    refused: (name) => `Reading the file failed: ${name} — the program cannot read it; the cities stay as they were.`,
    opened: (name) => `Opened ${name}.`,
    unreadable_text: 'The program cannot read this text (reading the file failed): correct it, or clear it and click again.',
    blank: 'No cities yet: click the plane to add the start. (An empty citys.txt, which the program reads as one city at 0, 0.)',
    outside: 'Some cities lie outside the view: press “Fit the cities” to see them all.',
    not_finite: 'A city has a coordinate that is not a finite number; the plane cannot show it.',
    large: 'The file is too large to show whole or to edit here: this is its beginning; the program reads all of it.',
    order: 'Visiting order: ',
    timing: (page, search) => `Answered on the page in ${page} ms (the search ${search} ms).`,
    working: 'Working…',
    failed: (why) => `The program cannot run: ${why}`,
    picture_alt: 'The tour as tour_picture draws it',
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
  $('language').textContent = words().language;
  render_status();
  render_answer();
  render_timing();
}
