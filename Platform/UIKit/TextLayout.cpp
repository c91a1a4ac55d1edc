/*
 * Turns an attributed string into positioned lines of glyphs. Builder first works out each
 * character's font, colour and advance, splits the text into paragraphs at "\n", then breaks each
 * paragraph greedily into lines up to the line limit, where the last allowed line is clipped or
 * ellipsized. TextLayout::make then gives each line its height, top and baseline from its glyphs'
 * fonts and its paragraph style, and finally its alignment offset, which needs the widest line
 * when the width is infinite. Builder keeps the paragraphs found in build, and its per-line style
 * and alignment lookups work only after build has run.
 */
#include "Platform/UIKit/TextLayout.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr char32_t kEllipsis = 0x2026;
// Tolerance, so a line whose width equals the limit up to rounding still fits.
constexpr double kSlack = 1e-6;

// Characters a line can break after; they never force a break themselves and are left out of a
// line's width when trailing. "\n" is not among them: it ends a paragraph.
bool isSpace(char32_t character) { return character == ' ' || character == '\t' || character == '\r' || character == 0xA0; }

// One per character of the text, at the same index; advance already includes kern and font scale,
// and is 0 for "\n".
struct Item {
    char32_t character;
    Font font;
    Color color;
    double advance;
};

// start..end is half-open. Alignment and break mode come from the paragraph style of its first
// character, otherwise from the options.
struct Paragraph {
    std::size_t start;
    std::size_t end;  // the "\n" or the end of the text
    TextAlignment alignment;
    LineBreakMode lineBreakMode;
    ParagraphStyle style;
};

// x is relative to the line start; index lets rectForRange map glyphs back to characters.
LaidOutGlyph glyphFor(const Item& item, std::size_t index, double x) {
    LaidOutGlyph glyph;
    glyph.character = item.character;
    glyph.glyph = item.font.face()->glyphIndex(item.character);
    glyph.x = x;
    glyph.advance = item.advance;
    glyph.font = item.font;
    glyph.color = item.color;
    glyph.characterIndex = index;
    return glyph;
}

class Builder {
public:
    // Expects characterAttributes to have one entry per character. The font is the attribute font
    // or the options font, scaled by fontScale, then passed through forCharacter for that
    // character.
    Builder(const AttributedString& text, const TextLayoutOptions& options) : text_(text), options_(options) {
        const auto& characters = text.characters();
        const auto& attributes = text.characterAttributes();
        items_.reserve(characters.size());
        for (std::size_t index = 0; index < characters.size(); ++index) {
            const auto& attribute = attributes[index];
            Font font = attribute.font ? *attribute.font : options.font;
            if (options.fontScale != 1) font = font.withSize(font.pointSize() * options.fontScale);
            font = font.forCharacter(characters[index]);
            double advance = characters[index] == '\n' ? 0 : font.advance(characters[index]) + attribute.kern.value_or(0);
            items_.push_back({characters[index], font, attribute.foregroundColor.value_or(options.color), advance});
        }
    }

    // The do-while gives an empty paragraph (a blank line between two "\n") one empty line.
    // Example: numberOfLines 2 and three one-line paragraphs: the first line is made normally; for
    // the second, lastAllowed and moreText are both true, so the rest of paragraph two becomes a
    // truncated line with moreParagraphs set, and layout stops there.
    std::vector<LaidOutLine> build() {
        std::vector<Paragraph> paragraphs = splitParagraphs();
        std::vector<LaidOutLine> lines;
        int limit = options_.numberOfLines;
        for (std::size_t p = 0; p < paragraphs.size(); ++p) {
            const auto& paragraph = paragraphs[p];
            std::size_t position = paragraph.start;
            do {
                std::size_t end = breakLine(position, paragraph);
                bool lastAllowed = limit > 0 && static_cast<int>(lines.size()) + 1 == limit;
                bool moreText = end < paragraph.end || p + 1 < paragraphs.size();
                if (lastAllowed && moreText) {
                    lines.push_back(truncatedLine(position, paragraph, p + 1 < paragraphs.size()));
                    return lines;
                }
                lines.push_back(makeLine(position, end, paragraph));
                position = end;
            } while (position < paragraph.end);
        }
        return lines;
    }

