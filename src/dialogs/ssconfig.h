// The settings dialog: twelve bars and seven boxes over nineteen settings,
// with Apply, OK, Cancel and Defaults.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QFrame;

namespace vorlan {

class Registry;
class SettingBar;
struct Settings;

class SSconfig : public QDialog {
    Q_OBJECT
public:
    static constexpr int kBars = 12;
    static constexpr int kBoxes = 7;

    SSconfig(Settings& settings, Registry& registry, QWidget* parent = nullptr);

    // Controls by their names, for the handlers and for tests.
    SettingBar* CEventTime;
    SettingBar* CPlaneDistance;
    SettingBar* CPlaneSpd;
    SettingBar* CPlaneNum;
    SettingBar* CStep;
    SettingBar* CSDis;
    SettingBar* CSPr;
    SettingBar* CSHS;
    SettingBar* CAG2AApro;
    SettingBar* CHPn;
    SettingBar* CHVl;
    SettingBar* CDVl;
    QCheckBox* CBkWavEna;
    QCheckBox* CThWavEna;
    QCheckBox* CDispStat;
    QCheckBox* CEnaTh;
    QCheckBox* CEnaShoot;
    QCheckBox* CUponContact;
    QCheckBox* CExWavEna;
    QPushButton* OK;
    QPushButton* Cancel;
    QPushButton* Apply;
    QPushButton* Aboutshow;
    QPushButton* AdvOpt;
    QPushButton* CommOpt;
    QPushButton* Default;
    QLabel* VorlanBck;

    // Each bar's value label, in the bars' left-to-right order.
    std::array<QLabel*, kBars> valueLabels{};
    std::array<SettingBar*, kBars> bars() const;

public slots:
    void SSconfig_Form_Load();
    void Apply_Click();
    void SSconfig_OK_Click();
    void SSconfig_Cancel_Click();
    void Default_Click();
    void Aboutshow_Click();
    void AdvOpt_Click();
    void CommOpt_Click();
    void CEnaTh_Click();
    void CEnaShoot_Click();

protected:
    void reject() override;  // Esc and the frame's close button

private:
    void Bar_Change(int bar);
    void Box_Click();
    void BuildBars(QFrame* panel);
    void BuildBoxes(QFrame* panel);
    void BuildButtons(QFrame* panel);
    void OrderTabs();

    Settings& settings_;
    Registry& registry_;
};

}  // namespace vorlan
