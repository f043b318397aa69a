// The flight world: the jets, the tables they fly and shoot by, the bounds of
// the world and the player slots, with what the saver window calls each frame.
#pragma once

#include <array>
#include <map>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/surface.h"
#include "world/formation_tables.h"
#include "world/frame_change.h"
#include "world/headings.h"
#include "world/masked_blit.h"
#include "world/motion_tables.h"
#include "world/outline.h"
#include "world/planes.h"
#include "world/shooting.h"
#include "world/world_bounds.h"
#include "world/world_services.h"

namespace vorlan {

struct Session;
struct Settings;
class RandomSource;

// The surfaces the world draws with: held by the saver window, lent for the run.
struct FlightSurfaces {
    const Surface& Sprite;  // the jet sheet
    Surface& WinDispDC;     // the work buffer of a frame
};

class World {
public:
    World(const Settings& settings, Session& session, RandomSource& random, FlightSurfaces surfaces,
          ShotSurfaces shots, WorldServices& services);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    PlaneArray Planes;
    // Highest index of `Planes` in play; every per-jet loop runs 0..LastPlane.
    // -1 puts no jet in play.
    int16_t LastPlane = 0;
    // -1 while a formation runs, else 0.
    int16_t SequenceRunning = 0;
    // Play flags of the looping background sound.
    int32_t SoundFlags = 0;
    MotionTables Motion;
    // Set once by `InitShooting` from the sizes of the shot pictures.
    ShootingTables Shooting;
    // Set by the window's Init_light from the screen size.
    WorldBounds Bounds;
    // Read once by `LoadSequences`; the running formation's place in them.
    FormationTables Formations;
    // By player slot (0 the local user, k partner k - 1): the index in `Planes`
    // of the jet that player drives, or 128 for none. The keyboard writes slot
    // 0, the partner link slots 1..9.
    std::array<float, 10> ControlledPlane;

    // Once per run, after the settings are loaded and the screen size is known:
    // builds the tables, places the computer jets and sets up the shots.
    void InitTables();
    // Puts every computer jet among 0..8 on the start grid beside one random
    // corner, all with one random heading.
    void InitComputerPlanes();
    // The shot tables from the pictures' sizes, and `LastPlane`.
    void InitShooting();
    // `LastPlane` from the setting `PlaneNum`, rounded, within -1..9: the one
    // rule for it, at start and whenever the jets in play go back to the setting.
    void ResetLastPlane();

    // Reads the formation file `SeqFileName` from the program's folder into
    // `Formations`, start points for this run's screen size. No file, or no
    // whole record in it, leaves no formation.
    void LoadSequences();
    // Draws a formation at random: its computer jets jump to their start
    // points, only its jets stay in play, and its first tick is flown at once.
    // Nothing happens when there is no formation.
    void StartSequence();
    // One tick of the running formation, before the jets move: each computer
    // jet of it counts down its step or moves on to the next and turns toward
    // it; the first to pass its last step ends the formation.
    void SequenceStep();
    // Ends the formation: the computer jets are placed afresh, the jets in play
    // go back to `PlaneNum`, and the next event tick comes at once.
    void EndSequence();

    // One whole frame, in the order of the frame tick: the background sound,
    // the work buffer rebuilt from the background, the shots, the jets moved
    // and drawn, the user's jet sent to the partners, the players' outlines.
    // Only what earlier frames (or anything between them) drew, and the marks
    // left since, is rebuilt; the answer says where the finished frame differs
    // from the one before. A step that fails is skipped and the next one runs.
    const FrameChange& DrawFrame();
    // The next frame is rebuilt and reported whole: the buffers were refilled,
    // or the picture shown was drawn over outside the frames.
    void RedrawWhole() { whole_ = true; }

    // The work buffer, to draw into `rect` of it; the next frame rebuilds that place.
    Surface& DrawInto(const FrameRect& rect);
    // The background, to leave a lasting mark in `rect`; the next frame shows it.
    Surface& MarkInto(const FrameRect& rect);

    // The tombstone of the jet whose cell starts at (jetX, jetY), into the background.
    void LeaveTombstone(int jetX, int jetY);

    // Step 3 of a frame: every jet in play with shots runs them one step; every
    // other jet draws a number 1..100, and a live computer jet fires when it
    // is within `ShootProb` and `EnaShot` is on.
    void RunShots();

    // Steps and draws every live jet in play and counts down the dead ones.
    void AllPlaneMove();
    // The mass turn of the computer jets through one shared heading: each
    // turns toward the heading the one before it has just taken.
    void ChangeDir(float& head);

    // The local user's jet, as its record, to every enabled partner.
    void SendUserJet();

    // The outline of every player's live jet, in slot order.
    std::vector<OutlineRect> OutlineRects();
    // Draws those outlines into the work buffer, on top of the jets.
    void DrawOutlines();

    // A jet record that arrived from partner `partner` (0..8), the whole
    // datagram: the jet its first byte names becomes that partner's (the jet
    // the partner drove before flies on as a computer jet) and takes the
    // record. False, with nothing changed, for a partner outside 0..8 or a
    // datagram that holds no well-formed record.
    bool ApplyPlaneRecord(std::string_view datagram, int partner);

    // The jets in play, 0..last, with `LastPlane` read once and kept inside `Planes`.
    int LastInPlay() const;
    // The counters of the jets in play, for the report.
    std::vector<JetTally> JetTallies();

    const Settings& settings() const { return settings_; }
    Session& session() { return session_; }
    float Rnd();
    const Surface& Sprite() const { return surfaces_.Sprite; }
    // The part of the jet sheet's cell at (pictureX, pictureY), with its mask at
    // maskY, that drawing it changes; worked out once per cell.
    const CellInk& JetInk(int pictureX, int pictureY, int maskY);
    const ShotSurfaces& ShotPictures() const { return shots_; }
    WorldServices& services() { return services_; }

private:
    // Runs one step of a frame; a failure skips the rest of that step only.
    template <typename FrameStep>
    void Attempt(const char* what, FrameStep&& step);
    // Step 2 of a frame: the work buffer becomes the background again.
    void RestoreFrame();

    const Settings& settings_;
    Session& session_;
    RandomSource& random_;
    FlightSurfaces surfaces_;
    ShotSurfaces shots_;
    WorldServices& services_;
    // Where the work buffer may differ from the background: all drawn into it since it was rebuilt.
    FrameRects drawn_;
    // Where the background has changed since the work buffer was rebuilt.
    FrameRects marked_;
    bool whole_ = true;
    int frameWidth_ = 0, frameHeight_ = 0;
    FrameChange change_;
    std::map<std::array<int, 3>, CellInk> jetInks_;
};

}  // namespace vorlan
