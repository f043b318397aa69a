// The registry file and the instance lock between processes: concurrent writers, writers
// killed mid-write, and instances that come and go.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/child_process.h"
#include "platform/file_lock.h"
#include "platform/instance_lock.h"
#include "platform/registry_file.h"
#include "platform/whole_file.h"
#include "support/temp_dir.h"

namespace vorlan {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;

// The helper process the tests start; its first argument picks write, count, batch, read or
// instance.
constexpr char kWriter[] = REGISTRY_WRITER;
// Must match the helper's key, or Get here would not see the values the helper sets.
constexpr char kKey[] = "Software\\Quentaro\\Vorlan Screen Saver";

// Keeps only the permission bits, which the tests compare with 0600 and 0700.
unsigned ModeOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

// Opens the file afresh on each call, as a separate writer would, creates the key if it is missing
// and sets one value; the first status other than ERROR_SUCCESS is returned.
long Set(const fs::path& path, const std::string& name, uint32_t type, const std::string& bytes) {
    RegistryFile file(path);
    HKEY key = 0;
    if (const long status = file.RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key); status != ERROR_SUCCESS) return status;
    return file.RegSetValueExA(key, name, type, reinterpret_cast<const uint8_t*>(bytes.data()),
                               static_cast<uint32_t>(bytes.size()));
}