    // The end is inclusive, so a line starting at a paragraph's end (an empty paragraph) still
    // finds it. Before build fills paragraphs_, this returns a default-constructed style.
    const ParagraphStyle& styleOfLine(std::size_t start) const {
        for (const auto& paragraph : paragraphs_) {
            if (start >= paragraph.start && start <= paragraph.end) return paragraph.style;
        }
        static const ParagraphStyle none;
        return none;
    }

private:
    std::vector<Paragraph> splitParagraphs() {
        const auto& characters = text_.characters();
        std::size_t start = 0;
        // The index runs one past the last character so the end of the text closes the final
        // paragraph. The size check below skips the empty paragraph after a trailing "\n", which
        // has no attributes.
        for (std::size_t index = 0; index <= characters.size(); ++index) {
            if (index == characters.size() || characters[index] == '\n') {
                Paragraph paragraph{start, index, options_.alignment, options_.lineBreakMode, {}};
                if (start < text_.characterAttributes().size()) {
                    const auto& style = text_.characterAttributes()[start].paragraphStyle;
                    if (style) {
                        paragraph.style = *style;
                        paragraph.alignment = style->alignment;
                        paragraph.lineBreakMode = style->lineBreakMode;
                    }
                }
                paragraphs_.push_back(paragraph);
                start = index + 1;
            }
        }
        // A trailing "\n" adds no empty line: "ab\n" yields only paragraph 0..2, while "ab\n\n"
        // also keeps one empty paragraph at 3..3.
        if (!characters.empty() && characters.back() == '\n') paragraphs_.pop_back();
        return paragraphs_;
    }

    // The end of the line that starts at `start`: greedy, breaking after spaces where it can.
    std::size_t breakLine(std::size_t start, const Paragraph& paragraph) const {
        double limit = options_.width;
        bool wraps = std::isfinite(limit);
        double width = 0;
        std::size_t lastBreak = start;
        std::size_t index = start;
        while (index < paragraph.end) {
            const Item& item = items_[index];
            // Spaces are always taken, even past the limit, and mark a break point just after
            // them.
            if (isSpace(item.character)) {
                width += item.advance;
                lastBreak = ++index;
                continue;
            }
            // A non-space character that would overflow ends the line, except as the line's first
            // character, so every line holds at least one character and build always advances.
            // Example: limit 30, "ab cd" with advances of 10: a, b and the space reach 30 with
            // lastBreak 3; c would make 40, so the line is 0..3, with width 20 once the space is
            // dropped. CharWrap breaks before c instead.
            if (wraps && index > start && width + item.advance > limit + kSlack) {
                if (paragraph.lineBreakMode != LineBreakMode::CharWrap && lastBreak > start) return lastBreak;
                return index;
            }
            width += item.advance;
            ++index;
        }
        return paragraph.end;
    }

    // Trailing spaces are excluded, so hanging spaces never widen a line or shift its alignment.
    double widthOf(std::size_t start, std::size_t end) const {
        while (end > start && isSpace(items_[end - 1].character)) --end;
        double width = 0;
        for (std::size_t index = start; index < end; ++index) width += items_[index].advance;
        return width;
    }

    // Glyphs include trailing spaces at their x positions, but width stops at the last non-space.
    LaidOutLine makeLine(std::size_t start, std::size_t end, const Paragraph& paragraph) const {
        LaidOutLine line;
        line.range = {start, end - start};
        double x = 0;
        for (std::size_t index = start; index < end; ++index) {
            line.glyphs.push_back(glyphFor(items_[index], index, x));
            x += items_[index].advance;
        }
        line.width = widthOf(start, end);
        (void)paragraph;
        return line;
    }

