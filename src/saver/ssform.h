// The saver window: the full-screen window of the saver and play mode, or the
// child of a preview host. Its handlers are the whole of the running saver.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/surface.h"
#include "platform/window_blit.h"
#include "platform/winsock.h"
#include "saver/picture_holders.h"
#include "world/random.h"
#include "world/world.h"

namespace vorlan {

class Registry;
struct Session;
struct Settings;
class SystemServices;
namespace testing {
class SaverRig;
}

class SSForm : public QWidget, private WorldServices {
    Q_OBJECT
public:
    // Loads the window: its load step runs here.
    SSForm(Session& session, Settings& settings, SystemServices& services, std::unique_ptr<RandomSource> random,
           PictureHolders holders);
    ~SSForm() override;

    // Prepares the loaded window for its run: screen size, settings, the world's
    // tables, the desktop picture with the credit, sounds, sockets, timers.
    void InitSaver(Registry& registry);

    // Unloads the window: the unload step runs once, then the window closes.
    void Unload();
    bool unloaded() const { return unloaded_; }

    // The counters of the jets in play, for the report.
    std::vector<JetTally> JetTallies() { return world.JetTallies(); }

    void Init_light();
    void Movement_Timer();
    void Eventer_Timer();
    void AllPlaneMove() { world.AllPlaneMove(); }
    void ChangeDir(float& head) { world.ChangeDir(head); }

    void Form_Click();
    void Form_DblClick();
    void Form_MouseMove(float x, float y);
    void Form_KeyDown(int16_t keyCode);
    void Comm_DataArrival(int socket);

    // Gives a timer its interval; like the platform's timers, 0 means no ticks
    // and anything shorter than 10 ms ticks every 10 ms.
    static void SetInterval(QTimer& timer, int32_t milliseconds);

    // Hides the pointer over the window while the cursor's display counter is below 0.
    void ApplyCursor();

signals:
    // The window has been unloaded: its modal show is over.
    void Unloaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    QPaintEngine* paintEngine() const override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class testing::SaverRig;

    // What the world asks of the window: sounds and datagrams to partners.
    void PlayWave(const std::string& fileName, uint32_t flags) override;
    void SendData(int partner, const std::string& bytes) override;
    void SetEventerInterval(int32_t ms) override { SetInterval(Eventer, ms); }
    std::filesystem::path ProgramFolder() const override;
    void FrameStepFailed(const char* step, const std::exception& failure) override;

    // The preparation's steps (init_saver.cpp).
    void TakeScreenSize();
    void TakeDesktopPicture();
    void TakeScreenPicture(Surface picture);
    // The window size, in the desktop's scaled units, that covers this many device pixels.
    QSize LogicalSize(int pixelsWide, int pixelsHigh) const;
    void AdjustToRunMode();
    void AddressPartners();
    void ZeroStatistics();
    // The load and unload steps and the frame tick (ssform.cpp).
    void Form_Load();
    void Form_Unload();
    void YieldToPendingEvents();
    void ShowFrame(const FrameChange& change);
    void ShowOnWindow(const std::vector<BlitRect>& rects);
    bool PutOnWindow(const std::vector<BlitRect>& rects);
    void SettleScreen();
    void PaintThroughQt(const QRegion& region);
    QRect LogicalRect(const FrameRect& rect) const;
    QRect PixelRect(const QRect& logical) const;
    // The partner link (partner_link.cpp).
    std::optional<int> PartnerOf(const QHostAddress& sender) const;
    void HandleDatagram(const std::string& datagram, int partner);
    void KillNotice(const std::string& datagram, int slot);
    void LeaveNotice(int slot);
    // Input (input.cpp).
    void LeaveThroughGate();
    Plane* UserJet();
    void ReleaseUserJet();
    void TakeOrRelease(int n);
    void Steer(float heading);
    void Fire(float shootType);
    Plane* PickLiveJet();
    // The event tick and the lightning (event_tick.cpp).
    void RollEvent();
    void Thunder1();
    void Thunder2();
    int StrikeWithThunder();
    void DrawBolt(int placement);
    void FlashScreen();

    // The picture holders and buffers.
    PictureHolders holders;
    Surface WinDisp;    // the clean background, with the lasting marks
    Surface WinDispDC;  // the work buffer of a frame
    Surface Screen;     // what the window shows: its device context
    // The window's direct path to the screen; without one, Qt paints the window.
    std::unique_ptr<WindowBlit> blit_;

    QTimer Movement;
    QTimer Eventer;
    std::array<Winsock*, 9> Comm{};

    std::unique_ptr<RandomSource> random;
    World world;

    float EventState = 0;
    std::array<int16_t, 20> LightningPlacement{};
    std::array<float, 2> LastMousePos{};

    Session& session_;
    Settings& settings_;
    SystemServices& services_;
    bool unloaded_ = false;
    bool inTick_ = false;
    int yielding_ = 0;  // ticks in their yield to pending events, one inside another
    bool afterDoubleClick_ = false;
};

}  // namespace vorlan
