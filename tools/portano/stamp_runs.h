#pragma once
// The runs of a kept plan picture written onto the page. A run is the span
// of one of the picture's rows that it paints, copied pixel for pixel. Most
// runs of a label are a few pixels, where a call of memcpy costs more than
// the pixels; the widest vectors the processor has write a run of up to
// sixteen pixels with one masked store. Every kind writes the same pixels as
// the plain loop, which tests check one kind at a time.

#include <QRgb>

#include <cstddef>

struct StampRun {
    int y = 0;
    int x = 0;
    int length = 0;
    // The run's first pixel in the picture's bits.
    const QRgb* source = nullptr;
};

enum class StampRunInstructions { kPlain, kAvx512 };

// Writes runs[first], runs[first + 1]... (in the order of their rows) up to
// `count` while their row is at most `lastRow`, the picture's top left at
// `corner` in a page whose rows lie `stride` bytes apart; returns the index
// of the first run not written.
using StampRunsWriter = std::size_t (*)(const StampRun* runs, std::size_t first, std::size_t count, int lastRow,
                                        unsigned char* corner, long long stride);

// The writer of the widest kind at hand, chosen once.
StampRunsWriter WidestStampRunsWriter();
// The writer of one kind; null when the processor lacks it.
StampRunsWriter StampRunsWriterOf(StampRunInstructions instructions);
