// SPDX-License-Identifier: MIT
// The search for a label's place: rings of candidates round what it names, and of the free
// ones the best by distance, by nearness to where it would like to be and by what it
// crosses, its leader kept off everything else.
#include "picture/label_place.h"

#include <cmath>

namespace {

// Advances as a share of the font size: a digit or letter, a blank, a Chinese character.
// DejaVu Sans, the widest of the usual sans-serif fonts, draws a digit 0.64 wide.
constexpr double LETTER = 0.65;
constexpr double BLANK = 0.35;
constexpr double WIDE = 1.0;
// How far ink may reach above and below the baseline, as a share of the font size.
constexpr double ASCENT = 0.95;
constexpr double DESCENT = 0.25;

bool overlaps_an_anchor(const box& b, const label_text* texts, int count)
{
    for (int k = 0; k < count; ++k) {
        if (overlap(b, texts[k].anchor))
            return true;
    }
    return false;
}

// The block's texts one under the other, their left edges on the block's, or their right
// edges where the block stands left of what it names.
void stack(const label_text* texts, int count, const box& block, bool right_aligned, box* boxes)
{
    double top = block.top;
    for (int k = 0; k < count; ++k) {
        const text_size& size = texts[k].size;
        double left = right_aligned ? block.right - size.width : block.left;
        boxes[k] = {left, top, left + size.width, top + size.ascent + size.descent};
        top = boxes[k].bottom + GAP;
    }
}

// How many things the leaders to the texts in these boxes run through, but for their own
// texts and what lies over an anchor: on a spot of several cities, every leader starts on
// all their dots.
int leader_faults(const board& picture, const label_text* texts, int count, const box* boxes)
{
    int faults = 0;
    for (int k = 0; k < count; ++k) {
        segment leader = leader_line(texts[k].anchor, boxes[k]);
        for (int j = 0; j < picture.taken_count; ++j) {
            const box& t = picture.taken[j];
            faults += crosses(leader, t) && !overlaps_an_anchor(t, texts, count);
        }
        for (int j = 0; j < count; ++j)
            faults += j != k && crosses(leader, boxes[j]);
    }
    return faults;
}

}  // namespace

double text_width(const char* text, double size)
{
    double width = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == ' ')
            width += BLANK;
        else if (*c < 0x80)
            width += LETTER;
        else if (*c >= 0xc0)  // the lead byte of a character beyond ASCII
            width += WIDE;
    }
    return width * size;
}

text_size measure(const char* text, double size)
{
    return {text_width(text, size), ASCENT * size, DESCENT * size};
}

bool overlap(const box& a, const box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Liang and Barsky's clipping: the part of the segment inside each pair of edges, as a
// share of its way from a to b, narrowed edge by edge; it crosses if some part is left.
bool crosses(const segment& s, const box& b)
{
    double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    double p[4] = {-dx, dx, -dy, dy};
    double q[4] = {s.a.x - b.left, b.right - s.a.x, s.a.y - b.top, b.bottom - s.a.y};
    double enter = 0, leave = 1;
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        double r = q[k] / p[k];
        if (p[k] < 0)
            enter = std::fmax(enter, r);
        else
            leave = std::fmin(leave, r);
        if (enter > leave)
            return false;
    }
    return true;
}

bool board::free(const box& b) const
{
    if (b.left < EDGE || b.top < EDGE || b.right > width - EDGE || b.bottom > height - EDGE)
        return false;
    for (int k = 0; k < taken_count; ++k) {
        const box& t = taken[k];
        if (b.left < t.right + GAP && t.left < b.right + GAP && b.top < t.bottom + GAP && t.top < b.bottom + GAP)
            return false;
    }
    return true;
}

int board::crossings(const box& b) const
{
    int count = 0;
    for (int k = 0; k < line_count; ++k)
        count += crosses(lines[k], b);
    return count;
}

int board::leaders_through(const box& b) const
{
    int count = 0;
    for (int k = 0; k < leader_count; ++k)
        count += crosses(leaders[k], b);
    return count;
}

segment leader_line(const box& anchor, const box& label)
{
    spot from = middle(anchor);
    spot to = {std::fmin(std::fmax(from.x, label.left), label.right), std::fmin(std::fmax(from.y, label.top), label.bottom)};
    double dx = to.x - from.x, dy = to.y - from.y, apart = length_of(dx, dy);
    double reach = (anchor.right - anchor.left) / 2 + 1;
    return {{from.x + dx / apart * reach, from.y + dy / apart * reach}, {to.x - dx / apart, to.y - dy / apart}};
}

