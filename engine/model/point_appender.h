#pragma once
// Appends a run of points at the end of an object's list for a reader whose
// records hold every value of a point: each record comes from the point pool
// linked and owned, and with nothing else set, not even zeroed, so that the
// reader writes each of its bytes once. The reader sets every other field
// (pointID too) before it reads on; a record must never be left half set.
// AppendNewPoint is the form for readers that set only some values.
//
// The list's end is found once for the run, and the object's hint and count
// are brought up to date when the appender goes, as AppendNewPoint leaves
// them after as many calls.

#include "engine/model/layer_box_index.h"
#include "engine/model/objects.h"
#include "engine/model/record_pool.h"

#include <cstdint>

struct TrimRecord;

class PointAppender {
public:
    explicit PointAppender(Objex* owner)
        : pool_(PointPool()), trimPool_(TrimRecordPool()), owner_(owner),
          last_(owner->firstPoint ? LastPoint(owner) : nullptr)
    {
    }
    ~PointAppender()
    {
        if (appended_ == 0)
            return;
        owner_->lastPointHint = last_;
        owner_->pointCount += appended_;
    }
    PointAppender(const PointAppender&) = delete;
    PointAppender& operator=(const PointAppender&) = delete;

    // A record linked at the end with only prev, next and owner set; null
    // without memory.
    Poinz* Append()
    {
        auto* point = static_cast<Poinz*>(pool_.Take());
        if (!point)
            return nullptr;
        NoteModelChanged();
        point->owner = owner_;
        point->next = nullptr;
        point->prev = last_;
        (last_ ? last_->next : owner_->firstPoint) = point;
        last_ = point;
        ++appended_;
        return point;
    }

    // Room for a trim record of a wall's point, from the records' pool,
    // with no value set (delete frees it, as any trim record); null without
    // memory.
    TrimRecord* TakeTrimRecord() { return static_cast<TrimRecord*>(trimPool_.Take()); }

private:
    RecordPool& pool_;
    RecordPool& trimPool_;
    Objex* owner_;
    Poinz* last_;
    int32_t appended_ = 0;
};
