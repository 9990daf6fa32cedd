#pragma once
// WMF records played onto a metafile playback, one handler per record function.

#include <cstdint>

class TMetafilePlayback;
class TRecordView;

// Plays one WMF record; false when the player skips its function.
bool PlayWmfRecord(TMetafilePlayback& playback, uint16_t function, const TRecordView& record);
