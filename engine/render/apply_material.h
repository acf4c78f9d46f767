#pragma once
// Painting the design in the 3D view: a colour, a built-in material or a
// custom material picture is written into the object (or wall segment side)
// that produced the surface under the point, then the object's 3D form is
// rebuilt. Empty sky takes the material as the background, bare ground as the
// ground. The callers record the undo step and redraw.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <QPoint>

#include <cstdint>
#include <string>

struct Objex;
struct PickResult;

// Keys held during the drop or click: Shift widens to the like surfaces of
// the object, Command (Ctrl) to the whole object.
enum ApplyModifier : uint8_t {
    kApplyShift = 1,
    kApplyCommand = 2,
};

enum class MaterialKind : uint8_t { Texture, CustomImage, Color };

// What one drop or click writes.
struct MaterialApply {
    MaterialKind kind = MaterialKind::Texture;
    int32_t textureID = 0;
    RGBColor color{65535, 65535, 65535};
    ShortPoint scale{100, 100};
    uint8_t modifiers = 0;
    // Custom images: the name an accessory takes from the picture's info file
    // (empty when there is none).
    std::string accessoryName;
};

// 1 when an object was changed, 0 otherwise (also for sky and ground, whose
// settings are changed).
int ApplyTexture(QPoint point, int32_t textureID, uint8_t modifiers);
// The picture is registered as a custom material; the info file may be empty
// or missing.
int ApplyCustomTextureImage(QPoint point, const std::string& picturePath, const std::string& infoPath,
                            uint8_t modifiers);
// The colour packed as red + green * 256 + blue * 65536 of 8-bit values. With
// the scale flag every scale written is (-1, scaleValue).
int ApplyColor(QPoint point, uint32_t packedColor, bool scaleFlag, int16_t scaleValue, uint8_t modifiers);

// The material of a colour drop: no texture, each 8-bit component c as
// c * 257, scales (100, 100) or (-1, scaleValue) with the flag.
MaterialApply ColorMaterial(uint32_t packedColor, bool scaleFlag, int16_t scaleValue);

// The same after the pick: writes the material for a pick's outcome. A slot:
// a tool whose surfaces stand for parts of a larger design gives the
// material to the whole part.
int HostApplyMaterialToPick(const PickResult& pick, const MaterialApply& apply);
extern Replaceable<int(const PickResult&, const MaterialApply&)> ApplyMaterialToPick;

// Gives the material to every part of the object's cabinet with the part code.
void AssignCabinetTextures(int32_t partCode, int32_t textureID, const ShortPoint* scale, const RGBColor* color,
                           Objex* object);
