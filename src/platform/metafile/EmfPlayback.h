#pragma once
// EMF records played onto a metafile playback, one handler per record type.

#include <cstdint>

class TMetafilePlayback;
class TRecordView;

// Plays one EMF record; false when the player skips its type.
bool PlayEmfRecord(TMetafilePlayback& playback, uint32_t type, const TRecordView& record);
