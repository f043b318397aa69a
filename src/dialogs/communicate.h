// The partners dialog: which of the nine partner machines share the game, and
// the address or computer name of each.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorlan {

struct Settings;

class Communicate : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPartners = 9;
    // The longest name a box takes: no host name is longer.
    static constexpr int kMaxNameLength = 255;

    explicit Communicate(Settings& settings, QWidget* parent = nullptr);

    // Controls by their names; row i belongs to partner i, owner code i.
    QGroupBox* Frame1;
    QLabel* Label2;
    std::array<QCheckBox*, kPartners> Partner{};
    std::array<QLineEdit*, kPartners> Ip{};
    QLabel* Label1;
    QPushButton* OK;
    QPushButton* Cancel;

public slots:
    void Communicate_Form_Load();
    void Partner_Click(int Index);
    void Communicate_OK_Click();
    void Communicate_Cancel_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildRows();
    void BuildButtons();
    void OrderTabs();

    Settings& settings_;
};

}  // namespace vorlan
