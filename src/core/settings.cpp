/*
 * Fills a Settings record with the saver's default values.
 */
#include "core/settings.h"

namespace vorlan {

void SetDefaults(Settings& s) {
    s.PlaneNum = 3;
    s.TimeInt = 1;
    s.PlaneDist = 25;
    s.EventInt = 6000;
    s.BkWavEna = 0;
    s.ThWavEna = 1;
    s.EnaTh = 1;
    s.Step = 4;
    s.ShootLength = 20;
    s.ShootSpeed = 7;
    s.ShootProb = 10;
    s.DisplayStat = 1;
    s.ShootUponContact = 1;
    s.HitValue = 10;
    s.KillValue = 10;
    s.HitPenalty = 200;
    s.EnaShot = 1;
    s.ExWavEna = 1;
    s.AG2AApro = 20;
    s.EventProbs = {0, 1, 2, 4};
    // Owner -1 is this machine; it gets the fixed name and communication on, while the loop clears
    // partners 0..8.
    s.IPname[-1] = " ------ Me ------";
    s.CommEna[-1] = 1;
    for (int k = 0; k <= 8; ++k) {
        s.IPname[k].clear();
        s.CommEna[k] = 0;
    }
    s.BKWav = "Planes.Wav";
    s.ThunderWav = "Thunder.Wav";
    s.ExplodWav = "Explode.Wav";
    // The digits match EventProbs[1..3], and the nine zeros below match CommEna[0..8].
    s.EventProbsStr = "124";
    s.CommEnaStr = "000000000";
    s.ScreenSaveUsePassword = 0;
    s.SeqFileName = "VorlanSS.ini";
}

}  // namespace vorlan
