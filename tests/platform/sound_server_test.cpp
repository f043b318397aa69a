// Sounds on a real sound server: each test starts a PulseAudio server whose sink plays into
// nothing and a sound_player process that plays into it, and watches the streams that reach
// the server.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/pulse_server.h"
#include "platform/wave_files.h"
#include "support/temp_dir.h"

namespace vorlan {
namespace {

namespace fs = std::filesystem;
using testing::PulseServer;
using testing::SinkInputEvents;
using testing::SoundPlayer;
using Events = std::vector<std::string>;

constexpr char kPlayer[] = SOUND_PLAYER;

// Events read as "<kind> <stream>"; with no space, find gives npos, npos + 1 wraps to 0, and the
// whole event is returned.
std::string StreamOf(const std::string& event) { return event.substr(event.find(' ') + 1); }

// The streams that ended, in order.
std::vector<std::string> Ended(const Events& events) {
    // Only remove events count, so a stream appears once for each time it ended.
    std::vector<std::string> ended;
    for (const std::string& event : events) {
        if (event.starts_with("remove ")) ended.push_back(StreamOf(event));
    }
    return ended;
}

// Every stream the events name.
std::set<std::string> Streams(const Events& events) {
    // A set, so a stream named by several events is counted once.
    std::set<std::string> streams;
    for (const std::string& event : events) streams.insert(StreamOf(event));
    return streams;
}

// The sounds the tests play, in the player's current folder. The loop is shorter than the
// runs of ticks below, so it has to repeat to last through them.
class SoundServerTest : public ::testing::Test {
protected:
    // Each test gets its own server and player; the player must see exactly one output device, the
    // server's, before any test runs.
    void SetUp() override {
        ASSERT_TRUE(server_.ready()) << server_.log();
        testing::WriteSine(sounds_ / "Loop.Wav", 0.2, 440.0);
        testing::WriteSine(sounds_ / "Thunder.Wav", 0.6, 660.0);
        testing::WriteSine(sounds_ / "Short.Wav", 0.3, 880.0);
        testing::WriteFile(sounds_ / "Text.Wav", "not a wave file");
        player_.emplace(kPlayer, server_.clientEnvironment(), sounds_.path());
        ASSERT_EQ(player_->ask("devices"), "1") << player_->errors();
    }
    // The player must end on its own with code 0; a crash or abort shows here with its error
    // output.
    void TearDown() override {
        if (player_) {
            EXPECT_EQ(player_->finish(), 0) << player_->errors();
        }
    }

    std::string path(const std::string& name) const { return (sounds_ / name).string(); }
    std::string ask(const std::string& command) { return player_->ask(command); }

