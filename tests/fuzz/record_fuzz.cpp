// The jet record a partner sends. Whatever the bytes: every three of them read
// as a `CompressedInt` write back the same; a record that is read holds only
// values a partner's jet can have, and writes back to the very bytes it came
// from, since every field has one way to be written.
#include <algorithm>
#include <cmath>
#include <string>

#include "fuzz_check.h"
#include "world/compressed_int.h"
#include "world/headings.h"
#include "world/plane_record.h"
#include "world/planes.h"
#include "world/shot.h"

namespace vorlan::fuzz {
namespace {

bool Whole(float value, double low, double high) { return value >= low && value <= high && value == std::floor(value); }

// Tries a read at every offset, the end included; offsets where nothing is read are skipped. A
// read value must encode back to the very bytes it came from, so no value has two spellings.
void CheckCompressedInts(std::string_view bytes) {
    for (size_t at = 0; at <= bytes.size(); ++at) {
        const std::optional<int16_t> value = UnCompressInt(bytes, at);
        if (!value) continue;
        Require(*value != INT16_MIN, "a CompressedInt is -32767..32767");
        Require(CompressInt(*value) == bytes.substr(at, kCompressedIntSize), "a CompressedInt read writes back the same");
    }
}

void CheckShot(const ShotRec& shot) {
    // The holder is zero in any record read, whatever the bytes held.
    Require(shot.ShotDC == 0, "a shot's holder does not travel");
    Require(shot.ShotKind == kBombShot || shot.ShotKind == kMissileShot, "a shot is a bomb or a missile");
    Require(IsHeading(shot.ShotDir), "a shot's heading is 0..7");
    // The upper bound keeps the state plus kShotStateBias within 255.
    Require(shot.ShotState >= kShotFree && shot.ShotState <= 255 - kShotStateBias, "a shot's state fits its byte");
}

void CheckRanges(const PlaneRecord& record) {
    Require(Whole(record.Index, 0, PlaneArray::kCount - 1), "the jet index names a jet");
    Require(IsHeading(record.dir), "the heading is 0..7");
    Require(Whole(record.AnimFrame, 0, 1), "the frame is 0 or 1");
    Require(Whole(record.NextShot, 0, kShotSlots - 1), "the next shot names a slot");
    Require(Whole(record.ShotNum, 0, kMaxShotsAlive), "at most five shots are alive");
    Require(Whole(record.IsDead, 0, 255), "the death countdown fits its byte");
    // These seven fields travel as CompressedInts, so each shares their range.
    for (int16_t field : {record.X, record.Y, record.Killed, record.Hit, record.OwnerDeaths, record.OwnerKills,
                          record.OwnerCKills})
        Require(field != INT16_MIN, "a CompressedInt is -32767..32767");
    for (const ShotRec& shot : record.Shots) CheckShot(shot);
    const auto alive = std::count_if(record.Shots.begin(), record.Shots.end(),
                                     [](const ShotRec& shot) { return shot.ShotState != kShotFree; });
    // Being at most five is not enough: ShotNum must equal the number of slots whose state is not
    // free.
    Require(record.ShotNum == static_cast<float>(alive), "the shot count is the number of shots alive");
}

}  // namespace
}  // namespace vorlan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vorlan;
    using namespace vorlan::fuzz;
    const std::string_view bytes = Text(data, size);
    CheckCompressedInts(bytes);
    const std::optional<PlaneRecord> record = ReadPlaneRecord(bytes);
    // A longer input must read exactly as its first kPlaneRecordSize bytes do, failure included,
    // so trailing bytes never change the outcome.
    if (size > kPlaneRecordSize)
        Require(record == ReadPlaneRecord(bytes.substr(0, kPlaneRecordSize)), "bytes after the 81st are not read");
    if (!record) return 0;
    // Any successful read implies a whole record was there.
    Require(size >= kPlaneRecordSize, "a record is 81 bytes");
    CheckRanges(*record);
    // With one encoding per field, writing the record reproduces its source bytes exactly.
    Require(WritePlaneRecord(*record) == bytes.substr(0, kPlaneRecordSize), "a record read writes back the same");
    return 0;
}
