// The drawing base's text: fonts made from document font records, and text
// measured and drawn with them. Sizes are view units (pixels of the view), so
// that text scales with the painter like every other part of the plan.

#include "engine/plan/base_2d_view.h"

#include "engine/plan/plan_painter.h"
#include "engine/plan/text_layouts.h"
#include "platform/mac_roman.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {
// The size that a record of height 0 asks for: the platform's default.
constexpr int kDefaultFontPixels = 12;
// View coordinates are 16-bit; a larger font could never be seen whole.
constexpr int kMaxFontPixels = 32767;
// Lines are never wrapped by width; this stands for no limit.
constexpr qreal kUnboundedLineWidth = 1.0e7;

// Faces that documents name and that are installed here under another name
// with the same metrics.
struct FaceTwin {
    const char* face;
    const char* twin;
};
constexpr FaceTwin kFaceTwins[] = {{"Arial", "Liberation Sans"}};

// The installed family for a face name, or empty when there is none.
QString LookUpInstalledFamily(const QString& face)
{
    if (face.isEmpty())
        return QString();
    if (QFontDatabase::hasFamily(face))
        return face;
    for (const FaceTwin& twin : kFaceTwins) {
        const QString twinFamily = QString::fromLatin1(twin.twin);
        if (face.compare(QLatin1String(twin.face), Qt::CaseInsensitive) == 0 && QFontDatabase::hasFamily(twinFamily))
            return twinFamily;
    }
    return QString();
}

// The same, remembered: asking the font database costs more than drawing the
// text, and dimension labels are drawn on every drag step.
QString InstalledFamily(const QString& face)
{
    static QHash<QString, QString> known;
    auto found = known.constFind(face);
    if (found == known.constEnd())
        found = known.insert(face, LookUpInstalledFamily(face));
    return found.value();
}

// Line breaks of every platform become the text system's own.
QString TextOf(const char* string)
{
    QString text = MacRomanToUnicode(string);
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// The parts of a font record that choose the font.
struct FontKey {
    int32_t height;
    int32_t weight;
    uint8_t italic;
    char face[sizeof LOGFONT::lfFaceName];
    bool operator==(const FontKey& other) const
    {
        return height == other.height && weight == other.weight && italic == other.italic &&
               std::memcmp(face, other.face, sizeof face) == 0;
    }
};

FontKey KeyOf(const LOGFONT& font)
{
    FontKey key{font.lfHeight, font.lfWeight, font.lfItalic, {}};
    std::memcpy(key.face, font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
    return key;
}

// The font of a record, made anew.
QFont MakeFont(const LOGFONT* font)
{
    float size = 0.0f;
    uint32_t traits = 0;
    ConvertWin32FontInfoToApple(font, &size, &traits);
    int pixels = kDefaultFontPixels;
    if (size > 0.0f)
        pixels = static_cast<int>(std::min<double>(std::round(size), kMaxFontPixels));
    const size_t length = strnlen(font->lfFaceName, sizeof font->lfFaceName);
    const QString family = InstalledFamily(MacRomanToUnicode(std::string_view(font->lfFaceName, length)));
    QFont result = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(family);
    result.setPixelSize(std::max(pixels, 1));
    if (traits & kItalicFontTrait)
        result.setItalic(true);
    if (traits & kBoldFontTrait)
        result.setWeight(QFont::Bold);
    return result;
}
}  // namespace

std::optional<QFont> FontForFontInfo(const LOGFONT* font)
{
    if (!font)
        return std::nullopt;
    // Fonts are kept per record and zoom (the zoom is in the height): the
    // plan's texts are drawn in a handful of fonts, over and over.
    struct Made {
        FontKey key;
        QFont font;
    };
    static std::vector<Made> made;
    const FontKey key = KeyOf(*font);
    for (const Made& m : made) {
        if (m.key == key)
            return m.font;
    }
    constexpr size_t kKeptFonts = 64;
    if (made.size() >= kKeptFonts)
        made.erase(made.begin());
    made.push_back({key, MakeFont(font)});
    return made.back().font;
}


QSizeF Base2DView::layOutText(const QString& text, const QFont& font)
{
    TextLayouts& kept = *textLayouts_;
    const auto found = kept.byText.find(text);
    if (found != kept.byText.end()) {
        for (const TextLayouts::Entry& entry : found->second) {
            if (entry.font == font) {
                kept.current = entry.layout.get();
                return entry.size;
            }
        }
    }
    if (kept.count >= TextLayouts::kMostKept) {
        kept.byText.clear();
        kept.count = 0;
    }
    auto layout = std::make_unique<QTextLayout>(text, font);
    // Keeps the shaped glyphs for every later draw.
    layout->setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    // No padding at the line ends: the used size is the glyphs' own.
    qreal height = 0.0;
    qreal width = 0.0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(kUnboundedLineWidth);
        line.setPosition(QPointF(0.0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout->endLayout();
    kept.current = layout.get();
    const QSizeF size(width, height);
    kept.byText[text].push_back({font, size, std::move(layout)});
    ++kept.count;
    return size;
}

void Base2DView::drawLaidOutText(QPainter* painter, const QPointF& topLeft)
{
    if (textLayouts_->current)
        textLayouts_->current->draw(painter, topLeft);
}

QSizeF Base2DView::textMetricsForStringWithFontInfo(const char* string, const LOGFONT* font)
{
    if (!string)
        return QSizeF(0.0, 0.0);
    const std::optional<QFont> made = FontForFontInfo(font);
    if (!made)
        return QSizeF(0.0, 0.0);
    return layOutText(TextOf(string), *made);
}

void Base2DView::drawStdTextInRectWithFontInfoTextColorAlignment(const char* string, const QRectF* rect,
                                                                 const LOGFONT* font, const RGBColor* color,
                                                                 int16_t alignment)
{
    if (!string || !rect || !color)
        return;
    const std::optional<QFont> made = FontForFontInfo(font);
    QPainter* painter = PlanPainter();
    if (!made || !painter)
        return;
    int flags = Qt::AlignTop | Qt::TextWordWrap;
    if (alignment == 1)
        flags |= Qt::AlignHCenter;
    else if (alignment == 2)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setFont(*made);
    painter->setPen(PlanColorFromRGB(*color));
    painter->drawText(*rect, flags, TextOf(string));
    painter->restore();
}

void Base2DView::drawTextInRectWithFontInfoTextColor(const char* string, const QRectF* rect, const LOGFONT* font,
                                                     const RGBColor* color)
{
    if (!string || !rect || !color)
        return;
    const std::optional<QFont> made = FontForFontInfo(font);
    QPainter* painter = PlanPainter();
    if (!made || !painter)
        return;
    const QSizeF used = layOutText(TextOf(string), *made);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setPen(PlanColorFromRGB(*color));
    painter->translate(rect->x() + rect->width() * 0.5, rect->y() + rect->height() * 0.5);
    // The view's y axis points down: a positive orientation turns the text
    // counter-clockwise on the screen. Level text (most plan labels) keeps
    // a plain translation, which the painter draws from its glyph cache.
    if (font->lfOrientation != 0)
        painter->rotate(font->lfOrientation / -10.0);
    drawLaidOutText(painter, QPointF(-used.width() * 0.5, -used.height() * 0.5));
    painter->restore();
}
