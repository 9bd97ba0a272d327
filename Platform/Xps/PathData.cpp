/*
 * Reads abbreviated path text into a Geometry and writes a Geometry's figures back as such text.
 * On the way in, a scanner hands out letters and numbers from one cursor, the parser tracks the
 * pen position and makes relative coordinates absolute, and a builder collects segments until a
 * move, a close or the end of the text hands the figure over. S is stored as an ordinary Bezier
 * and H and V as lines, so writing back gives equivalent absolute commands, not the text that was
 * read. Both directions rely on the same packed number layout per segment type.
 */
#include "Platform/Xps/PathData.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "Platform/Xps/MarkupText.h"

namespace Platform::Xps::Markup {

namespace {

// The character classes of the "C" locale, tested inline: the scanner asks
// them for every character, and the library calls cost more than the test.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Holds a view, not a copy, so the text must outlive the scanner. The cursor only moves forward:
// what a failed read consumed is not given back.
class PathScanner
{
public:
    explicit PathScanner(std::string_view text)
        : m_text(text)
    {
    }

    void SkipSeparators()
    {
        while (m_pos < m_text.size() && (IsSpace(m_text[m_pos]) || m_text[m_pos] == ',')) {
            ++m_pos;
        }
    }
    bool AtEnd()
    {
        SkipSeparators();
        return m_pos >= m_text.size();
    }
    bool AtCommand()
    {
        SkipSeparators();
        // The letter e belongs to exponents, so a stray one is no command and the parser refuses
        // the text. The cast keeps isalpha defined for bytes above 127, which may be negative as
        // char.
        return m_pos < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[m_pos])) &&
               m_text[m_pos] != 'e' && m_text[m_pos] != 'E';
    }
    // Has no bounds check of its own, so AtCommand must have returned true just before.
    char Command() { return m_text[m_pos++]; }
    bool AtNumber()
    {
        SkipSeparators();
        if (m_pos >= m_text.size()) {
            return false;
        }
        char c = m_text[m_pos];
        return IsDigit(c) || c == '-' || c == '+' || c == '.';
    }
    // Finds the extent of one number and lets ParseFloat convert that slice. The number ends at
    // the first character that cannot continue it, so separators are optional: "10-5" gives 10 and
    // -5, and "1.5.5" gives 1.5 and .5. out is written only on success.
    bool Number(float& out)
    {
        if (!AtNumber()) {
            return false;
        }
        std::size_t start = m_pos;
        if (m_text[m_pos] == '-' || m_text[m_pos] == '+') {
            ++m_pos;
        }
        bool dot = false;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (IsDigit(c)) {
                ++m_pos;
            } else if (c == '.' && !dot) {
                dot = true;
                ++m_pos;
            } else {
                break;
            }
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '-' || m_text[m_pos] == '+')) {
                ++m_pos;
            }
            while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) {
                ++m_pos;
            }
        }
        auto value = ParseFloat(m_text.substr(start, m_pos - start));
        if (!value) {
            return false;
        }
        out = *value;
        return true;
    }
    bool Pair(Point& out)
    {
        return Number(out.x) && Number(out.y);
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Gathers one figure at a time. The lists run in step: one type and one stroke flag per segment,
// and in data as many floats as that type needs, laid end to end.
struct FigureBuilder
{
    std::shared_ptr<GeometryFigure> figure;
    std::vector<SegmentType> types;
    std::vector<float> data;
    std::vector<bool> stroked;

    void Add(SegmentType type, std::initializer_list<float> values)
    {
        types.push_back(type);
        data.insert(data.end(), values);
        // The syntax has no mark for an unstroked segment, so each one read is stroked.
        stroked.push_back(true);
    }
    void Finish(Geometry& geometry)
    {
        // Having no figure is normal here: Z has already handed it over when the next M or the end
        // of the text calls this again.
        if (!figure) {
            return;
        }
        // Copies of exactly the size needed; the builder keeps its grown
        // buffers for the next figure.
        figure->SetSegments(types, data, stroked);
        geometry.GetFigures().Append(figure);
        figure.reset();
        types.clear();
        data.clear();
        stroked.clear();
    }
};

}  // namespace

