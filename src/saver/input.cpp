// The saver window's input: the ways out, and the keys that play.
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <cmath>

#include "core/numbers.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/monitors.h"
#include "platform/virtual_keys.h"
#include "saver/ssform.h"
#include "shell/system_services.h"

namespace vorlan {

namespace {

constexpr int kSteps = 5;  // a move this far in both directions leaves the saver running
constexpr int kMostPicks = 10000;

// The heading each steering key asks for, by key code.
std::optional<float> HeadingOf(int16_t key) {
    switch (key) {
        case vk::END: return 0;
        case vk::DOWN: return 1;
        case vk::NEXT: return 2;
        case vk::RIGHT: return 3;
        case vk::PRIOR: return 4;
        case vk::UP: return 5;
        case vk::HOME: return 6;
        case vk::LEFT: return 7;
        default: return std::nullopt;
    }
}

// The kind of shot each fire key launches.
std::optional<float> ShootTypeOf(int16_t key) {
    switch (key) {
        case vk::CLEAR:
        case vk::RETURN: return 0;
        case vk::SPACE: return 1;
        default: return std::nullopt;
    }
}

// The event threshold each event key forces.
std::optional<int> ThresholdOf(int16_t key) {
    switch (key) {
        case vk::DELETE_: return 0;
        case vk::INSERT: return 1;
        case vk::SUBTRACT: return 2;
        case vk::ADD: return 3;
        default: return std::nullopt;
    }
}

}  // namespace

void SSForm::Form_Click() {
    if (session_.RunMode == kSaverMode) {
        LeaveThroughGate();
    } else if (session_.RunMode == kPlayMode) {
        Unload();
    }
}

void SSForm::Form_DblClick() { Form_Click(); }

void SSForm::Form_MouseMove(float x, float y) {
    if (LastMousePos[0] == 0 && LastMousePos[1] == 0) LastMousePos = {x, y};
    if (session_.RunMode == kSaverMode) {
        if (std::fabs(x - LastMousePos[0]) > kSteps || std::fabs(y - LastMousePos[1]) > kSteps) {
            LeaveThroughGate();
            LastMousePos = {x, y};
        }
    } else if (session_.RunMode == kPasswordMode) {
        LastMousePos = {x, y};
    }
}

void SSForm::Form_KeyDown(int16_t key) {
    if (session_.RunMode != kSaverMode && session_.RunMode != kPlayMode) return;
    if (key >= vk::DIGIT0 && key <= vk::DIGIT0 + 9) {
        TakeOrRelease(key - vk::DIGIT0 - 1);
    } else if (const auto heading = HeadingOf(key)) {
        Steer(*heading);
    } else if (const auto kind = ShootTypeOf(key)) {
        Fire(*kind);
    } else if (const auto threshold = ThresholdOf(key)) {
        EventState = settings_.EventProbs[*threshold];
        Eventer_Timer();
    } else if (key == vk::ESCAPE) {
        LeaveThroughGate();  // a refused Esc does nothing more
    }
}

// Asks the password gate and closes the window when it lets the user go. The password dialog runs
// a loop of its own: opened from a tick's yield, it would hold that tick, and its timer, until it
// closed, and the jets would stop behind it. It opens once the tick is over.
void SSForm::LeaveThroughGate() {
    if (unloaded_) return;
    if (yielding_ > 0) {
        QMetaObject::invokeMethod(this, &SSForm::LeaveThroughGate, Qt::QueuedConnection);
        return;
    }
    if (services_.VerifyPassword(this)) Unload();
    ApplyCursor();
}

Plane* SSForm::UserJet() {
    const auto index = PlaneIndex(world.ControlledPlane[0]);
    return index ? &world.Planes[*index] : nullptr;
}

void SSForm::ReleaseUserJet() {
    if (Plane* jet = UserJet()) jet->UserID = kComputerJet;
    world.ControlledPlane[0] = kNoJet;
}

void SSForm::TakeOrRelease(int n) {
    if (static_cast<float>(n) == world.ControlledPlane[0]) {
        ReleaseUserJet();
    } else if (n >= 0 && static_cast<float>(n) <= settings_.PlaneNum) {
        Plane& jet = world.Planes[n];
        if (jet.UserID != kComputerJet) return;  // a partner drives it
        ReleaseUserJet();
        world.ControlledPlane[0] = static_cast<float>(n);
        jet.UserID = kLocalUserJet;
    } else {
        ReleaseUserJet();
    }
}

void SSForm::Steer(float heading) {
    float head = heading;
    if (Plane* jet = UserJet())
        jet->ChangeDir(world, head);
    else
        ChangeDir(head);
}

void SSForm::Fire(float shootType) {
    if (Plane* jet = UserJet()) {
        if (jet->IsDead == 0) jet->StartShoot(world, shootType);
        return;
    }
    if (Plane* jet = PickLiveJet()) jet->StartShoot(world, shootType);
}

// A live jet at random among those in play; none when every one is dead.
Plane* SSForm::PickLiveJet() {
    const int last = world.LastInPlay();
    bool anyAlive = false;
    for (int i = 0; i <= last; ++i) anyAlive = anyAlive || world.Planes[i].IsDead == 0;
    if (!anyAlive) return nullptr;
    for (int pick = 0; pick < kMostPicks; ++pick) {
        const float product = static_cast<float>(world.LastPlane) * random->Rnd();
        const auto index = PlaneIndex(product);  // rounded, halves to even
        if (index && *index <= last && world.Planes[*index].IsDead == 0) return &world.Planes[*index];
    }
    return nullptr;
}

void SSForm::mouseReleaseEvent(QMouseEvent*) {
    // The release that ends a double click belongs to the double click.
    if (std::exchange(afterDoubleClick_, false)) return;
    Form_Click();
}

void SSForm::mouseDoubleClickEvent(QMouseEvent*) {
    afterDoubleClick_ = true;
    Form_DblClick();
}

// In pixels of the screen. On a scaled desktop the toolkit rounds the pointer's place to its own
// coarser units, so a five-pixel move could read as six: a move from the window system is read
// where the server has the pointer, in its pixels.
void SSForm::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->spontaneous() ? QPointF(PointerNow()) : event->position() * devicePixelRatioF();
    Form_MouseMove(static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void SSForm::keyPressEvent(QKeyEvent* event) {
    if (const int16_t code = VirtualKeyCode(*event)) Form_KeyDown(code);
}

}  // namespace vorlan