    PulseServer server_;
    testing::TempDir sounds_;
    std::optional<SoundPlayer> player_;
};

// Asking again for the loop that already plays, 50 times 10 ms apart, keeps it on one stream
// through its repeats; the stop ends that stream, and no other stream ever appears.
TEST_F(SoundServerTest, TheBackgroundLoopPlaysOnThroughTheTicksUntilTheStopRequest) {
    SinkInputEvents events(server_);
    ASSERT_EQ(ask("wave 25 Loop.Wav"), "done");
    const std::vector<std::string> loop = server_.sinkInputsOnceSettledAt(1);
    ASSERT_EQ(loop.size(), 1u);

    EXPECT_EQ(ask("ticks 50 25 Loop.Wav"), "done");
    EXPECT_EQ(ask("playing"), path("Loop.Wav"));
    EXPECT_EQ(server_.sinkInputs(), loop);

    EXPECT_EQ(ask("wave 2"), "done");
    EXPECT_EQ(ask("playing"), "none");
    EXPECT_TRUE(server_.sinkInputsOnceSettledAt(0).empty());
    const Events seen = events.take();
    EXPECT_EQ(Ended(seen), loop);
    EXPECT_EQ(Streams(seen).size(), 1u);
}

// until counts ticks of the loop request; ok means each tick before the last found the thunder
// still playing and kept it, and the last found silence and started the loop.
TEST_F(SoundServerTest, AOnceOnlySoundCutsTheLoopAndTheFirstTickAfterItsEndStartsTheLoopAgain) {
    SinkInputEvents events(server_);
    ASSERT_EQ(ask("wave 25 Loop.Wav"), "done");
    ASSERT_EQ(ask("wave 1 Thunder.Wav"), "done");
    EXPECT_EQ(ask("playing"), path("Thunder.Wav"));

    const std::string untilLoop = ask("until 25 Loop.Wav");
    EXPECT_TRUE(untilLoop.ends_with(" ok")) << untilLoop;
    EXPECT_GT(std::stoi(untilLoop), 1) << "the loop request was never refused while the thunder played";
    EXPECT_EQ(ask("playing"), path("Loop.Wav"));
    EXPECT_EQ(ask("wave 2"), "done");
    EXPECT_TRUE(server_.sinkInputsOnceSettledAt(0).empty());

    const Events seen = events.take();
    const std::vector<std::string> ended = Ended(seen);  // the loop, the thunder, the loop again
    ASSERT_EQ(ended.size(), 3u) << ::testing::PrintToString(seen);
    // No stream was seen that did not also end.
    EXPECT_EQ(Streams(seen), std::set<std::string>(ended.begin(), ended.end())) << ::testing::PrintToString(seen);
}

TEST_F(SoundServerTest, RequestsWithNoStopAreRefusedWhileASoundPlays) {
    ASSERT_EQ(ask("wave 25 Loop.Wav"), "done");
    // Events are watched only after the loop starts, so its start is not among them; each request
    // below answers 0, the loop plays on, and the server sees no stream added or removed.
    SinkInputEvents events(server_);
    for (const char* request : {"send 27 Short.Wav", "send 25 Thunder.Wav", "send 16 Loop.Wav", "send 18",
                                "send 16 Missing.Wav"}) {
        SCOPED_TRACE(request);
        EXPECT_EQ(ask(request), "0");
        EXPECT_EQ(ask("playing"), path("Loop.Wav"));
    }
    EXPECT_EQ(events.take(), Events{});
}

TEST_F(SoundServerTest, AFileThatCannotBePlayedPlaysNothingButStillStopsTheSound) {
    const struct {
        const char* request;
        const char* answer;
    } cases[] = {
        {"send 3 Missing.Wav", "0"},
        {"send 3 Text.Wav", "0"},
        {"send 3", "1"},
        {"send 1 Missing.Wav", "0"},
        {"send 2 Missing.Wav", "0"},
    };
    // Each case restarts the loop and watches from there: whether the request fails, as each named
    // one does, or succeeds, as the nameless one does, the loop's stream is removed and none is
    // added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        ASSERT_EQ(ask("wave 25 Loop.Wav"), "done");
        const std::vector<std::string> loop = server_.sinkInputsOnceSettledAt(1);
        ASSERT_EQ(loop.size(), 1u);
        SinkInputEvents events(server_);
        EXPECT_EQ(ask(c.request), c.answer);
        EXPECT_EQ(ask("playing"), "none");
        EXPECT_TRUE(server_.sinkInputsOnceSettledAt(0).empty());
        EXPECT_EQ(events.take(), Events{"remove " + loop[0]});
    }
    // With nothing playing, an unplayable once-only request adds no stream and removes none.
    SinkInputEvents events(server_);
    EXPECT_EQ(ask("wave 1 Missing.Wav"), "done");
    EXPECT_EQ(events.take(), Events{});
}

// A file that cannot be played is read once, not at every tick, until it changes: then the
// next tick reads it again, and a good file now plays and loops on.
TEST_F(SoundServerTest, AnUnplayableFileIsReadOnceUntilItChanges) {
    // 4 << 20 is 4 MiB of filler after a RIFF header with the WAVE tag, a file that looks like a
    // wave but cannot be played; reading it at every one of 100 ticks would pass 400 MiB, while
    // the check allows under two reads.
    constexpr qsizetype kSize = 4 << 20;
    QByteArray garbage = testing::Chunk("RIFF", QByteArray("WAVE") + QByteArray(kSize, '\x5A'));
    testing::WriteFile(sounds_ / "Garbage.Wav", garbage.toStdString());
    // rchar counts every byte the player has read, from files and sockets alike, so the difference
    // also takes in its server traffic.
    const long long before = std::stoll(ask("read"));
    EXPECT_EQ(ask("ticks 100 25 Garbage.Wav"), "done");
    const long long read = std::stoll(ask("read")) - before;
    EXPECT_EQ(ask("playing"), "none");
    EXPECT_LT(read, 2 * kSize) << "read " << read / kSize << " times the file over 100 ticks";

    // Replaced the way an editor saves: written beside and renamed over.
    testing::WriteSine(sounds_ / "New.Wav", 0.2, 550.0);
    fs::rename(sounds_ / "New.Wav", sounds_ / "Garbage.Wav");
    // "1 ok" means the first tick after the rename found nothing playing and started the new file,
    // so the change was noticed at once.
    const std::string untilLoop = ask("until 25 Garbage.Wav");
    EXPECT_EQ(untilLoop, "1 ok");
    const std::vector<std::string> loop = server_.sinkInputsOnceSettledAt(1);
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_EQ(ask("ticks 50 25 Garbage.Wav"), "done");
    EXPECT_EQ(ask("playing"), path("Garbage.Wav"));
    EXPECT_EQ(server_.sinkInputs(), loop);

    // Garbage again, written in place: what the good file gave is not played again.
    EXPECT_EQ(ask("wave 2"), "done");
    testing::WriteFile(sounds_ / "Garbage.Wav", garbage.toStdString());
    EXPECT_EQ(ask("send 27 Garbage.Wav"), "0");
    EXPECT_EQ(ask("playing"), "none");
}

// This request answers only after its sound ends, so by then nothing plays and the one stream it
// made has ended.
TEST_F(SoundServerTest, ASynchronousRequestReturnsWhenItsSoundHasEnded) {
    SinkInputEvents events(server_);
    EXPECT_EQ(ask("send 2 Short.Wav"), "1");
    EXPECT_EQ(ask("playing"), "none");
    EXPECT_TRUE(server_.sinkInputsOnceSettledAt(0).empty());
    const Events seen = events.take();
    EXPECT_EQ(Ended(seen).size(), 1u);
    EXPECT_EQ(Streams(seen).size(), 1u);
}

TEST_F(SoundServerTest, RelativeNamesAreLookedForBesideTheProgramWhenNotInTheCurrentFolder) {
    // Planes.Wav exists beside the player only; the first request finds it there, and once a copy
    // sits in the current folder that copy is what plays.
    const fs::path beside = fs::path(kPlayer).parent_path() / "Planes.Wav";
    ASSERT_TRUE(fs::exists(beside));
    EXPECT_EQ(ask("send 1 Planes.Wav"), "1");
    EXPECT_EQ(fs::canonical(ask("playing")), fs::canonical(beside));
    fs::copy_file(beside, sounds_ / "Planes.Wav");
    EXPECT_EQ(ask("send 1 Planes.Wav"), "1");
    EXPECT_EQ(ask("playing"), path("Planes.Wav"));
    EXPECT_EQ(ask("wave 2"), "done");
}

TEST(SoundWithoutServer, ThereIsNoDeviceAndNothingPlays) {
    const testing::TempDir folder;
    testing::WriteSine(folder / "Loop.Wav", 0.2);
    // No server is reachable here: the player reports no device, a looping request still answers
    // done but plays nothing, a direct request fails, and the player still ends with 0.
    SoundPlayer player(kPlayer, PulseServer::ClientEnvironmentWithoutServer(folder.path()), folder.path());
    EXPECT_EQ(player.ask("devices"), "0");
    EXPECT_EQ(player.ask("wave 25 Loop.Wav"), "done");
    EXPECT_EQ(player.ask("playing"), "none");
    EXPECT_EQ(player.ask("send 1 Loop.Wav"), "0");
    EXPECT_EQ(player.ask("playing"), "none");
    EXPECT_EQ(player.finish(), 0) << player.errors();
}

}  // namespace
}  // namespace vorlan
