/*
 * Fills template pages with a surface material, either a tiled texture image or a plain colour.
 * drawRect picks the areas to cover from the object type, and for each area a texture ID above 0
 * selects the image and other values the colour. The texture route turns the ID into a file, loads
 * it and repeats it at the tile size worked out from the document's scale. Page rectangles come
 * from the paper size given to the constructor while drawing divides the view's bounds, so the two
 * must agree.
 */
#include "tools/solidane/material_template.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "engine/model/texture_info.h"
#include "engine/model/units.h"
#include "engine/plan/plan_painter.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

constexpr int32_t kFirstCustomTexture = 20000;
// Keeps the tiling loops moving: positions are cut to whole numbers, so a step of 0.4 from 0 would
// stay at 0 forever.
constexpr double kSmallestTile = 1.0;

// A relative path that stays inside the folder it is joined to.
bool StaysInside(const std::filesystem::path& relative)
{
    // Joining a rooted path would drop the folder, in whole or in part. Root name and root
    // directory are tested as well because on Windows C:wood.png has a root name without being
    // absolute.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return false;
    // Whole path parts are compared, so wood..png passes while wood/../oak.png is refused,
    // although it would end up inside the folder.
    for (const std::filesystem::path& part : relative) {
        if (part == "..")
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> TemplateTextureFile(int32_t textureID)
{
    if (textureID <= 0)
        return std::nullopt;
    if (textureID < kFirstCustomTexture) {
        std::string name;
        const OptionalPath folder = LocalDomainTexturePath();
        if (!folder || !GetTextureFileNameFromID(textureID, name) || !StaysInside(name))
            return std::nullopt;
        return std::filesystem::path(*folder) / name;
    }
    const OptionalPath folder = LocalDomainCustomTexturePath();
    const char* relative = GetCustomTextureIDPath(textureID);
    if (!folder || !relative || !StaysInside(relative))
        return std::nullopt;
    return std::filesystem::path(*folder) / relative;
}

QSizeF TextureTileSize(int32_t textureID, const QSizeF& area)
{
    const DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    int32_t width = -1;
    int32_t height = -1;
    if (textureID < kFirstCustomTexture)
        LoadTextureWH(textureID, width, height);
    else
        LoadCustomTextureWH(textureID, width, height);
    const float f = settings ? PrintFactor(settings->planScaleIndex) : 1.0f;
    const auto side = [&](int32_t real, double whole) {
        // The sizes start at -1, so a lookup that sets nothing falls back to the area's own side.
        // Otherwise a converted size of 48 at a print factor of 0.75 gives a side of 36.
        if (real <= 0 || !settings)
            return std::max(whole, kSmallestTile);
        return std::max<double>(ConvertWorldToScreen(static_cast<float>(real), settings, false) * f, kSmallestTile);
    };
    return QSizeF(side(width, area.width()), side(height, area.height()));
}

SLNTexturePrintView::SLNTexturePrintView(const QRectF& frame, int32_t texture1ID, const RGBColor& color1,
                                         int32_t texture2ID, const RGBColor& color2, int16_t objectType,
                                         float paperWidth, float paperHeight)
    : PagedPrintView(frame, QSizeF(paperWidth, paperHeight))
{
    // Without a paper size the fields keep their zeros, and rectForPage then answers empty
    // rectangles.
    if (paperWidth > 0 && paperHeight > 0) {
        objType_ = objectType;
        paperWidth_ = paperWidth;
        paperHeight_ = paperHeight;
        texture1ID_ = texture1ID;
        texture2ID_ = texture2ID;
        color1_ = color1;
        color2_ = color2;
    }
}

int SLNTexturePrintView::pageCount() { return objType_ == kWallObj ? 2 : 1; }

QRectF SLNTexturePrintView::rectForPage(int page)
{
    // Pages count from 1 and lie one below the other: with paper 700 high, page 2 starts at y 700.
    return QRectF(0, (page - 1) * paperHeight_, paperWidth_, paperHeight_);
}

QString SLNTexturePrintView::pageHeader() const
{
    return QCoreApplication::translate("SLNTexturePrintView", "Material Template");
}

void SLNTexturePrintView::drawPageUsingColor(const RGBColor& color, const QRectF& rect)
{
    if (QPainter* painter = PlanPainter())
        painter->fillRect(rect, PlanColorFromRGB(color));
}

void SLNTexturePrintView::drawPageUsingTextureID(int32_t textureID, const QRectF& rect)
{
    QPainter* painter = PlanPainter();
    if (!painter || !gCurDocument || !gCurDocument->itsDocState || textureID <= 0)
        return;
    const std::optional<std::filesystem::path> file = TemplateTextureFile(textureID);
    if (!file)
        return;
    const QImage image(QString::fromStdString(file->string()));
    if (image.isNull())
        return;
    const QSizeF tile = TextureTileSize(textureID, rect.size());
    const double w = tile.width();
    const double h = tile.height();
    // Whole tiles from the corner; those at the far edges overrun the area.
    for (double x = std::trunc(rect.left()); x < rect.left() + rect.width(); x = std::trunc(x + w)) {
        // Each start is cut to a whole number, so tiles of 36.5 start at 0, 36 and 72 and overlap
        // by half a point instead of leaving a gap.
        for (double y = std::trunc(rect.top()); y < rect.top() + rect.height(); y = std::trunc(y + h))
            painter->drawImage(QRectF(x, y, w, h), image);
    }
}

void SLNTexturePrintView::drawRect(const QRectF&)
{
    QPainter* painter = PlanPainter();
    if (!painter)
        return;
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRectF b = bounds();
    const auto side = [&](int32_t texture, const RGBColor& color, const QRectF& area) {
        if (texture > 0)
            drawPageUsingTextureID(texture, area);
        else
            drawPageUsingColor(color, area);
    };
    if (objType_ == kWallObj) {
        // With bounds 1400 high the two sides start at 0 and 701, which puts them on pages 1 and 2
        // when the paper is 700 high.
        side(texture1ID_, color1_, QRectF(0, 0, b.width(), b.height() / 2));
        side(texture2ID_, color2_, QRectF(0, b.height() / 2 + 1, b.width(), b.height() / 2));
    } else if (objType_ == kRoofObj || objType_ == kRoofPanelObj) {
        side(texture1ID_, color1_, QRectF(0, 0, b.width(), b.height()));
    }
}