// Asks twice: first with no buffer to learn the size, then into a string of that size; a missing
// key or value, or a failed second read, gives nullopt.
std::optional<std::string> Get(const fs::path& path, const std::string& name) {
    RegistryFile file(path);
    HKEY key = 0;
    uint32_t size = 0;
    if (file.RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key) != ERROR_SUCCESS) return std::nullopt;
    if (file.RegQueryValueExA(key, name, nullptr, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    std::string bytes(size, '\0');
    if (file.RegQueryValueExA(key, name, nullptr, reinterpret_cast<uint8_t*>(bytes.data()), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return bytes;
}

// Both helpers run at once, each setting its 30 names to 0, 1, 2 in turn; a stale copy of the file
// written back by either would leave some name missing or below kRounds - 1 = 2.
TEST(RegistryFileBetweenProcesses, TwoWritersAtOnceLoseNoValue) {
    const testing::TempDir dir;
    const fs::path file = dir / "registry.reg";
    const int kNames = 30;
    const int kRounds = 3;
    ChildProcess first({kWriter, "write", file, "First", std::to_string(kNames), std::to_string(kRounds)});
    ChildProcess second({kWriter, "write", file, "Second", std::to_string(kNames), std::to_string(kRounds)});
    ASSERT_EQ(first.wait(), 0);
    ASSERT_EQ(second.wait(), 0);

    for (const std::string prefix : {"First", "Second"}) {
        for (int i = 0; i < kNames; ++i) {
            EXPECT_EQ(Get(file, prefix + std::to_string(i)), std::to_string(kRounds - 1)) << prefix << i;
        }
    }
}

// Whatever instant the writer dies at, the file is exactly what a clean write of the old or
// the new counter gives.
TEST(RegistryFileBetweenProcesses, AWriterKilledAnywhereLeavesTheOldOrTheNewFile) {
    const testing::TempDir dir;
    const fs::path file = dir / "registry.reg";
    const fs::path reference = dir / "reference.reg";
    std::string kept;
    // 4000 bytes running 0 to 250 and round again, so the compared files hold more than the short
    // counter.
    for (int i = 0; i < 4000; ++i) kept += static_cast<char>(i % 251);
    ASSERT_EQ(Set(file, "Kept", REG_BINARY, kept), ERROR_SUCCESS);
    ASSERT_EQ(Set(file, "Counter", REG_SZ, "0"), ERROR_SUCCESS);

    // A fixed seed repeats the same kill instants on each run; each pause is 0 to 3000
    // microseconds after the helper's first write.
    std::mt19937 random(1103);
    std::uniform_int_distribution<int> pause(0, 3000);
    const auto enough = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    long last = 0;
    for (int round = 0; round < 40 && std::chrono::steady_clock::now() < enough; ++round) {
        ChildProcess writer({kWriter, "count", file});
        // The helper says ready only once a write of Counter has gone through, so even a kill with
        // no pause leaves a counter above the last round's.
        ASSERT_EQ(writer.readLine(), "ready");
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        writer.kill();

        const std::optional<std::string> counter = Get(file, "Counter");
        ASSERT_TRUE(counter) << "round " << round;
        // The helper starts at the stored value plus one, so each round must move the counter
        // strictly up; a lost or rolled-back write would show here.
        const long now = std::stol(*counter);
        EXPECT_GT(now, last) << "round " << round;
        last = now;
        // The reference is built from nothing with the same two values in the same order, so byte
        // equality means the killed writer left what a clean write of the value it reached gives.
        fs::remove(reference);
        ASSERT_EQ(Set(reference, "Kept", REG_BINARY, kept), ERROR_SUCCESS);
        ASSERT_EQ(Set(reference, "Counter", REG_SZ, *counter), ERROR_SUCCESS);
        ASSERT_EQ(testing::ReadFile(file), testing::ReadFile(reference)) << "round " << round;
    }
    // Neither its lock nor its half-written temporary file stands in the way.
    EXPECT_EQ(Set(file, "Counter", REG_SZ, "done"), ERROR_SUCCESS);
    EXPECT_EQ(Get(file, "Counter"), "done");
    EXPECT_EQ(ModeOf(file), 0600u);
}

// Each helper round sets all 33 values to the round number inside one batch; after the kill every
// value must equal Setting0, so a batch never shows half-applied.
TEST(RegistryFileBetweenProcesses, ABatchKilledAnywhereLeavesAllItsValuesOldOrAllNew) {
    const testing::TempDir dir;
    const fs::path file = dir / "registry.reg";
    constexpr int kValues = 33;
    std::mt19937 random(2207);
    std::uniform_int_distribution<int> pause(0, 5000);
    const auto enough = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int round = 0; round < 40 && std::chrono::steady_clock::now() < enough; ++round) {
        ChildProcess writer({kWriter, "batch", file, "Setting", std::to_string(kValues)});
        ASSERT_EQ(writer.readLine(), "ready");
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        writer.kill();

        const std::optional<std::string> first = Get(file, "Setting0");
        ASSERT_TRUE(first) << "round " << round;
        for (int i = 1; i < kValues; ++i) ASSERT_EQ(Get(file, "Setting" + std::to_string(i)), first) << "round " << round;
    }
}

// The test process itself holds the exclusive lock throughout; the reader can answer with the
// stored text only by giving up its wait and reading the file as it stands.
TEST(RegistryFileBetweenProcesses, AReaderWaitsForALockHeldTooLongOnlyAMomentThenReadsTheFile) {
    const testing::TempDir dir;
    const fs::path file = dir / "registry.reg";
    ASSERT_EQ(Set(file, "Value", REG_SZ, "as it stands"), ERROR_SUCCESS);
    const FileLock stuck(LockPathOf(file), LockMode::Exclusive);  // a writer that never lets go
    ASSERT_TRUE(stuck.held());
    const auto start = std::chrono::steady_clock::now();
    ChildProcess reader({kWriter, "read", file, "Value"});
    EXPECT_EQ(reader.readLine(), "as it stands") << "the reader is still waiting";
    std::cout << "a reader waited "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()
              << " ms for a lock held by another\n";
}

// The check helper prints 1 or 0 for previousInstance() and ends; waiting for it keeps it from
// counting as an instance in the next check.
std::string InstanceCheck(const fs::path& lock) {
    ChildProcess check({kWriter, "instance", lock, "check"});
    std::string said = check.readLine();
    check.wait();
    return said;
}

TEST(InstanceLockBetweenProcesses, ARunningProcessIsAPreviousInstanceUntilItDies) {
    const testing::TempDir dir;
    // The vorlan folder does not exist yet; the lock creates it, and the checks below want it 0700
    // and the file 0600.
    const fs::path lock = dir / "vorlan" / "registry.reg.instance";
    ChildProcess first({kWriter, "instance", lock, "hold"});
    ASSERT_EQ(first.readLine(), "0");
    EXPECT_EQ(ModeOf(lock), 0600u);
    EXPECT_EQ(ModeOf(lock.parent_path()), 0700u);

    // While the first holds, a second sees a previous instance; killing the first leaves the
    // second counted, and only once both are gone does a check see 0.
    ChildProcess second({kWriter, "instance", lock, "hold"});
    ASSERT_EQ(second.readLine(), "1");
    first.kill();
    EXPECT_EQ(InstanceCheck(lock), "1");  // the second one still runs
    second.kill();
    EXPECT_EQ(InstanceCheck(lock), "0");
}

TEST(InstanceLockBetweenProcesses, ThisProcessCountsWhileItsObjectLives) {
    const testing::TempDir dir;
    const fs::path lock = dir / "registry.reg.instance";
    // Held in an optional so reset() ends the lock's life mid-test; its own previousInstance() is
    // false because nothing else holds the file.
    std::optional<InstanceLock> mine(std::in_place, lock);
    EXPECT_FALSE(mine->previousInstance());
    EXPECT_EQ(InstanceCheck(lock), "1");
    mine.reset();
    EXPECT_EQ(InstanceCheck(lock), "0");
}

}  // namespace
}  // namespace vorlan
