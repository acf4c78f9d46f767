#pragma once
// Appends a run of points at the end of an object's list for a reader whose
// records hold every value of a point: each record comes from the point pool
// owned and linked from the one before it, and with nothing else set, not
// even zeroed, so that the reader writes each of its bytes once. The reader
// sets every other field but next (pointID too) before it reads on; a record
// must never be left half set. A record's next is set when the one after it
// is appended, the last one's when the appender goes: nothing walks the list
// meanwhile. AppendNewPoint is the form for readers that set only some values.
//
// The list's end is found once for the run, and the object's hint and count
// and the model's change stamp are brought up to date when the appender goes,
// as AppendNewPoint leaves them after as many calls.

#include "engine/model/layer_box_index.h"
#include "engine/model/objects.h"
#include "engine/model/record_pool.h"

#include <cstdint>

struct TrimRecord;

class PointAppender {
public:
    explicit PointAppender(Objex* owner)
        : pool_(PointPool()), trimPool_(TrimRecordPool()), owner_(owner),
          last_(owner->firstPoint ? LastPoint(owner) : nullptr), link_(last_ ? &last_->next : &owner->firstPoint)
    {
    }
    ~PointAppender()
    {
        if (appended_ == 0)
            return;
        *link_ = nullptr;
        gModelChangeStamp += static_cast<uint64_t>(appended_);  // NoteModelChanged for each
        owner_->lastPointHint = last_;
        owner_->pointCount += appended_;
    }
    PointAppender(const PointAppender&) = delete;
    PointAppender& operator=(const PointAppender&) = delete;

    // A record linked at the end with only prev and owner set; null
    // without memory.
    Poinz* Append()
    {
        auto* point = static_cast<Poinz*>(pool_.Take());
        if (!point)
            return nullptr;
        point->owner = owner_;
        point->prev = last_;
        *link_ = point;
        link_ = &point->next;
        last_ = point;
        ++appended_;
        return point;
    }

    // Room for a trim record of a wall's point, from the records' pool,
    // with no value set (delete frees it, as any trim record); null without
    // memory.
    // Inline: left to itself the compiler keeps it apart, a call for each.
    [[gnu::always_inline]] TrimRecord* TakeTrimRecord() { return static_cast<TrimRecord*>(trimPool_.Take()); }

private:
    RecordPool& pool_;
    RecordPool& trimPool_;
    Objex* owner_;
    Poinz* last_;
    Poinz** link_;  // where the next record is linked: last_->next, or the list's start
    int32_t appended_ = 0;
};
