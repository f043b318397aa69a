/*
 * Turns a PlaneRecord into its 81 bytes and back, field by field in the header's order.
 * WritePlaneRecord appends one-byte fields through ByteOf, 16-bit fields through CompressInt, then
 * the six shot slots. ReadPlaneRecord walks the same order with a FieldReader, which checks each
 * field against what a writer can produce but keeps reading, so one check at the end decides the
 * whole record. Both sides must keep the same order.
 */
#include "world/plane_record.h"

#include <algorithm>

#include "core/numbers.h"
#include "world/compressed_int.h"
#include "world/headings.h"
#include "world/planes.h"

namespace vorlan {

namespace {

constexpr int kLastHeading = kHeadings - 1;
constexpr int kLastFrame = 1;
constexpr int kLastSlot = kShotSlots - 1;
constexpr int kMostAlive = static_cast<int>(kMaxShotsAlive);
constexpr int kLastJet = PlaneArray::kCount - 1;
constexpr int kLastKind = static_cast<int>(kMissileShot);
// Free (-3) plus the bias of 10 gives 7, the lowest state byte a writer sends.
constexpr int kLowestState = kShotFree + kShotStateBias;
constexpr int kTopByte = 255;

// Rounds then clamps, so 300.4 goes out as 255 and -2 as 0; going through unsigned char keeps 255
// as the byte 0xFF.
char ByteOf(double value) {
    return static_cast<char>(static_cast<unsigned char>(std::clamp(NearestInt32(value), 0, kTopByte)));
}

// Reads the fields in record order from bytes known to hold a whole record,
// noting any field outside what a partner sends.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

    float Byte(int low, int high) {
        // No bounds check here: ReadPlaneRecord checks the length before any field is read.
        const int code = static_cast<unsigned char>(bytes_[at_++]);
        wellFormed_ = wellFormed_ && code >= low && code <= high;
        return static_cast<float>(code);
    }

    int16_t Int() {
        const std::optional<int16_t> value = UnCompressInt(bytes_, at_);
        // Advances even when decoding fails, so later fields stay at their offsets; a failed value
        // reads as 0.
        at_ += kCompressedIntSize;
        wellFormed_ = wellFormed_ && value.has_value();
        return value.value_or(0);
    }

    bool WellFormed() const { return wellFormed_; }

private:
    std::string_view bytes_;
    size_t at_ = 0;
    bool wellFormed_ = true;
};

void WriteShot(std::string& bytes, const ShotRec& shot) {
    bytes += ByteOf(shot.ShotKind);
    bytes += ByteOf(shot.ShotDir);
    bytes += ByteOf(shot.ShotState + static_cast<double>(kShotStateBias));
    bytes += CompressInt(shot.ShotX);
    bytes += CompressInt(shot.ShotY);
}

ShotRec ReadShot(FieldReader& fields) {
    ShotRec shot;
    shot.ShotKind = fields.Byte(0, kLastKind);
    shot.ShotDir = fields.Byte(0, kLastHeading);
    // A byte of 7 decodes to free (-3), one of 13 to 3 steps of flight.
    shot.ShotState = static_cast<int16_t>(fields.Byte(kLowestState, kTopByte) - kShotStateBias);
    shot.ShotX = fields.Int();
    shot.ShotY = fields.Int();
    return shot;
}

// Counts every slot that is not free, so a slot at impact or in a cloud counts as alive.
int AliveShots(const std::array<ShotRec, kShotSlots>& shots) {
    return static_cast<int>(
        std::count_if(shots.begin(), shots.end(), [](const ShotRec& shot) { return shot.ShotState != kShotFree; }));
}

}  // namespace

std::string WritePlaneRecord(const PlaneRecord& record) {
    std::string bytes;
    bytes.reserve(kPlaneRecordSize);
    bytes += ByteOf(record.Index);
    bytes += CompressInt(record.X);
    bytes += CompressInt(record.Y);
    for (float field : {record.dir, record.AnimFrame, record.NextShot, record.ShotNum, record.IsDead})
        bytes += ByteOf(field);
    for (int16_t field : {record.Killed, record.Hit, record.OwnerDeaths, record.OwnerKills, record.OwnerCKills})
        bytes += CompressInt(field);
    // Each slot adds 9 bytes, so six slots after the 27 fixed bytes make 81.
    for (const ShotRec& shot : record.Shots) WriteShot(bytes, shot);
    return bytes;
}

std::optional<PlaneRecord> ReadPlaneRecord(std::string_view bytes) {
    if (bytes.size() < kPlaneRecordSize) return std::nullopt;
    FieldReader fields(bytes);
    PlaneRecord record;
    record.Index = fields.Byte(0, kLastJet);
    record.X = fields.Int();
    record.Y = fields.Int();
    record.dir = fields.Byte(0, kLastHeading);
    record.AnimFrame = fields.Byte(0, kLastFrame);
    record.NextShot = fields.Byte(0, kLastSlot);
    record.ShotNum = fields.Byte(0, kMostAlive);
    record.IsDead = fields.Byte(0, kTopByte);
    record.Killed = fields.Int();
    record.Hit = fields.Int();
    record.OwnerDeaths = fields.Int();
    record.OwnerKills = fields.Int();
    record.OwnerCKills = fields.Int();
    for (ShotRec& shot : record.Shots) shot = ReadShot(fields);
    // A jet counts the shots it has alive; any other count would run below 0, or
    // never back to 0, as the shots end, and the jet would never fire again.
    if (!fields.WellFormed() || record.ShotNum != static_cast<float>(AliveShots(record.Shots))) return std::nullopt;
    return record;
}

}  // namespace vorlan
