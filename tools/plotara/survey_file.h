#pragma once
// Survey files (".sdo"): a header naming the format and the notation and
// label flags in use when written, then the leg count and one 18-byte record
// per leg, all little-endian. Version 1 files (the shorter magic text) hold
// lengths in feet and are read only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/plotara/survey_points.h"

inline constexpr std::string_view kSurveyFileMagicV2 = "Velmor! Surveyor Data Object (SDO) Object File v9";
inline constexpr std::string_view kSurveyFileMagicV1 = "Velmor! Surveyor Data Object (SDO) Object File";
inline constexpr std::size_t kSurveyFileHeaderSize = 4 + kSurveyFileMagicV2.size() + 2 + 4;
inline constexpr std::size_t kSurveyLegRecordSize = 18;

// The whole file for the settings and the legs, in list order.
std::string SurveyFileBytes(const SurveySettings& settings, const std::vector<SurveyPoint>& legs);

// The legs of a survey file's bytes, numbered 0, 1, 2 … whatever IDs the file
// holds, lengths in inches. False, with `legs` untouched, for bytes that are
// no survey file or hold fewer legs than their count says.
bool ParseSurveyFile(std::string_view bytes, std::vector<SurveyPoint>* legs);

// The current survey written to the file in one piece; a failed write leaves
// the file that was there as it was. The hidden-extension choice of the save
// panels has no meaning on this system and is kept only as the argument.
bool WriteSurveyFile(const std::filesystem::path& path, bool hideExtension = false);

// The file's legs replace the current survey and the property line is drawn
// again from them; a file that cannot be read changes nothing. The notation
// and the label flags stay as they are.
bool ReadSurveyFile(const std::filesystem::path& path);

// The survey's legs in list order.
std::vector<SurveyPoint> CurrentSurveyLegs();
