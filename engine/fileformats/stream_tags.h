#pragma once
// The 16-bit tags that open the records of the document stream, the clipboard
// and the side files (templates, symbols, library objects, cabinets). One
// home, so a reader and a writer of any file cannot disagree on a number.
// The exchange file's own tags are in exchange_layout.h; the palette records'
// 32-bit tags in palette_file.h.

#include <cstdint>

constexpr int16_t kLayerTag = 100;
constexpr int16_t kObjectTag = 200;
constexpr int16_t kWallAttachmentTag = 201;
constexpr int16_t kGroupStartTag = 202;
constexpr int16_t kGroupEndTag = 203;
constexpr int16_t kDeckAttachmentTag = 204;
constexpr int16_t kCabinetStartTag = 206;  // a cabinet group, its state after the tag
constexpr int16_t kCabinetEndTag = 207;
constexpr int16_t kTrimStartTag = 208;
constexpr int16_t kTrimEndTag = 209;
constexpr int16_t kProfileStartTag = 210;
constexpr int16_t kProfileEndTag = 211;
constexpr int16_t kPartsStartTag = 212;
constexpr int16_t kPartsEndTag = 213;
constexpr int16_t kRoofAttachmentTag = 214;
constexpr int16_t kSkylightPartsStartTag = 215;
constexpr int16_t kSkylightPartsEndTag = 216;
constexpr int16_t kOldDimensionLabelTag = 300;
constexpr int16_t kSectionEndTag = 400;
constexpr int16_t kToolDataTag = 600;
constexpr int16_t kToolDataEndTag = 601;
constexpr int16_t kToolDataSectionEndTag = 602;
constexpr int16_t kFacetListTag = 650;
constexpr int16_t kFacetEndTag = 651;
constexpr int16_t kDefinitionEndTag = 1999;  // ends a template definition
