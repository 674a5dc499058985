// SPDX-License-Identifier: MIT
// City files of every hard kind, as bytes: each opened in the page and given to the console
// programs. read says whether the program reads it; length and result, where given, are
// what its report and result.txt must say, written out here.

const text = (s) => Buffer.from(s, 'latin1');
const lines = (points) => text(points.map(([x, y]) => `${x}, ${y}\n`).join(''));

// The start value 1e200 in fixed notation: the exact value of the double, just below 10^200.
const START_VALUE =
  '99999999999999996973312221251036165947450327545502362648241750950346848435554075534196338404706251868027512415973' +
  '882408182135734368278484639385041047239877871023591066789981811181813306167128854888448.000000';

// Twenty cities on a 5 by 4 grid, out of order: many tours of the same length.
const GRID = lines([[0, 3], [4, 3], [1, 3], [0, 2], [1, 1], [1, 0], [2, 0], [4, 0], [1, 2], [2, 3], [2, 2], [4, 1],
                    [3, 3], [4, 2], [3, 2], [2, 1], [3, 1], [0, 0], [3, 0], [0, 1]]);

// Twenty cities within a few units in the last place of (1, 1), and one far off.
const CLUSTER = lines([[1, 1], ...Array.from({ length: 18 }, (_, k) => [
  ['1', '1.0000000000000002', '1.0000000000000004', '1.0000000000000007'][k % 4],
  ['1.0000000000000009', '1', '1.0000000000000002', '1.0000000000000004', '1.0000000000000007'][k % 5]]), [1000, -3]]);

// Twenty spots on a circle of radius 1e300 and a point near its middle: lengths near the
// largest double.
const HUGE = lines(Array.from({ length: 20 }, (_, k) =>
  [`${Math.round(1000 * Math.cos(k * 0.9))}e297`, `${Math.round(1000 * Math.sin(k * 0.9))}e297`]));

export const CITY_FILES = [
  { name: 'the sample', bytes: text('12.5, 40\n3, 7.25\n-8, 15\n20, -4.5\n0, 0\n-15.75, -10\n7, 22\n30, 18\n-4, -20\n16, 5\n'),
    read: true, length: '176.856519', result: '0\n7\n9\n3\n8\n5\n4\n1\n2\n6\n' },
  { name: 'the unit square', bytes: text('0, 0\n1, 0\n0, 1\n1, 1\n'), read: true, length: '4.000000',
    result: '0\n1\n3\n2\n' },
  { name: 'one city: the start value', bytes: text('3.5, -2\n'), read: true, length: START_VALUE, result: '0\n' },
  { name: 'an empty file: one city at 0, 0', bytes: text(''), read: true, length: START_VALUE, result: '0\n' },
  { name: 'ties: twenty cities on a grid', bytes: GRID, read: true, length: '20.000000',
    result: '0\n2\n8\n4\n15\n10\n9\n12\n1\n13\n14\n16\n11\n7\n18\n6\n5\n17\n19\n3\n' },
  { name: 'twenty cities on one spot', bytes: lines(Array.from({ length: 20 }, () => [2.5, -1])), read: true,
    length: '0.000000' },
  { name: 'a cluster below the last unit and one far city', bytes: CLUSTER, read: true },
  { name: 'coordinates from 1e-300 to 1e300',
    bytes: lines([[0, 0], ['1e-300', '2e-300'], ['1e300', '1e-300'], ['-1e150', '1e300'], ['3e-200', '-1e100'], ['1e300', '1e300']]),
    read: true },
  { name: 'lengths near the largest double', bytes: HUGE, read: true },
  { name: 'subnormal coordinates',
    bytes: lines([['4.9e-324', '0'], ['1e-310', '2e-310'], ['-3e-320', '1e-315'], ['2.2250738585072e-308', '-1e-323'], [0, 0]]),
    read: true },
  { name: 'a length that overflows to infinity', bytes: text('0, 0\n1e308, 0\n-1e308, 0\n'), read: true, length: 'inf',
    result: '0\n1\n2\n' },
  { name: 'a coordinate beyond the double range: not a number', bytes: text('0, 0\n1e400, 0\n1e400, 5\n'), read: true,
    length: 'nan', result: '0\n2\n1\n' },
  { name: 'an infinite coordinate among finite ones', bytes: text('0, 0\n-1e999, 3\n4, 4\n1, -2\n'), read: true },
  { name: 'CR LF line ends', bytes: text('0, 0\r\n3, 0\r\n0, 4\r\n'), read: true, length: '12.000000', result: '0\n1\n2\n' },
  { name: 'a byte-order mark', bytes: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), text('0, 0\n3, 0\n0, 4\n')]), read: true,
    length: '12.000000' },
  { name: 'a Ctrl-Z ends the text', bytes: text('0, 0\n1, 0\n0, 1\n1, 1\n\x1a99, 99\n'), read: true, length: '4.000000' },
  { name: 'no blanks, records across lines', bytes: text('0,0 3,\n0\n\n0,4'), read: true, length: '12.000000' },
  { name: 'a file that ends after a comma', bytes: text('0, 0\n3, 4\n6,'), read: true },
  { name: 'more than twenty records: the first twenty', bytes: lines(Array.from({ length: 26 }, (_, k) => [k * 3 % 17, k * 5 % 11])),
    read: true },
  { name: 'halfway digits and a number of 900 digits',
    bytes: text(`1.00000000000000011102230246251565404236316680908203125, 0\n0, ${'9'.repeat(900)}e-898\n2, 2\n`), read: true },
  { name: 'twenty cities in convex position',
    bytes: text('251.339, 274.064\n294.291, 757.675\n802.678, 337.087\n341.736, 773.881\n336.099, 772.135\n' +
                '849.69, 407.365\n126.416, 658.317\n89.056, 593.779\n798.109, 330.777\n338.41, 223.743\n' +
                '848.397, 681.251\n895.068, 488.388\n176.464, 367.273\n477.743, 799.428\n693.078, 762.325\n' +
                '545.361, 201.613\n798.484, 331.29\n799.274, 332.374\n595.443, 789.933\n759.151, 284.078\n'),
    read: true, length: '2197.559753' },
  { name: 'malformed: a heading line', bytes: text('x, y\n0, 0\n1, 1\n'), read: false },
  { name: 'malformed: numbers separated by a blank', bytes: text('1 2\n3 4\n'), read: false },
  { name: 'malformed: a blank before the comma', bytes: text('0 , 0\n'), read: false },
  { name: 'malformed: inf is no number', bytes: text('0, 0\ninf, 1\n'), read: false },
  { name: 'malformed: a semicolon', bytes: text('0; 0\n'), read: false },
  { name: 'malformed: bytes that are no text', bytes: Buffer.from([0x30, 0x2c, 0x20, 0x30, 0x0a, 0xff, 0xfe, 0x00]), read: false },
];
