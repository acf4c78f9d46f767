#pragma once
// Material templates: a page covered with the surface material of a template
// at the model scale (two pages for a wall, one per side): the texture image
// in tiles of its real size at the print factor, or the plain colour of a
// surface without texture.

#include "tools/solidane/print_tiling.h"

#include <filesystem>
#include <optional>

// The file of a texture: a built-in one from the machine's texture folder, a
// custom one by the path the document keeps for it, inside the custom texture
// folder only (a path that is absolute or climbs out with ".." is not read).
std::optional<std::filesystem::path> TemplateTextureFile(int32_t textureID);

// The tile of a texture on paper: its real size at the print factor, at least
// 1 point; a real size not given (0 or less) takes the whole area.
QSizeF TextureTileSize(int32_t textureID, const QSizeF& area);

class SLNTexturePrintView : public PagedPrintView {
public:
    SLNTexturePrintView(const QRectF& frame, int32_t texture1ID, const RGBColor& color1, int32_t texture2ID,
                        const RGBColor& color2, int16_t objectType, float paperWidth, float paperHeight);
    // Two pages for a wall, one otherwise.
    int pageCount() override;
    QRectF rectForPage(int page) override;
    // "Material Template".
    QString pageHeader() const override;
    void drawRect(const QRectF& rect) override;

    void drawPageUsingColor(const RGBColor& color, const QRectF& rect);
    void drawPageUsingTextureID(int32_t textureID, const QRectF& rect);

private:
    int16_t objType_ = 0;
    float paperWidth_ = 0;
    float paperHeight_ = 0;
    int32_t texture1ID_ = 0;
    int32_t texture2ID_ = 0;
    RGBColor color1_{};
    RGBColor color2_{};
};