// Gives null also when building the geometry raises an XpsError; other exceptions, such as a
// failed allocation, pass through. Empty text is accepted and gives a geometry without figures.
std::shared_ptr<Geometry> ParseAbbreviatedGeometry(std::string_view text)
{
    auto geometry = std::make_shared<Geometry>();
    PathScanner scan(text);
    FigureBuilder builder;
    Point current{0, 0};
    Point figureStart{0, 0};
    // Second control point of the latest cubic, absolute; meaningful only while haveCubic is true.
    Point lastCubic{0, 0};
    bool haveCubic = false;
    bool first = true;
    // Serves drawing commands without an M before them: the figure then begins at 0,0, or after Z
    // at the start of the figure just closed.
    auto startFigureIfNeeded = [&] {
        if (!builder.figure) {
            builder.figure = std::make_shared<GeometryFigure>(current);
            figureStart = current;
        }
    };
    try {
        while (!scan.AtEnd()) {
            if (!scan.AtCommand()) {
                return nullptr;
            }
            char command = scan.Command();
            bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
            char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
            // Reads current at the time of the call, so points converted before current moves are
            // all relative to the start of their segment.
            auto offset = [&](Point p) { return relative ? Point{p.x + current.x, p.y + current.y} : p; };
            bool cubic = false;
            switch (upper) {
            case 'F': {
                float rule = 0;
                // F has no relative form and must be the first command, so a second F is refused
                // too.
                if (!first || relative || !scan.Number(rule) || (rule != 0 && rule != 1)) {
                    return nullptr;
                }
                geometry->SetFillRule(rule == 1 ? FillRule::NonZero : FillRule::EvenOdd);
                break;
            }
            case 'M': {
                Point p;
                if (!scan.Pair(p)) {
                    return nullptr;
                }
                // The previous figure must be handed over before builder.figure is replaced, or
                // its segments would end up in the new one.
                builder.Finish(*geometry);
                current = offset(p);
                builder.figure = std::make_shared<GeometryFigure>(current);
                figureStart = current;
                // Further pairs after a move are lines: "m 1,1 2,0" at the start of the text
                // begins at 1,1 and draws to 3,1.
                while (scan.AtNumber()) {
                    if (!scan.Pair(p)) {
                        return nullptr;
                    }
                    current = offset(p);
                    builder.Add(SegmentType::Line, {current.x, current.y});
                }
                break;
            }
            case 'L': {
                startFigureIfNeeded();
                Point p;
                if (!scan.Pair(p)) {
                    return nullptr;
                }
                do {
                    current = offset(p);
                    builder.Add(SegmentType::Line, {current.x, current.y});
                } while (scan.AtNumber() && scan.Pair(p));
                break;
            }
            case 'H':
            case 'V': {
                startFigureIfNeeded();
                float v = 0;
                if (!scan.Number(v)) {
                    return nullptr;
                }
                // Each value changes one coordinate but is stored as a full point: "h 5 5" from
                // 1,2 adds lines to 6,2 and 11,2.
                do {
                    if (upper == 'H') {
                        current.x = relative ? current.x + v : v;
                    } else {
                        current.y = relative ? current.y + v : v;
                    }
                    builder.Add(SegmentType::Line, {current.x, current.y});
                } while (scan.AtNumber() && scan.Number(v));
                break;
            }
            case 'C':
            case 'S': {
                startFigureIfNeeded();
                do {
                    Point c1, c2, end;
                    if (upper == 'C') {
                        if (!scan.Pair(c1)) {
                            return nullptr;
                        }
                        c1 = offset(c1);
                    } else {
                        // Mirrors the previous cubic's second control point through the current
                        // point: current 10,10 and lastCubic 8,6 give 12,14. With no cubic
                        // directly before, the control point is the current point itself.
                        c1 = haveCubic ? Point{2 * current.x - lastCubic.x, 2 * current.y - lastCubic.y} : current;
                    }
                    if (!scan.Pair(c2) || !scan.Pair(end)) {
                        return nullptr;
                    }
                    c2 = offset(c2);
                    end = offset(end);
                    builder.Add(SegmentType::Bezier, {c1.x, c1.y, c2.x, c2.y, end.x, end.y});
                    lastCubic = c2;
                    haveCubic = true;
                    current = end;
                } while (scan.AtNumber());
                cubic = true;
                break;
            }
            case 'Q': {
                startFigureIfNeeded();
                do {
                    Point c, end;
                    if (!scan.Pair(c) || !scan.Pair(end)) {
                        return nullptr;
                    }
                    c = offset(c);
                    end = offset(end);
                    builder.Add(SegmentType::QuadraticBezier, {c.x, c.y, end.x, end.y});
                    current = end;
                } while (scan.AtNumber());
                break;
            }
            case 'A': {
                startFigureIfNeeded();
                do {
                    Point size, end;
                    float rotation = 0, large = 0, sweep = 0;
                    if (!scan.Pair(size) || !scan.Number(rotation) || !scan.Number(large) || !scan.Number(sweep) ||
                        !scan.Pair(end)) {
                        return nullptr;
                    }
                    end = offset(end);
                    SegmentType type = large != 0 ? (sweep != 0 ? SegmentType::ArcLargeClockwise : SegmentType::ArcLargeCounterClockwise)
                                                  : (sweep != 0 ? SegmentType::ArcSmallClockwise : SegmentType::ArcSmallCounterClockwise);
                    // Markup puts the end point last, the stored data puts it first, and the two
                    // flags survive only in the segment type. Size and rotation are not positions
                    // and so are never offset.
                    builder.Add(type, {end.x, end.y, size.x, size.y, rotation});
                    current = end;
                } while (scan.AtNumber());
                break;
            }
            case 'Z': {
                if (builder.figure) {
                    builder.figure->SetIsClosed(true);
                    builder.Finish(*geometry);
                }
                // In "M 5,5 L 9,5 Z l 1,0" the last line therefore runs from 5,5 to 6,5, in a new
                // figure.
                current = figureStart;
                break;
            }
            default:
                return nullptr;
            }
            // A command other than C or S breaks the chain, so a later S does not mirror an
            // outdated control point.
            if (!cubic) {
                haveCubic = false;
            }
            first = false;
        }
        builder.Finish(*geometry);
    } catch (const XpsError&) {
        return nullptr;
    }
    return geometry;
}

