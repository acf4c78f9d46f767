#pragma once
// The layer record of the object section: tag 100, a 256-byte name, the
// visible and active bytes and the height.

struct Layer;

// Writes the tag and the record; nothing for null.
void WriteALayer(const Layer* layer);
// Reads one record after its tag into a new layer, appended to the current
// document unless gOpenSymbol is set, and always visible. The record is
// consumed also when no layer can be made (null is then answered), and when
// the stream fails (null, StreamReadFailed() set).
Layer* ReadALayer();