    // Builds the last allowed line from start to the paragraph end. Non-ellipsis modes keep what
    // breakLine fits and only set isTruncated.
    LaidOutLine truncatedLine(std::size_t start, const Paragraph& paragraph, bool moreParagraphs) const {
        std::size_t end = paragraph.end;
        LineBreakMode mode = paragraph.lineBreakMode;
        double limit = options_.width;
        bool ellipsis = mode == LineBreakMode::TruncateTail || mode == LineBreakMode::TruncateHead ||
                        mode == LineBreakMode::TruncateMiddle;
        if (!ellipsis) {
            // Clipping and wrapping modes show what fits on the line and drop the rest.
            std::size_t lineEnd = breakLine(start, paragraph);
            LaidOutLine line = makeLine(start, lineEnd, paragraph);
            line.isTruncated = true;
            return line;
        }
        std::size_t lastIndex = end > start ? end - 1 : start;
        // The ellipsis takes the font and colour of the last character of the range (clamped to
        // the items), so it matches the text it replaces; its advance is measured in that font.
        Item marker = items_.empty() ? Item{kEllipsis, options_.font, options_.color, 0}
                                     : items_[std::min(lastIndex, items_.size() - 1)];
        marker.character = kEllipsis;
        marker.advance = marker.font.advance(kEllipsis);

        double total = widthOf(start, end);
        // When the rest fits: with nothing after it the line is plain; with paragraphs after it
        // and room for the ellipsis, the ellipsis is appended after the last non-space character
        // and carries the paragraph end's index.
        if (total <= limit + kSlack && !moreParagraphs) return makeLine(start, end, paragraph);
        if (total <= limit + kSlack && moreParagraphs && total + marker.advance <= limit + kSlack) {
            LaidOutLine line = makeLine(start, end, paragraph);
            line.glyphs.push_back(glyphFor(marker, end, line.width));
            line.width += marker.advance;
            line.isTruncated = true;
            return line;
        }
        // Otherwise keep characters within the limit less the ellipsis. Example: limit 50,
        // advances 10, ellipsis 10: room is 40, so TruncateTail keeps four characters and puts the
        // ellipsis at x 40 for width 50; TruncateMiddle keeps two at each end; TruncateHead keeps
        // the last four after it.
        double room = std::max(0.0, limit - marker.advance);
        std::vector<std::size_t> shown;
        std::size_t ellipsisIndex = start;
        auto takeHead = [&](double space) {
            std::vector<std::size_t> head;
            double width = 0;
            for (std::size_t index = start; index < end; ++index) {
                if (width + items_[index].advance > space + kSlack) break;
                width += items_[index].advance;
                head.push_back(index);
            }
            while (!head.empty() && isSpace(items_[head.back()].character)) head.pop_back();
            return head;
        };
        auto takeTail = [&](double space) {
            std::vector<std::size_t> tail;
            double width = 0;
            for (std::size_t index = end; index > start; --index) {
                if (width + items_[index - 1].advance > space + kSlack) break;
                width += items_[index - 1].advance;
                tail.insert(tail.begin(), index - 1);
            }
            while (!tail.empty() && isSpace(items_[tail.front()].character)) tail.erase(tail.begin());
            return tail;
        };
        std::vector<std::size_t> before;
        std::vector<std::size_t> after;
        // With an infinite limit every character of the range is kept and the ellipsis follows.
        if (mode == LineBreakMode::TruncateTail || !std::isfinite(limit)) {
            before = std::isfinite(limit) ? takeHead(room) : std::vector<std::size_t>{};
            if (!std::isfinite(limit)) {
                for (std::size_t index = start; index < end; ++index) before.push_back(index);
            }
            ellipsisIndex = before.empty() ? start : before.back() + 1;
        } else if (mode == LineBreakMode::TruncateHead) {
            after = takeTail(room);
            // In head mode the ellipsis takes the index of the character just before the kept
            // tail, or the range end when no tail fits.
            ellipsisIndex = after.empty() ? end : after.front() - 1;
        } else {
            before = takeHead(room / 2);
            after = takeTail(room / 2);
            ellipsisIndex = before.empty() ? start : before.back() + 1;
        }
        LaidOutLine line;
        line.isTruncated = true;
        line.range = {start, end - start};
        double x = 0;
        for (std::size_t index : before) {
            line.glyphs.push_back(glyphFor(items_[index], index, x));
            x += items_[index].advance;
        }
        // Clamped so the index never exceeds the text length.
        line.glyphs.push_back(glyphFor(marker, std::min(ellipsisIndex, items_.size()), x));
        x += marker.advance;
        for (std::size_t index : after) {
            line.glyphs.push_back(glyphFor(items_[index], index, x));
            x += items_[index].advance;
        }
        // Unlike makeLine, the width here includes the ellipsis.
        line.width = x;
        return line;
    }

