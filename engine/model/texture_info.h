#pragma once
// Texture files and their info files.
//
// Built-in textures (identifiers 1 to 14999) are known by number only; their
// picture files ("SHRUBS/SHRUB1.QTX") and info files (".QTI", INI form) are
// found from the number by a fixed table. Custom textures (20000 and more) have
// the path that the document's custom texture list keeps. An info file holds
// the texture's real size in world units (section "Size", keys "Width" and
// "Height"; -1 fits the texture to the object) and, for custom textures,
// whether black is transparent (section "Opacity", key "Alpha").

#include "engine/model/replaceable.h"

#include <cstdint>
#include <optional>
#include <string>

// The relative file name of a built-in texture, with forward slashes; the
// empty text for an identifier without a file. False (name untouched) outside
// 1..14999.
bool HostGetTextureFileNameFromID(int32_t textureID, std::string& name);
// The scale-model tool also names its template images.
extern Replaceable<bool(int32_t, std::string&)> GetTextureFileNameFromID;

// The full path of a built-in texture's info file: the shared texture folder
// for the plants (3000 to 13023), the machine-wide texture folder for the
// others, "/", and the file name with ".QTI" for ".QTX"; the folder and "/"
// alone for an identifier without a file. Empty when the folder is unknown.
// False (path untouched) outside 1..14999.
bool HostGetTextureInfoFileNameFromID(int32_t textureID, std::string& path);
extern Replaceable<bool(int32_t, std::string&)> GetTextureInfoFileNameFromID;

// For a custom texture: the custom texture folder, "/", and the document's path
// for the identifier with its last three characters replaced by "QTI". When
// the document keeps no path, the folder and "/" and false. Below 20000 the
// path is untouched and the answer false.
bool GetCustomTextureInfoFileNameFromID(int32_t textureID, std::string& path);

// Repairs a stored path that no longer leads to a file (written on another
// machine, or in the Windows form): when the file exists (letter case aside)
// the path names it; otherwise, when a file of the same name is in the content
// folder, the path becomes that file; otherwise it stays as it was.
void Validate512Pathname(std::string& path);

// The wire-frame picture that stands for a plant texture in the wire-frame
// style: 14061 shrubs, 14062 annuals, ... 14071 edibles, 14060 (the tree) for
// every other identifier from 1 to 14999; 0 outside that range.
int32_t GetWireFramePlantTextureIDNameFromID(int32_t textureID);

// The file name inside a path: what follows its last slash or backslash, the
// whole text when there is none; null for a null or empty path.
const char* SetPathPtrToFilename(const char* path);

// Checks a stored file path. 1 when the file exists (letter case aside; a
// Windows path never does) and the path names it. Otherwise, with
// searchContent, a file of the same name in the content folder: the path
// becomes it and the answer is 1. Otherwise, without searchContent and with
// usePlaceholder, the path becomes the custom texture folder's placeholder
// picture ("NA.QTX") and the answer is 0. Else 0 and the path is untouched.
int32_t VerifyOrFindFile(std::string& path, bool searchContent, bool usePlaceholder);

// The custom texture folder's placeholder picture for a missing texture, or
// nothing when the folder holds none.
std::optional<std::string> MissingTexturePlaceholderPath();

// A built-in texture's real width and height: 100 and 100 unless its info file
// says otherwise; each size is read once for the support root in force
// (DOMISTO_SUPPORT_ROOT), the files being library content. Other identifiers leave
// the outputs unchanged.
void LoadTextureWH(int32_t textureID, int32_t& width, int32_t& height);

// A custom texture's real width and height from its info file, 12 and 12 when
// the file gives none. Other identifiers leave the outputs unchanged.
void LoadCustomTextureWH(int32_t textureID, int32_t& width, int32_t& height);

// 1 below 20000; for a custom texture 1 when its info file asks for
// transparent black ("Opacity", "Alpha" not 0), else 0.
int32_t LoadCustomTextureAlpha(int32_t textureID);

// Texture coordinate scales for a face of the given plan-unit width and height,
// from the texture's real size; (1, 1) when no size applies.
void ComputeTextureScale(int32_t textureID, float width, float height, float& uScale, float& vScale);

// What ComputeTextureScale does for one texture, read once: a scale is the
// face's size over the divisor, or the default where the divisor is 0. A
// builder of many faces of one texture keeps it instead of reading the
// texture's info file for every face.
struct TextureScaleRule {
    float uDivisor = 0.0f;
    float vDivisor = 0.0f;
    float uDefault = 1.0f;
    float vDefault = 1.0f;
    void Apply(float width, float height, float& uScale, float& vScale) const;
};
TextureScaleRule TextureScaleRuleOf(int32_t textureID);
