#pragma once
// What an object read from an older version lacks, filled in by kind, and the
// rebuild of its derived geometry after reading.

struct Objex;

// Fills in the values that the file's version (sInputVersion) does not hold
// and rebuilds the object's 3D data by kind.
void CompleteReadObject(Objex* object);

// While alive, the wall named is completed by CompleteReadObject (or deleted)
// before anything looks at its attachments' bounds: its attachments' read
// leaves their bounds empty, for the fit of the completion to measure (once,
// from the fitted points); those the fit leaves are measured after it.
class WallCompletionFollows {
public:
    explicit WallCompletionFollows(const Objex* wall);
    ~WallCompletionFollows();
    WallCompletionFollows(const WallCompletionFollows&) = delete;
    WallCompletionFollows& operator=(const WallCompletionFollows&) = delete;

    // Whether the attachments read for this wall may be left unmeasured.
    static bool Covers(const Objex* wall);

private:
    const Objex* saved_;
};

// While held, walls' attachments are measured as they are read, as a read
// that no completion follows measures them (the plain path, for comparison).
class ScopedAttachmentBoundsAtRead {
public:
    ScopedAttachmentBoundsAtRead();
    ~ScopedAttachmentBoundsAtRead();
    ScopedAttachmentBoundsAtRead(const ScopedAttachmentBoundsAtRead&) = delete;
    ScopedAttachmentBoundsAtRead& operator=(const ScopedAttachmentBoundsAtRead&) = delete;
};

// Marks an attachment's bounds as left for its wall's completion to measure.
void LeaveBoundsToCompletion(Objex* attachment);
