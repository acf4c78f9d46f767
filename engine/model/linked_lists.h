#pragma once
// The two operations on the engine's lists of records linked by prev and next
// (objects, points, layers, views, palettes, tool data...), for any record
// type with those two fields.

// Appends the record at the end of the list; the record becomes its last.
template <typename Record>
void AppendRecord(Record*& head, Record* record)
{
    record->next = nullptr;
    Record* last = head;
    while (last && last->next)
        last = last->next;
    record->prev = last;
    if (last)
        last->next = record;
    else
        head = record;
}

// Takes the record out of the list; its own links are cleared.
template <typename Record>
void UnlinkRecord(Record*& head, Record* record)
{
    if (record->prev)
        record->prev->next = record->next;
    else
        head = record->next;
    if (record->next)
        record->next->prev = record->prev;
    record->prev = nullptr;
    record->next = nullptr;
}