text_block block_of(const label_text* texts, int count)
{
    text_block block = {texts[0].anchor, 0, 0};
    for (int k = 0; k < count; ++k) {
        const box& a = texts[k].anchor;
        block.around = {std::fmin(block.around.left, a.left), std::fmin(block.around.top, a.top),
                        std::fmax(block.around.right, a.right), std::fmax(block.around.bottom, a.bottom)};
        block.width = std::fmax(block.width, texts[k].size.width);
        block.height += texts[k].size.ascent + texts[k].size.descent;
    }
    block.height += (count - 1) * GAP;
    return block;
}

bool place_labels(board& picture, const label_text* texts, int count, spot ideal, label_place* placed)
{
    const text_block block = block_of(texts, count);
    const box& around = block.around;
    const double width = block.width, height = block.height;
    const double nearest = count > 1 ? FAN : GAP;
    const double farthest = picture.width + picture.height;
    // What a crossing leader costs: more than any score of a place without one.
    const double crossed = 2 * farthest + CROSSING * MAX_CITIES;
    double best_score = INFINITY;
    box best = {};
    double best_distance = 0;
    box boxes[MAX_CITIES];
    for (double d = nearest; d <= farthest && d <= best_score; d += GAP + d / 16) {
        box ring = {around.left - d, around.top - d, around.right + d, around.bottom + d};
        // Candidates every few pixels along each side, fewer per pixel on far rings.
        double step = 3 + d / 8;
        box sides[4][2] = {
            // from, to: the candidate's box at each end of the side
            {{ring.right, ring.top - height, ring.right + width, ring.top},
             {ring.right, ring.bottom, ring.right + width, ring.bottom + height}},
            {{ring.left - width, ring.top - height, ring.left, ring.top},
             {ring.left - width, ring.bottom, ring.left, ring.bottom + height}},
            {{ring.left - width, ring.top - height, ring.left, ring.top},
             {ring.right, ring.top - height, ring.right + width, ring.top}},
            {{ring.left - width, ring.bottom, ring.left, ring.bottom + height},
             {ring.right, ring.bottom, ring.right + width, ring.bottom + height}},
        };
        bool led = count > 1 || d > LEADER_AFTER;
        for (const auto& side : sides) {
            double run = length_of(side[1].left - side[0].left, side[1].top - side[0].top);
            int steps = int(run / step) + 1;
            for (int k = 0; k <= steps; ++k) {
                double t = double(k) / steps;
                double left = side[0].left + (side[1].left - side[0].left) * t;
                double top = side[0].top + (side[1].top - side[0].top) * t;
                box candidate = {left, top, left + width, top + height};
                if (!picture.free(candidate))
                    continue;
                spot c = middle(candidate);
                double score = d + length_of(c.x - ideal.x, c.y - ideal.y) / 8 + CROSSING * picture.crossings(candidate);
                if (score >= best_score)
                    continue;
                int faults = picture.leaders_through(candidate);
                if (led) {
                    stack(texts, count, candidate, count > 1 && c.x < middle(around).x, boxes);
                    faults += leader_faults(picture, texts, count, boxes);
                }
                score += crossed * faults;
                if (score >= best_score)
                    continue;
                best_score = score;
                best = candidate;
                best_distance = d;
            }
        }
    }
    bool found = best_score < INFINITY;
    if (!found) {
        // Nowhere free: the layout starts again with more room, or, out of attempts,
        // draws it where it would have liked to be.
        best = {ideal.x - width / 2, ideal.y - height / 2, ideal.x + width / 2, ideal.y + height / 2};
        best_distance = 0;
    }
    bool right_aligned = count > 1 && middle(best).x < middle(around).x;
    stack(texts, count, best, right_aligned, boxes);
    for (int k = 0; k < count; ++k) {
        picture.take(boxes[k]);
        placed[k].at = {right_aligned ? boxes[k].right : boxes[k].left, boxes[k].top + texts[k].size.ascent};
        placed[k].ends_at = right_aligned;
        placed[k].leader = found && (count > 1 || best_distance > LEADER_AFTER);
        if (placed[k].leader) {
            segment leader = leader_line(texts[k].anchor, boxes[k]);
            placed[k].leader_from = leader.a;
            placed[k].leader_to = leader.b;
            picture.leaders[picture.leader_count++] = leader;
        }
    }
    return found;
}