// Gives up at the first figure the syntax cannot express and drops the text built so far. The fill
// rule is written only when it is NonZero; without figures the result is "F1" or an empty string.
std::optional<std::string> FormatAbbreviatedFigures(const Geometry& geometry, bool withFillRule)
{
    std::string out;
    std::size_t numbers = 0;
    for (const auto& figure : geometry.GetFigures()) {
        numbers += 2 + figure->GetSegmentData().size();
    }
    out.reserve(16 + numbers * 8);  // most numbers take a few digits and a separator
    if (withFillRule && geometry.GetFillRule() == FillRule::NonZero) {
        out = "F1";
    }
    auto separate = [&] {
        if (!out.empty()) {
            out += ' ';
        }
    };
    auto pair = [&](float x, float y) {
        AppendFloat(out, x);
        out += ',';
        AppendFloat(out, y);
    };
    for (const auto& figure : geometry.GetFigures()) {
        if (!figure->GetIsFilled()) {
            return std::nullopt;
        }
        for (bool stroked : figure->GetSegmentStrokes()) {
            if (!stroked) {
                return std::nullopt;
            }
        }
        Point start = figure->GetStartPoint();
        separate();
        out += "M ";
        pair(start.x, start.y);
        const auto& types = figure->GetSegmentTypes();
        const auto& data = figure->GetSegmentData();
        std::size_t k = 0;
        // Starts afresh per figure, since M comes between; within a figure a repeated letter is
        // left out, as in "L 10,0 10,10".
        char lastCommand = 0;
        for (SegmentType type : types) {
            const float* d = data.data() + k;
            k += SegmentDataCount(type);
            char command = type == SegmentType::Line ? 'L'
                           : type == SegmentType::Bezier ? 'C'
                           : type == SegmentType::QuadraticBezier ? 'Q'
                                                                  : 'A';
            separate();
            if (command != lastCommand) {
                out += command;
                out += ' ';
            }
            lastCommand = command;
            switch (type) {
            case SegmentType::Line:
                pair(d[0], d[1]);
                break;
            case SegmentType::Bezier:
                pair(d[0], d[1]);
                out += ' ';
                pair(d[2], d[3]);
                out += ' ';
                pair(d[4], d[5]);
                break;
            case SegmentType::QuadraticBezier:
                pair(d[0], d[1]);
                out += ' ';
                pair(d[2], d[3]);
                break;
            default: {
                bool large = type == SegmentType::ArcLargeClockwise || type == SegmentType::ArcLargeCounterClockwise;
                bool clockwise = type == SegmentType::ArcLargeClockwise || type == SegmentType::ArcSmallClockwise;
                // Restores markup order: ArcSmallClockwise with data 10,0,5,5,0 becomes "5,5 0 0 1
                // 10,0".
                pair(d[2], d[3]);
                out += ' ';
                AppendFloat(out, d[4]);
                out += large ? " 1 " : " 0 ";
                out += clockwise ? "1 " : "0 ";
                pair(d[0], d[1]);
                break;
            }
            }
        }
        if (figure->GetIsClosed()) {
            separate();
            out += 'Z';
        }
    }
    return out;
}

}  // namespace Platform::Xps::Markup