    const AttributedString& text_;
    const TextLayoutOptions& options_;
    std::vector<Item> items_;
    // Filled by splitParagraphs during build and read afterwards by styleOfLine and
    // alignmentOfLine.
    mutable std::vector<Paragraph> paragraphs_;

public:
    const std::vector<Item>& items() const { return items_; }
    // Same inclusive lookup as styleOfLine; falls back to the options' alignment.
    TextAlignment alignmentOfLine(std::size_t start) const {
        for (const auto& paragraph : paragraphs_) {
            if (start >= paragraph.start && start <= paragraph.end) return paragraph.alignment;
        }
        return options_.alignment;
    }
};

}  // namespace

bool TextLayout::isTruncated() const {
    return std::any_of(lines_.begin(), lines_.end(), [](const LaidOutLine& line) { return line.isTruncated; });
}

// Each matching glyph adds a box as tall as its line, shifted by the line's alignment offset; the
// ellipsis matches through the index it carries.
Rect TextLayout::rectForRange(TextRange range) const {
    Rect result = Rect::null();
    for (const auto& line : lines_) {
        for (const auto& glyph : line.glyphs) {
            if (glyph.characterIndex < range.location || glyph.characterIndex >= range.end()) continue;
            result = result.unionWith(Rect(line.x + glyph.x, line.top, glyph.advance, line.height));
        }
    }
    return result;
}

TextLayout TextLayout::make(const AttributedString& text, const TextLayoutOptions& options) {
    TextLayout layout;
    // Empty text gives a layout with no lines.
    if (text.isEmpty()) return layout;
    Builder builder(text, options);
    layout.lines_ = builder.build();

    double top = 0;
    double widest = 0;
    const auto& items = builder.items();
    for (std::size_t index = 0; index < layout.lines_.size(); ++index) {
        auto& line = layout.lines_[index];
        // A line's height comes from the largest ascender, descender (negated, since descenders
        // lie below the baseline) and leading among its glyphs' fonts; an empty line measures the
        // font of the character at its start, or the options font.
        double ascent = 0;
        double descent = 0;
        double leading = 0;
        auto measure = [&](const Font& font) {
            ascent = std::max(ascent, font.ascender());
            descent = std::max(descent, -font.descender());
            leading = std::max(leading, font.leading());
        };
        for (const auto& glyph : line.glyphs) measure(glyph.font);
        if (line.glyphs.empty()) {
            std::size_t at = line.range.location;
            measure(at < items.size() ? items[at].font : options.font);
        }
        const ParagraphStyle& style = builder.styleOfLine(line.range.location);
        // Example: ascent 14, descent 4, leading 2 give height 20 and, at top 0, baseline 14; a
        // maximumLineHeight of 16 shortens it to 16 with baseline 10, because descent and leading
        // stay below the baseline. A minimum or maximum of 0 means unset.
        double height = ascent + descent + leading;
        if (style.minimumLineHeight > 0) height = std::max(height, style.minimumLineHeight);
        if (style.maximumLineHeight > 0) height = std::min(height, style.maximumLineHeight);
        // Spacing from the line's own paragraph style goes above every line but the first and
        // counts in the total height.
        if (index > 0) top += style.lineSpacing;
        line.top = top;
        line.height = height;
        line.baseline = top + height - descent - leading;
        top += height;
        widest = std::max(widest, line.width);
    }
    // The size ignores alignment offsets and trailing spaces.
    layout.size_ = {widest, top};

    double box = std::isfinite(options.width) ? options.width : widest;
    for (auto& line : layout.lines_) {
        switch (builder.alignmentOfLine(line.range.location)) {
        case TextAlignment::Center: line.x = (box - line.width) / 2; break;
        case TextAlignment::Right: line.x = box - line.width; break;
        default: line.x = 0; break;
        }
    }
    return layout;
}

// No width and no line limit, so each paragraph stays on one line.
Size sizeOfText(std::string_view text, const Font& font) {
    TextLayoutOptions options;
    options.font = font;
    return TextLayout::make(AttributedString(text), options).size();
}

Rect boundingRectOfText(const AttributedString& text, Size size, const Font& defaultFont) {
    TextLayoutOptions options;
    options.font = defaultFont;
    // A width of 0 or less keeps the infinite default; size.height is not used.
    if (size.width > 0) options.width = size.width;
    return Rect({0, 0}, TextLayout::make(text, options).size());
}

}  // namespace platform::ui
