#pragma once
// What the engine asks of the content library: the plant data records that
// plant objects point at. The content library fills the entries; until then
// each holds a recording default (hooks.h) that makes no record.

struct Objex;
struct PlantInfo;

struct LibraryHooks {
    PlantInfo* (*CreatePlantInfo)(long textureID);
    // A plant record made from the user's picture; null without one.
    PlantInfo* (*CreateUserPlantInfo)(const char* path);
    PlantInfo* (*DuplicatePlantInfo)(const PlantInfo* info);
    void (*DeletePlantInfo)(PlantInfo* info);
    // The plant's current size; with rescale 1 the plant is also resized and re-rendered.
    void (*GetPlantBounds)(Objex* plant, float* width, float* height, int rescale);
};

// The entries in force, and the recording defaults.
extern constinit LibraryHooks gLibraryHooks;
extern const LibraryHooks kRecordingLibraryHooks;
