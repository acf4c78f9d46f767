#include "engine/model/attachment_records.h"

int RoofAttachmentPartListOfType(int16_t type)
{
    switch (type) {
    case 61: return 0;
    case 19: return 1;
    case 128: return 2;
    case 158: return 3;
    case 165: return 4;
    default: return -1;
    }
}
